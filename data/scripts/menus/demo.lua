-- The demo game: plays the demo map for a number of game cycles, then ends
-- it with StopGame and a victory. The menus Load this file and call
-- RunDemoGame.

DemoMap = "maps/demo.kvp"
DemoCycles = 30

-- Called by the engine at the start of every game that has no triggers.
function SinglePlayerTriggers()
  Load("maps/demo-goal.lua")
  DemoMapGoal()
  AddTrigger(function() return GameCycle() >= DemoCycles end,
    function() StopGame(GameVictory) end)
end

-- Plays the demo map once for the given number of game cycles (30 when
-- none is given); returns the game's result.
function RunDemoGame(cycles)
  DemoCycles = cycles or DemoCycles
  StartMap(DemoMap)
  return GameResult
end
