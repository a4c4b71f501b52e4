-- The demo game's menu script. Every game, replay and the editor start from
-- here and come back here when they end; when this script returns the
-- program ends.

print("Kestrovan demo menus")

-- The demo game: the demo map for about five seconds of play, with music,
-- saved half-way; then the saved game is played again from there.
Load("scripts/menus/demo.lua")
-- With -e the map editor opens at once on a new map, and the program ends
-- when the editor is left.
if Editor.Running == EditorCommandLine then
  StartEditor(nil)
  return
end
PlayMusic(DemoMusic)
DemoSaveCycle = 75
RunDemoGame(150)
ContinueDemoGame()

-- Keep what the user chose for the next run.
SavePreferences()
