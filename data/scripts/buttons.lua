-- The demo's command buttons: which unit types show them, in which slot
-- (1-9, three rows of three) and at which level, what they do, their icon,
-- hot key and hint. Needs the button panel's slots of ui.lua.

local function Button(t)
  DefineButton(t)
end

-- Every unit that moves: move, stop and, for the fighting ones, attack,
-- patrol and standing ground.
local movers = {"unit-worker", "unit-fighter", "unit-archer", "unit-mage", "unit-wagon"}
local fighters = {"unit-fighter", "unit-archer", "unit-mage"}
Button({Pos = 1, Action = "move", Icon = "icon-move", Key = "m", Hint = "~!Move", ForUnit = movers})
Button({Pos = 2, Action = "stop", Icon = "icon-stop", Key = "s", Hint = "~!Stop", ForUnit = movers})
Button({Pos = 3, Action = "attack", Icon = "icon-attack", Key = "a", Hint = "~!Attack",
  ForUnit = {"unit-worker", "unit-fighter", "unit-archer", "unit-mage"}})
Button({Pos = 4, Action = "patrol", Icon = "icon-patrol", Key = "p", Hint = "~!Patrol", ForUnit = fighters})
Button({Pos = 5, Action = "stand-ground", Icon = "icon-stop", Key = "t", Hint = "S~!tand ground",
  ForUnit = fighters})

-- The worker gathers, brings its load home, repairs and builds; building
-- opens the second level with what it can build.
Button({Pos = 4, Action = "harvest", Icon = "icon-harvest", Key = "h", Hint = "~!Harvest gold or wood",
  ForUnit = {"unit-worker"}})
Button({Pos = 5, Action = "return-goods", Icon = "icon-return-goods", Key = "g", Hint = "Return ~!goods",
  ForUnit = {"unit-worker"}})
Button({Pos = 6, Action = "repair", Icon = "icon-repair", Key = "r", Hint = "~!Repair",
  ForUnit = {"unit-worker"}})
Button({Pos = 7, Action = "button", Value = 1, Icon = "icon-build", Key = "b", Hint = "~!Build",
  ForUnit = {"unit-worker"}})
Button({Pos = 1, Level = 1, Action = "build", Value = "unit-hall", Icon = "icon-hall", Key = "h",
  Hint = "Build a ~!hall", ForUnit = {"unit-worker"}})
Button({Pos = 2, Level = 1, Action = "build", Value = "unit-barracks", Icon = "icon-barracks", Key = "b",
  Hint = "Build a ~!barracks", ForUnit = {"unit-worker"}})
Button({Pos = 3, Level = 1, Action = "build", Value = "unit-human-wall", Icon = "icon-human-wall", Key = "w",
  Hint = "Build a ~!wall", ForUnit = {"unit-worker"}})
Button({Pos = 9, Level = 1, Action = "button", Value = 0, Icon = "icon-cancel", Key = "\27",
  Hint = "Cancel", ForUnit = {"unit-worker"}})

-- The mage's spells.
Button({Pos = 6, Action = "cast-spell", Value = "spell-fire-bolt", Icon = "icon-cast", Key = "f",
  Hint = "~!Fire bolt", ForUnit = {"unit-mage"}})
Button({Pos = 7, Action = "cast-spell", Value = "spell-healing", Icon = "icon-cast", Key = "e",
  Hint = "H~!ealing", ForUnit = {"unit-mage"}})

-- The wagon lets its passengers out.
Button({Pos = 6, Action = "unload", Icon = "icon-unload", Key = "u", Hint = "~!Unload",
  ForUnit = {"unit-wagon"}})

-- The hall trains workers; the barracks fighters and archers and
-- researches the swords.
Button({Pos = 1, Action = "train-unit", Value = "unit-worker", Icon = "icon-worker", Key = "w",
  Hint = "Train a ~!worker", ForUnit = {"unit-hall"}})
Button({Pos = 1, Action = "train-unit", Value = "unit-fighter", Icon = "icon-fighter", Key = "f",
  Hint = "Train a ~!fighter", ForUnit = {"unit-barracks"}})
Button({Pos = 2, Action = "train-unit", Value = "unit-archer", Icon = "icon-archer", Key = "a",
  Hint = "Train an ~!archer", ForUnit = {"unit-barracks"}})
Button({Pos = 4, Action = "research", Value = "upgrade-sharp-swords", Icon = "icon-sharp-swords", Key = "s",
  Hint = "Research ~!sharp swords", Allowed = "check-single-research", ForUnit = {"unit-barracks"}})
Button({Pos = 4, Action = "research", Value = "upgrade-long-swords", Icon = "icon-long-swords", Key = "l",
  Hint = "Research ~!long swords", Allowed = "check-single-research", ForUnit = {"unit-barracks"}})

-- While a building trains, researches or goes up, it can be stopped.
Button({Pos = 9, Action = "cancel-train-unit", Icon = "icon-cancel", Key = "\27", Hint = "Cancel training",
  ForUnit = {"unit-hall", "unit-barracks"}})
Button({Pos = 9, Action = "cancel-upgrade", Icon = "icon-cancel", Key = "\27", Hint = "Cancel research",
  ForUnit = {"cancel-upgrade"}})
Button({Pos = 9, Action = "cancel-build", Icon = "icon-cancel", Key = "\27", Hint = "Cancel construction",
  ForUnit = {"cancel-build"}})

-- Targeting and placing show the cancel button at level 9.
Button({Pos = 9, Level = 9, Action = "cancel", Icon = "icon-cancel", Key = "\27", Hint = "Cancel",
  ForUnit = {"*"}})
