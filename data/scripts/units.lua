-- The demo game's unit types: a worker, a fighter, an archer, a mage, a
-- wagon, a hall, a barracks, a gold mine, human and orc walls, and what the
-- dead leave behind.
-- Pixel sizes are given for full-size art; the engine halves them, so a
-- 32-pixel person fills one 16-pixel field.
-- Needs the resource names "time", "gold", "wood" and "stone", the
-- missiles of missiles.lua, the spells of spells.lua and the constructions
-- of constructions.lua.
--
-- The persons' images hold five headings (north to south, the others are
-- mirrored) in three rows: standing, left foot, right foot.

-- Walking one field: eight steps of two pixels on alternate feet.
local function WalkCycle(first, second)
  local steps = {}
  for i = 1, 4 do
    table.insert(steps, "frame " .. first)
    table.insert(steps, "move 2")
    table.insert(steps, "wait 2")
    table.insert(steps, "frame " .. second)
    table.insert(steps, "move 2")
    table.insert(steps, "wait 2")
  end
  return steps
end

DefineAnimations("animations-worker", {
  Still = {"frame 0", "wait 4", "frame 0", "wait 1"},
  Move = WalkCycle(5, 10),
  Attack = {"unbreakable begin", "frame 5", "wait 4", "frame 10", "attack",
    "sound worker-hit", "wait 4", "frame 0", "wait 8", "unbreakable end", "wait 1"},
  Harvest_gold = {"frame 5", "wait 6", "frame 10", "wait 6"},
  Harvest_wood = {"frame 5", "wait 5", "frame 10", "sound worker-chop", "wait 5"},
  Repair = {"frame 5", "wait 5", "frame 10", "wait 5"},
  Build = {"frame 5", "wait 5", "frame 10", "wait 5"},
  Death = {"unbreakable begin", "frame 0", "wait 3", "frame 5", "wait 100",
    "unbreakable end", "wait 1"},
})

DefineAnimations("animations-fighter", {
  Still = {"frame 0", "wait 4", "random-goto 20 look", "goto end", "label look",
    "random-rotate 1", "wait 8", "label end", "frame 0", "wait 1"},
  Move = WalkCycle(5, 10),
  Attack = {"unbreakable begin", "frame 5", "wait 3", "frame 10", "wait 2", "attack",
    "sound fighter-swing", "frame 5", "wait 3", "frame 0", "wait 16", "unbreakable end",
    "wait 1"},
  Death = {"unbreakable begin", "frame 0", "wait 3", "frame 5", "wait 100",
    "unbreakable end", "wait 1"},
})

DefineAnimations("animations-archer", {
  Still = {"frame 0", "wait 4", "random-goto 20 look", "goto end", "label look",
    "random-rotate 1", "wait 8", "label end", "frame 0", "wait 1"},
  Move = WalkCycle(5, 10),
  Attack = {"unbreakable begin", "frame 5", "wait 6", "frame 10", "attack",
    "sound fighter-swing", "wait 4", "frame 0", "wait 20", "unbreakable end", "wait 1"},
  Death = {"unbreakable begin", "frame 0", "wait 3", "frame 5", "wait 60",
    "unbreakable end", "wait 1"},
})

-- A mage raises its staff to cast: the attack step casts the spell.
DefineAnimations("animations-mage", {
  Still = {"frame 0", "wait 4", "random-goto 10 look", "goto end", "label look",
    "random-rotate 1", "wait 8", "label end", "frame 0", "wait 1"},
  Move = WalkCycle(5, 10),
  Attack = {"unbreakable begin", "frame 5", "wait 8", "frame 10", "attack",
    "wait 6", "frame 0", "wait 12", "unbreakable end", "wait 1"},
  Death = {"unbreakable begin", "frame 0", "wait 3", "frame 5", "wait 60",
    "unbreakable end", "wait 1"},
})

