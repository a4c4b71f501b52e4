-- The duel's goal: two computer players fight until one of them has no
-- unit left; the game then ends and AiDuelWinner holds the other's number.
--
-- A game's SinglePlayerTriggers loads this file and calls AiDuelGoal().

function AiDuelGoal()
  AddTrigger(function()
      return GetPlayerData(0, "TotalNumUnits") == 0 or GetPlayerData(1, "TotalNumUnits") == 0
    end,
    function()
      AiDuelWinner = GetPlayerData(0, "TotalNumUnits") == 0 and 1 or 0
      return ActionVictory()
    end)
end
