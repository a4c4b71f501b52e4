-- The demo game: plays the demo map for a number of game cycles, then ends
-- it with StopGame and a victory; when DemoSaveCycle is set, the game is
-- saved as "demo.sav" in that cycle. The menus Load this file and call
-- RunDemoGame, and ContinueDemoGame to play the saved game on.

DemoMap = "maps/demo.kvp"
DemoCycles = 30

-- A game clock at the top right, counting up from the start of the game.
function AddGameClock()
  AddTrigger(function() return true end,
    function()
      ActionSetTimer(0, true)
      ActionStartTimer()
      return false
    end)
end

-- Called by the engine at the start of every game that has no triggers.
function SinglePlayerTriggers()
  Load("maps/demo-goal.lua")
  DemoMapGoal()
  AddGameClock()
  AddTrigger(function() return GameCycle() >= DemoCycles end,
    function() StopGame(GameVictory) end)
  -- DemoSaveCycle goes before the save, so that the saved game, which keeps
  -- the script's globals, does not save itself again.
  if DemoSaveCycle then
    AddTrigger(function() return DemoSaveCycle and GameCycle() >= DemoSaveCycle end,
      function()
        DemoSaveCycle = nil
        SaveGame("demo.sav")
      end)
  end
end

-- Plays the demo map once for the given number of game cycles (30 when
-- none is given); returns the game's result.
function RunDemoGame(cycles)
  DemoCycles = cycles or DemoCycles
  StartMap(DemoMap)
  return GameResult
end

-- Plays the game RunDemoGame saved on from where it was saved, to its end;
-- returns the game's result.
function ContinueDemoGame()
  StartSavedGame("~save/demo.sav.gz")
  return GameResult
end