-- A wagon rolls on turning wheels; it only stands and drives.
DefineAnimations("animations-wagon", {
  Still = {"frame 0", "wait 4", "frame 0", "wait 1"},
  Move = {"frame 5", "move 2", "wait 1", "frame 10", "move 2", "wait 1",
    "frame 0", "move 2", "wait 1", "frame 5", "move 2", "wait 1",
    "frame 10", "move 2", "wait 1", "frame 0", "move 2", "wait 1",
    "frame 5", "move 2", "wait 1", "frame 10", "move 2", "wait 1"},
  Death = {"unbreakable begin", "frame 0", "wait 1", "unbreakable end", "wait 1"},
})

-- A body lies for a while, then its bones, then nothing.
DefineAnimations("animations-dead-body", {
  Death = {"unbreakable begin", "frame 0", "wait 150", "frame 1", "wait 150",
    "unbreakable end", "wait 1"},
})

DefineAnimations("animations-rubble", {
  Death = {"unbreakable begin", "frame 0", "wait 300", "unbreakable end", "wait 1"},
})

DefineAnimations("animations-building", {
  Still = {"frame 0", "wait 4", "frame 0", "wait 1"},
  Train = {"frame 0", "wait 4", "frame 0", "wait 1"},
  Death = {"unbreakable begin", "frame 0", "wait 1", "unbreakable end", "wait 1"},
})

DefineUnitType("unit-worker", {
  Name = "Worker",
  Image = {"file", "units/worker.png", "size", {32, 32}},
  SelectableByRectangle = true,
  Animations = "animations-worker", Icon = "icon-worker",
  Costs = {"time", 45, "gold", 50},
  HitPoints = 30, DrawLevel = 40,
  TileSize = {1, 1}, BoxSize = {23, 23},
  SightRange = 4, ComputerReactionRange = 6, PersonReactionRange = 4,
  Armor = 0, BasicDamage = 3, PiercingDamage = 1, MaxAttackRange = 1,
  Priority = 50, Points = 30, Demand = 1,
  Type = "land", LandUnit = true, Coward = true,
  CanAttack = true, CanTargetLand = true,
  Missile = "missile-none", Corpse = "unit-dead-body",
  RightMouseAction = "harvest",
  RepairRange = 1, RepairHp = 4,
  CanGatherResources = {
    {"resource-id", "gold", "resource-step", 100, "resource-capacity", 100,
     "wait-at-resource", 150, "wait-at-depot", 150, "harvest-from-outside"},
    {"resource-id", "wood", "resource-step", 2, "resource-capacity", 100,
     "wait-at-resource", 24, "wait-at-depot", 150, "terrain-harvester",
     "lose-resources"}},
  Sounds = {"selected", "worker-selected", "acknowledge", "worker-ack",
    "ready", "worker-ready", "help", "basic-help", "dead", "basic-dead",
    "harvest", "wood", "worker-chop"},
})

DefineUnitType("unit-fighter", {
  Name = "Fighter",
  Image = {"file", "units/fighter.png", "size", {32, 32}},
  SelectableByRectangle = true,
  Animations = "animations-fighter", Icon = "icon-fighter",
  Costs = {"time", 60, "gold", 120, "wood", 20},
  HitPoints = 60, DrawLevel = 40, RegenerationRate = 0,
  TileSize = {1, 1}, BoxSize = {27, 27},
  SightRange = 4, ComputerReactionRange = 6, PersonReactionRange = 4,
  Armor = 2, BasicDamage = 6, PiercingDamage = 3, MaxAttackRange = 1,
  Priority = 60, Points = 50, Demand = 1,
  Type = "land", LandUnit = true,
  CanAttack = true, CanTargetLand = true,
  Missile = "missile-none", Corpse = "unit-dead-body",
  RightMouseAction = "attack",
  Sounds = {"selected", "fighter-selected", "acknowledge", "fighter-ack",
    "ready", "fighter-ready", "help", "basic-help", "dead", "basic-dead"},
})

