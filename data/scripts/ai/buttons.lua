-- The demo game's command buttons: what each unit type can train, build,
-- research and repair. The computer players read who makes what from them
-- (DefineAiHelper, in scripts/ai/demo.lua). Needs the unit types of
-- units.lua and the upgrades of upgrades.lua.

DefineButton({Pos = 1, Level = 0, Icon = "icon-worker", Action = "train-unit",
  Value = "unit-worker", Key = "w", Hint = "Train ~!Worker", ForUnit = {"unit-hall"}})
DefineButton({Pos = 1, Level = 1, Icon = "icon-hall", Action = "build",
  Value = "unit-hall", Key = "h", Hint = "Build ~!Hall", ForUnit = {"unit-worker"}})
DefineButton({Pos = 2, Level = 1, Icon = "icon-barracks", Action = "build",
  Value = "unit-barracks", Key = "b", Hint = "Build ~!Barracks", ForUnit = {"unit-worker"}})
DefineButton({Pos = 4, Level = 0, Icon = "icon-worker", Action = "repair",
  Key = "r", Hint = "~!Repair", ForUnit = {"unit-worker"}})
DefineButton({Pos = 1, Level = 0, Icon = "icon-fighter", Action = "train-unit",
  Value = "unit-fighter", Key = "f", Hint = "Train ~!Fighter", ForUnit = {"unit-barracks"}})
DefineButton({Pos = 2, Level = 0, Icon = "icon-archer", Action = "train-unit",
  Value = "unit-archer", Key = "a", Hint = "Train ~!Archer", ForUnit = {"unit-barracks"}})
DefineButton({Pos = 3, Level = 0, Icon = "icon-fighter", Action = "research",
  Value = "upgrade-sharp-swords", Key = "s", Hint = "Research ~!Sharp Swords",
  ForUnit = {"unit-barracks"}})
