-- The demo game's menu script. Every game, replay and the editor start from
-- here and come back here when they end; when this script returns the
-- program ends.

print("Kestrovan demo menus")

-- The demo game: the demo map for about five seconds of play, with music,
-- saved half-way; then the saved game is played again from there.
PlayMusic(DemoMusic)
Load("scripts/menus/demo.lua")
DemoSaveCycle = 75
RunDemoGame(150)
ContinueDemoGame()

-- Keep what the user chose for the next run.
SavePreferences()