-- Shoots arrows from four fields away; weak up close.
DefineUnitType("unit-archer", {
  Name = "Archer",
  Image = {"file", "units/archer.png", "size", {32, 32}},
  SelectableByRectangle = true,
  Animations = "animations-archer", Icon = "icon-archer",
  Costs = {"time", 70, "gold", 100, "wood", 50},
  HitPoints = 40, DrawLevel = 40, RegenerationRate = 0,
  TileSize = {1, 1}, BoxSize = {27, 27},
  SightRange = 5, ComputerReactionRange = 6, PersonReactionRange = 5,
  Armor = 0, BasicDamage = 3, PiercingDamage = 4, MaxAttackRange = 4,
  Priority = 55, Points = 60, Demand = 1,
  Type = "land", LandUnit = true,
  CanAttack = true, CanTargetLand = true,
  Missile = "missile-arrow", Corpse = "unit-dead-body",
  RightMouseAction = "attack",
  Sounds = {"selected", "fighter-selected", "acknowledge", "fighter-ack",
    "ready", "fighter-ready", "help", "basic-help", "dead", "basic-dead"},
})

-- Casts the aimed fire bolt and heals the wounded of its side on its own;
-- its mana (a third of it at first) grows back a point a second. It does
-- not fight with its staff.
DefineUnitType("unit-mage", {
  Name = "Mage",
  Image = {"file", "units/mage.png", "size", {32, 32}},
  SelectableByRectangle = true,
  Animations = "animations-mage", Icon = "icon-mage",
  Costs = {"time", 90, "gold", 150, "wood", 20},
  HitPoints = 35, MaxMana = 120, DrawLevel = 40, RegenerationRate = 0,
  TileSize = {1, 1}, BoxSize = {27, 27},
  SightRange = 6, ComputerReactionRange = 6, PersonReactionRange = 5,
  Armor = 0, Priority = 65, Points = 80, Demand = 1,
  Type = "land", LandUnit = true, Coward = true,
  Corpse = "unit-dead-body",
  CanCastSpell = {"spell-fire-bolt", "spell-healing"},
  AutoCastActive = {"spell-healing"},
  RightMouseAction = "spell-cast",
  Sounds = {"selected", "fighter-selected", "acknowledge", "fighter-ack",
    "ready", "fighter-ready", "help", "basic-help", "dead", "basic-dead"},
})

-- Carries up to four people over land and lets them off where it stops.
DefineUnitType("unit-wagon", {
  Name = "Wagon",
  Image = {"file", "units/wagon.png", "size", {32, 32}},
  SelectableByRectangle = true,
  Animations = "animations-wagon", Icon = "icon-wagon",
  Costs = {"time", 80, "gold", 60, "wood", 120},
  HitPoints = 80, DrawLevel = 40, RegenerationRate = 0,
  TileSize = {1, 1}, BoxSize = {29, 29},
  SightRange = 3, Armor = 4, Priority = 20, Points = 40,
  Type = "land", LandUnit = true,
  CanTransport = {}, MaxOnBoard = 4,
  RightMouseAction = "move",
  Sounds = {"selected", "worker-selected", "acknowledge", "worker-ack",
    "help", "basic-help", "dead", "building-dead"},
})

-- What the dead leave: nobody owns it, nothing can target it, and it goes
-- when its animation ends.
DefineUnitType("unit-dead-body", {
  Name = "Dead Body",
  Image = {"file", "units/corpse.png", "size", {32, 32}},
  Animations = "animations-dead-body", NumDirections = 1,
  HitPoints = 1, DrawLevel = 10, Priority = 0,
  TileSize = {1, 1}, BoxSize = {31, 31}, SightRange = 1,
  Type = "land", Vanishes = true, IsNotSelectable = true,
})

