-- The demo game's start script: defines the game through the engine's
-- script functions.
print("Kestrovan demo data loaded")
