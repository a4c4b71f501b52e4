-- The battle scenario: on the battle map the person player's four fighters
-- and two archers attack the computer's three fighters and two archers,
-- and the two groups fight until one of them is gone; meanwhile a worker
-- of the person player walks to the rescue player's people, who join him.
-- Load it after scenario.lua and the demo game's definitions;
-- BattleScenario(rest) plays the map until the battle is over and rest more
-- cycles have passed, and returns what it saw.

BattleMap = "scripts/scenario/battle.kvp"

local function Contains(list, value)
  for _, v in ipairs(list) do
    if v == value then return true end
  end
  return false
end

-- The slots of list that are still units of player.
local function Alive(list, player)
  local units, alive = GetUnits(player), {}
  for _, slot in ipairs(list) do
    if Contains(units, slot) then table.insert(alive, slot) end
  end
  return alive
end

-- Returns a table: hashes (the sync hash after every cycle, by cycle),
-- sides (the slots each battle side started with), rescue (the slots of
-- the rescue player's units), rescuedAt and endedAt (cycles), corpses (the
-- most dead bodies lying at once) and corpsesLeft (those lying at the end),
-- and, as the game ends, survivors (by side, their slots and hit points),
-- units (the slots of every unit by player) and players (by player, the
-- score, the kills and the number of units).
function BattleScenario(rest)
  local seen = {hashes = {}, corpses = 0}
  function SinglePlayerTriggers()
    -- Player 0's table lists the fighters and archers first, then the worker.
    local mine = GetUnits(0)
    local worker = table.remove(mine)
    seen.sides = {[0] = mine, [1] = GetUnits(1)}
    seen.rescue = GetUnits(2)
    seen.worker = worker
    OrderUnit(0, "units", {0, 0, 12, 6}, {15, 12}, "attack")
    OrderUnit(1, "units", {12, 9, 23, 15}, {6, 3}, "attack")
    OrderUnit(0, "unit-worker", {1, 7}, {3, 13}, "move")
    -- One trigger, tested every frame: it sees every cycle.
    AddTrigger(function()
        local cycle = GameCycle()
        seen.hashes[cycle] = GetSyncHash()
        local bodies = GetNumUnitsAt(-1, "unit-dead-body", {0, 0}, {23, 15})
        if bodies > seen.corpses then seen.corpses = bodies end
        seen.corpsesLeft = bodies
        if not seen.rescuedAt and #GetUnits(2) == 0 then seen.rescuedAt = cycle end
        if not seen.endedAt and
            (#Alive(seen.sides[0], 0) == 0 or #Alive(seen.sides[1], 1) == 0) then
          seen.endedAt = cycle
        end
        return seen.endedAt ~= nil and cycle >= seen.endedAt + rest
      end,
      function()
        seen.survivors, seen.units, seen.players = {}, {}, {}
        for p = 0, 2 do
          seen.units[p] = GetUnits(p)
          seen.players[p] = {score = Players[p].Score, kills = Players[p].TotalKills,
                             units = Players[p].TotalNumUnits}
        end
        for p = 0, 1 do
          seen.survivors[p] = {}
          for _, slot in ipairs(Alive(seen.sides[p], p)) do
            table.insert(seen.survivors[p], {slot = slot, hp = GetUnitVariable(slot, "HitPoints")})
          end
        end
        StopGame(GameVictory)
      end)
  end
  StartMap(BattleMap)
  return seen
end
