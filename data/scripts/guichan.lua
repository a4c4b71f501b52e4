-- The demo game's menu script. Every game, replay and the editor start from
-- here and come back here when they end; when this script returns the
-- program ends.

print("Kestrovan demo menus")

-- Keep what the user chose for the next run.
SavePreferences()
