-- The demo game's spells: one a mage aims at an enemy, one it casts on its
-- own. Needs the missiles of missiles.lua and the sounds of sounds.lua;
-- the unit types that cast them come after (scripts/units.lua).

-- Fire bolt: aimed at an enemy within five fields, a ball of fire that
-- takes 20 hit points. Its auto-cast rule (in a fight only) is off until a
-- player switches it on; computer players use their own rule.
DefineSpell("spell-fire-bolt",
  "showname", "Fire Bolt",
  "manacost", 25,
  "range", 5,
  "target", "unit",
  "action", {
    {"spawn-missile", "missile", "missile-fire-bolt", "damage", 20,
     "start-point", {"base", "caster"}, "end-point", {"base", "target"}}},
  "condition", {"opponent", "only"},
  "sound-when-cast", "fighter-swing",
  "autocast", {"range", 5, "combat", "only"},
  "ai-cast", {"range", 5, "combat", "only"})

-- Healing: one hit point for each point of mana, as many as the unit misses
-- and the mage can pay, on a unit of its own side that is not a building.
-- Mages cast it on their own on the badly wounded around them.
DefineSpell("spell-healing",
  "showname", "Healing",
  "manacost", 1,
  "range", 6,
  "target", "unit",
  "action", {
    {"spawn-missile", "missile", "missile-healing-light",
     "start-point", {"base", "target"}, "end-point", {"base", "target"}},
    {"adjust-vitals", "hit-points", 1}},
  "condition", {"alliance", "only", "Building", "false",
    "HitPoints", {MaxValuePercent = 100}},
  "autocast", {"range", 6, "condition", {"HitPoints", {MaxValuePercent = 80}}})
