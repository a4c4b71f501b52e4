-- The demo game's menus. Every game, replay and saved game, and the map
-- editor, starts from here and comes back here when it ends; when this
-- script returns the program ends.

print("Kestrovan demo menus")

-- The demo game's map and clock, the widgets of every screen, then the
-- screens.
Load("scripts/menus/demo.lua")
Load("scripts/menus/widgets.lua")
Load("scripts/menus/single_player.lua")
Load("scripts/menus/files.lua")
Load("scripts/menus/options.lua")
Load("scripts/menus/game_menu.lua")

-- The title menu: the way to everything else. "Exit" ends the menus.
function RunTitleMenu()
  local menu = DemoMenu("Kestrovan demo")
  menu:addCentredLabel("A real-time strategy engine", 34)
  local entries = {
    {"Single-player game", RunSinglePlayerMenu},
    {"Load game", RunLoadGameMenu},
    {"Replays", RunReplayMenu},
    {"Options", RunOptionsMenu},
  }
  for i, entry in ipairs(entries) do
    menu:addButton(entry[1], MenuColumnX, 60 + 22 * (i - 1), entry[2])
  end
  menu:addButton("Exit", MenuColumnX, 60 + 22 * #entries + 12, function() menu:stop() end)
  menu:run()
end

-- With -e the map editor opens at once on a new map, and the program ends
-- when the editor is left.
if Editor.Running == EditorCommandLine then
  StartEditor(nil)
  return
end

PlayMusic(DemoMusic)
RunTitleMenu()

-- Keep what the user chose for the next run.
SavePreferences()