DefineUnitType("unit-rubble", {
  Name = "Rubble",
  Image = {"file", "units/rubble.png", "size", {64, 64}},
  Animations = "animations-rubble", NumDirections = 1,
  HitPoints = 1, DrawLevel = 10, Priority = 0,
  TileSize = {2, 2}, BoxSize = {63, 63}, SightRange = 1,
  Type = "land", Vanishes = true, IsNotSelectable = true,
})

DefineUnitType("unit-hall", {
  Name = "Hall",
  Image = {"file", "units/town-hall.png", "size", {64, 64}},
  Animations = "animations-building", Icon = "icon-hall",
  Construction = "construction-hall",
  Costs = {"time", 255, "gold", 1200, "wood", 800},
  RepairCosts = {"gold", 1, "wood", 1},
  HitPoints = 1200, DrawLevel = 20,
  TileSize = {2, 2}, BoxSize = {63, 63},
  SightRange = 4, Armor = 20, Priority = 35, AnnoyComputerFactor = 45,
  Points = 200, Supply = 8,
  BurnPercent = 50, BurnDamageRate = 1,
  Type = "land", Building = true, BuilderOutside = true, VisibleUnderFog = true,
  CanStore = {"gold", "wood", "stone"}, Corpse = "unit-rubble",
  Sounds = {"selected", "hall-selected", "help", "basic-help", "dead", "building-dead"},
})

-- Trains fighters and archers; built like the hall, by workers outside it.
DefineUnitType("unit-barracks", {
  Name = "Barracks",
  Image = {"file", "units/barracks.png", "size", {64, 64}},
  Animations = "animations-building", Icon = "icon-barracks",
  Construction = "construction-barracks",
  Costs = {"time", 200, "gold", 700, "wood", 450},
  RepairCosts = {"gold", 1, "wood", 1},
  HitPoints = 800, DrawLevel = 20,
  TileSize = {2, 2}, BoxSize = {63, 63},
  SightRange = 3, Armor = 20, Priority = 30, AnnoyComputerFactor = 35,
  Points = 160,
  BurnPercent = 50, BurnDamageRate = 1,
  Type = "land", Building = true, BuilderOutside = true, VisibleUnderFog = true,
  Corpse = "unit-rubble",
  Sounds = {"selected", "hall-selected", "help", "basic-help", "dead", "building-dead"},
})

DefineUnitType("unit-gold-mine", {
  Name = "Gold Mine",
  Image = {"file", "units/gold-mine.png", "size", {64, 64}},
  Animations = "animations-building", Icon = "icon-gold-mine",
  HitPoints = 25500, DrawLevel = 20,
  TileSize = {2, 2}, BoxSize = {63, 63},
  SightRange = 1, Priority = 0,
  Type = "land", Building = true, VisibleUnderFog = true,
  Indestructible = 1, CanHarvest = true, GivesResource = "gold",
  NeutralMinimapColor = {255, 212, 0},
  Sounds = {"selected", "gold-mine-selected"},
})

-- Walls: a worker builds one field of wall from outside; once it stands
-- it is part of the map (the tileset's wall pieces), its hit points kept
-- in the field. The engine knows the two kinds by these identifiers.
local function DefineWall(ident, name, costs, hitPoints, armor)
  DefineUnitType(ident, {
    Name = name,
    Image = {"file", "units/rubble.png", "size", {64, 64}},
    Animations = "animations-building", NumDirections = 1,
    Costs = costs, HitPoints = hitPoints, DrawLevel = 20,
    TileSize = {1, 1}, BoxSize = {31, 31},
    SightRange = 1, Armor = armor, Priority = 0, Points = 1,
    Type = "land", Building = true, BuilderOutside = true,
    Sounds = {"dead", "building-dead"},
  })
end

DefineWall("unit-human-wall", "Wall", {"time", 30, "gold", 20, "stone", 10}, 120, 20)
DefineWall("unit-orc-wall", "Palisade", {"time", 30, "gold", 10, "wood", 20}, 100, 10)
