-- The demo game's missiles: what weapons fire, the fire on damaged buildings
-- and the numbers that show the damage of a hit. Sizes are given for
-- full-size art; the engine halves them. Sound names resolve when a game
-- starts.

-- Swords and tools strike at once: nothing flies.
DefineMissileType("missile-none", {
  Class = "missile-class-none", Size = {32, 32}, DrawLevel = 50,
})

-- An arrow flies straight to its target in eight headings (five drawn, the
-- others mirrored) and hits it alone, with a thud.
DefineMissileType("missile-arrow", {
  File = "missiles/arrow.png", Size = {16, 16}, Frames = 5, NumDirections = 8,
  ImpactSound = "worker-hit",
  Class = "missile-class-point-to-point", Sleep = 1, Speed = 6, Range = 0,
  DrawLevel = 50,
})

-- The flames over a burning building, small while it holds up, big when it
-- is nearly gone.
DefineMissileType("missile-small-fire", {
  File = "missiles/small-fire.png", Size = {16, 16}, Frames = 2,
  Class = "missile-class-fire", Sleep = 8, DrawLevel = 45,
})
DefineMissileType("missile-big-fire", {
  File = "missiles/big-fire.png", Size = {32, 32}, Frames = 2,
  Class = "missile-class-fire", Sleep = 6, DrawLevel = 45,
})

-- Above 75 % a building does not burn, above 40 % a little, below that a lot.
DefineBurningBuilding({"percent", 0, "missile", "missile-big-fire"},
  {"percent", 40, "missile", "missile-small-fire"}, {"percent", 75})

-- The damage of a hit rises over the unit by its height for a moment (the
-- local player's screen only).
DefineMissileType("missile-damage", {
  Class = "missile-class-hit", Size = {16, 24}, Sleep = 2, Speed = 1, DrawLevel = 60,
})
SetDamageMissile("missile-damage")

-- A ball of fire a mage's spell sends at its target, in eight headings
-- (five drawn, the others mirrored); the spell gives its damage.
DefineMissileType("missile-fire-bolt", {
  File = "missiles/fire-bolt.png", Size = {16, 16}, Frames = 5, NumDirections = 8,
  ImpactSound = "worker-hit",
  Class = "missile-class-point-to-point", Sleep = 1, Speed = 4, Range = 0,
  DrawLevel = 55,
})

-- The light of a healing spell twinkles once over the healed unit.
DefineMissileType("missile-healing-light", {
  File = "missiles/healing-light.png", Size = {16, 16}, Frames = 2,
  Class = "missile-class-cycle-once", Sleep = 4, DrawLevel = 60,
})
