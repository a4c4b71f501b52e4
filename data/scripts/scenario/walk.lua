-- The walking scenario: on the ridge map a worker walks from the west side
-- to the east side around the ridge, three fighters patrol between two
-- points and a fighter follows the worker. Load it after scenario.lua and
-- the demo game's definitions; WalkScenario(cycles) plays the map until the
-- given game cycle and returns what it saw.

WalkMap = "scripts/scenario/walk.kvp"

-- Where each unit of the scenario stands: {x, y} by name.
local function Positions(units)
  local at = {}
  for name, slot in pairs(units) do
    at[name] = {GetUnitVariable(slot, "PosX"), GetUnitVariable(slot, "PosY")}
  end
  return at
end

-- Plays the map; samples the positions at each cycle of `samples` and ends
-- the game at cycle `last`. Returns the samples by cycle, the units by name,
-- the westmost column the worker held while north of the ridge's end, and
-- the sync hash at the end.
function WalkScenario(samples, last)
  local seen, units = {}, {}
  local crossed = false
  function SinglePlayerTriggers()
    units.worker = CreateUnit("unit-worker", 0, {1, 1})
    units.follower = CreateUnit("unit-fighter", 0, {1, 3})
    units.guard1 = CreateUnit("unit-fighter", 0, {3, 6})
    units.guard2 = CreateUnit("unit-fighter", 0, {3, 7})
    units.guard3 = CreateUnit("unit-fighter", 0, {3, 8})
    OrderUnit(0, "unit-worker", {0, 0, 2, 2}, {22, 1}, "move")
    OrderUnit(0, "unit-fighter", {3, 6, 3, 8}, {8, 7}, "patrol")
    FollowUnit(units.follower, units.worker)
    -- One trigger, tested every frame: it sees every cycle.
    AddTrigger(function()
        local cycle = GameCycle()
        local wx = GetUnitVariable(units.worker, "PosX")
        local wy = GetUnitVariable(units.worker, "PosY")
        if wx > 12 and wy <= 8 and not seen.east then
          seen.east = cycle
        end
        if wx == 12 and wy <= 8 then
          crossed = true
        end
        if samples[cycle] then
          seen[cycle] = Positions(units)
        end
        return cycle >= last
      end,
      function() StopGame(GameVictory) end)
  end
  StartMap(WalkMap)
  return seen, crossed, GetSyncHash()
end
