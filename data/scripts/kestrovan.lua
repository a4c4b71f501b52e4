-- The demo game's start script: names the game and defines it through the
-- engine's script functions. Later parts of the game are loaded from here.

-- The user's files live in ./home/kvdemo/.
SetGameName("kvdemo")

-- Resources: slot 0 is time, the others are what workers gather.
DefineDefaultResourceNames("time", "gold", "wood", "stone")
DefineDefaultActions("stop", "mine", "chop", "quarry")
DefineDefaultIncomes(0, 100, 100, 100)
DefineDefaultResourceAmounts("gold", 30000, "wood", 400, "stone", 12000)

-- Work goes at the normal pace.
SetSpeeds(1)
SetGameSpeed(30)

-- The sounds, missiles and spells, the building sites, then the unit types
-- with their animations and pictures, and the upgrades with what every
-- player may build and research.
Load("scripts/sounds.lua")
Load("scripts/missiles.lua")
Load("scripts/spells.lua")
Load("scripts/constructions.lua")
Load("scripts/units.lua")
Load("scripts/upgrades.lua")

-- The interface: font, text colours, fog, cursors, the marks over units,
-- the panels and the minimap; then the icons and the command buttons that
-- show them in the panel's slots.
Load("scripts/ui.lua")
Load("scripts/icons.lua")
Load("scripts/buttons.lua")

-- The computer players' script; they read who makes what from the
-- command buttons.
Load("scripts/ai/demo.lua")

-- Typed into the chat line (Enter, the text, Enter): "gold" gives the local
-- player 1000 gold. A text the hook takes is logged, so replays repeat it.
function HandleCheats(text)
  if text == "gold" then
    local you = GetThisPlayer()
    SetPlayerData(you, "Resources", "gold", GetPlayerData(you, "Resources", "gold") + 1000)
    AddMessage("Cheat: 1000 gold")
    return true
  end
  return false
end

-- Keys the engine does not use: F1 lists the main keys.
function HandleCommandKey(key, ctrl, alt, shift)
  if key == "f1" and not (ctrl or alt or shift) then
    AddMessage("Ctrl+1-9 stores a group, 1-9 selects it, twice centres")
    AddMessage("Enter: chat, Pause: pause, -/=: speed, '.': idle worker")
    return true
  end
  return false
end

-- Preferences: the defaults, then what the user saved last time.
preferences = {
  PlayerName = GetLocalPlayerName(),
  GameSpeed = GetGameSpeed(),
  ShowCommandKey = true,
}

-- SavePreferences writes ./home/kvdemo/preferences.lua; "~" lists that
-- folder when HOME is set.
for _, name in ipairs(ListFilesInDirectory("~")) do
  if name == "preferences.lua" then
    Load("home/kvdemo/preferences.lua")
  end
end

-- What the options menu chose last time; a value of the wrong kind is
-- passed over.
local function number(value)
  return type(value) == "number" and value
end
if number(preferences.EffectsVolume) then
  SetEffectsVolume(preferences.EffectsVolume)
end
if number(preferences.MusicVolume) then
  SetMusicVolume(preferences.MusicVolume)
end
if number(preferences.GameSpeed) then
  SetGameSpeed(preferences.GameSpeed)
end
if type(preferences.ShowCommandKey) == "boolean" then
  UI.ButtonPanel.ShowCommandKey = preferences.ShowCommandKey
end

print("Kestrovan demo data loaded")
