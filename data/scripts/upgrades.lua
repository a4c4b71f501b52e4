-- The demo game's upgrades, what every player may build and research, and
-- what each needs first. Needs the unit types of units.lua.

-- Researched at the barracks: sharper swords, then longer ones. Costs are
-- time (game cycles) and the resources, in the order of the resource names.
local function Upgrade(ident, costs)
  local upgrade = CUpgrade:New(ident)
  for i, cost in ipairs(costs) do
    upgrade.Costs[i - 1] = cost
  end
  return upgrade
end

Upgrade("upgrade-sharp-swords", {200, 400, 100})
Upgrade("upgrade-long-swords", {250, 600, 200})

-- Each makes a fighter's blow two points harder.
DefineModifier("upgrade-sharp-swords",
  {"BasicDamage", 2}, {"apply-to", "unit-fighter"})
DefineModifier("upgrade-long-swords",
  {"BasicDamage", 2}, {"apply-to", "unit-fighter"})

-- Every player may have as many units of each type as the engine holds, and
-- may research both upgrades.
local everyone = string.rep("A", 16)
for _, t in ipairs(UnitTypeArray()) do
  DefineAllow(GetUnitTypeIdent(t), everyone)
end
DefineAllow("upgrade-sharp-swords", everyone, "upgrade-long-swords", everyone)

-- A barracks needs a hall; fighters and archers are trained at a barracks;
-- long swords come after sharp ones.
DefineDependency("unit-barracks", {"unit-hall"})
DefineDependency("unit-fighter", {"unit-barracks"})
DefineDependency("unit-archer", {"unit-barracks"})
DefineDependency("upgrade-long-swords", {"upgrade-sharp-swords"})
