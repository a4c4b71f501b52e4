-- The demo map's goal: destroy every enemy unit. The game is won when no
-- opponent of the person player has a unit left and lost when the person
-- player has none; victory is tested first.
--
-- The game's SinglePlayerTriggers loads this file and calls DemoMapGoal().

function DemoMapGoal()
  -- The map's person player is player 0 unless the engine says otherwise.
  local you = (ThisPlayer and ThisPlayer.Index) or 0
  AddTrigger(function() return GetNumOpponents(you) == 0 end,
    function() return ActionVictory() end)
  AddTrigger(function() return GetNumUnitsAt(you, "any", {0, 0}, {255, 255}) == 0 end,
    function() return ActionDefeat() end)
end
