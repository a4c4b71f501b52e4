-- The demo game: plays the demo map for a number of frames, then ends it
-- with StopGame and a victory. The menus Load this file and call
-- RunDemoGame.

DemoMap = "maps/demo.kvp"
DemoFrames = 30

-- Called by the engine at the start of every game that has no triggers.
function SinglePlayerTriggers()
  local frames = 0
  AddTrigger(function()
      frames = frames + 1
      return frames >= DemoFrames
    end,
    function() StopGame(GameVictory) end)
end

-- Plays the demo map once; returns the game's result.
function RunDemoGame(frames)
  DemoFrames = frames or DemoFrames
  StartMap(DemoMap)
  return GameResult
end
