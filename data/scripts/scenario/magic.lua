-- The magic scenario: on the magic map each side's three fighters attack
-- the other's, and the two mages heal their own wounded fighters on their
-- own, until one group of fighters is gone. Load it after scenario.lua and
-- the demo game's definitions; MagicScenario(rest) plays the map until the
-- fight is over and rest more cycles have passed, and returns what it saw.

MagicMap = "scripts/scenario/magic.kvp"

local function Alive(list, player)
  local alive, units = {}, {}
  for _, slot in ipairs(GetUnits(player)) do units[slot] = true end
  for _, slot in ipairs(list) do
    if units[slot] then table.insert(alive, slot) end
  end
  return alive
end

-- Returns a table: hashes (the sync hash after every cycle, by cycle),
-- fighters and mages (the slots by player), spent (the mana each mage has
-- spent on healing, by player), endedAt (the cycle the fight ended) and,
-- as the game ends, survivors (by player, the slots and hit points of the
-- fighters left) and wagons (the wagons on the map). atCycle, when given,
-- is called with the cycle number in every cycle.
function MagicScenario(rest, atCycle)
  local seen = {hashes = {}, spent = {[0] = 0, [1] = 0}}
  function SinglePlayerTriggers()
    -- Each player's table lists its three fighters first, then its mage.
    seen.fighters, seen.mages, seen.mana = {}, {}, {}
    for p = 0, 1 do
      local units = GetUnits(p)
      seen.fighters[p] = {units[1], units[2], units[3]}
      seen.mages[p] = {units[4]}
      seen.mana[p] = GetUnitVariable(units[4], "Mana")
    end
    OrderUnit(0, "unit-fighter", {0, 0, 9, 11}, {12, 5}, "attack")
    OrderUnit(1, "unit-fighter", {10, 0, 19, 11}, {7, 5}, "attack")
    -- One trigger, tested every frame: it sees every cycle.
    AddTrigger(function()
        local cycle = GameCycle()
        seen.hashes[cycle] = GetSyncHash()
        if atCycle then atCycle(cycle) end
        for p = 0, 1 do
          local mage = seen.mages[p][1]
          if #Alive({mage}, p) == 1 then
            local mana = GetUnitVariable(mage, "Mana")
            if mana < seen.mana[p] then seen.spent[p] = seen.spent[p] + seen.mana[p] - mana end
            seen.mana[p] = mana
          end
        end
        if not seen.endedAt and
            (#Alive(seen.fighters[0], 0) == 0 or #Alive(seen.fighters[1], 1) == 0) then
          seen.endedAt = cycle
        end
        return seen.endedAt ~= nil and cycle >= seen.endedAt + rest
      end,
      function()
        seen.survivors = {}
        for p = 0, 1 do
          seen.survivors[p] = {}
          for _, slot in ipairs(Alive(seen.fighters[p], p)) do
            table.insert(seen.survivors[p], {slot = slot, hp = GetUnitVariable(slot, "HitPoints")})
          end
        end
        seen.wagons = GetNumUnitsAt(0, "unit-wagon", {0, 0}, {19, 11})
        StopGame(GameVictory)
      end)
  end
  StartMap(MagicMap)
  return seen
end
