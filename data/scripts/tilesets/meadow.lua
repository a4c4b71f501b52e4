-- The meadow tileset: grass, dirt, water, forest and rock, four 16 x 16
-- frames each, the edges of forest and rock, and human and orc walls, in
-- graphics/tilesets/meadow/terrain.png (frame 0 is unused).
-- Sizes are given for full-size art; the engine halves them.
--
-- Frames: 1-4 grass, 5-8 dirt, 9-12 water, 13-16 forest, 17-20 rock;
-- 20 + c the forest edge of neighbour code c (1-14: the quarters the
-- forest covers, 1 upper right, 2 upper left, 4 lower right, 8 lower
-- left), 35-37 the top, middle and bottom of a one-field-wide forest;
-- 37 + c and 52-54 the same for rock; 55 + m the human wall joined to the
-- neighbours of mask m (north 1, east 2, south 4, west 8), 71 + m its
-- damaged look, 87 what is left of it; 88, 104 and 120 the same for the
-- orc wall.
--
-- Slots: 0-79 the solid terrains; the walls in the slots the engine looks
-- them up in (one block of 16 for each mask: intact, an empty slot,
-- damaged, an empty slot, destroyed); the forest edges from slot 208 and
-- the rock edges from 464, one row of a mixed block per neighbour code.

local slots = {
  "special", {"removed-tree", 1, "removed-rock", 5,
              "top-one-tree", 35, "mid-one-tree", 36, "bot-one-tree", 37,
              "top-one-rock", 52, "mid-one-rock", 53, "bot-one-rock", 54},
  "solid", {"grass", "land", {1, 2, 3, 4}},
  "solid", {"dirt", "land", "slow", {5, 6, 7, 8}},
  "solid", {"water", "water", {9, 10, 11, 12}},
  "solid", {"forest", "land", "forest", "unpassable", {13, 14, 15, 16}},
  "solid", {"rock", "land", "rock", "unpassable", {17, 18, 19, 20}},
}
local counter = 80

local function add(kind, entry, size)
  table.insert(slots, kind)
  table.insert(slots, entry)
  counter = counter + size
end

-- Empty blocks up to the slot.
local function padTo(slot)
  while counter < slot do
    add("solid", {"grass", "land", {}}, 16)
  end
end

-- The rows of a mixed block hold the neighbour codes in this order; row
-- 14 holds the one-field-wide pieces.
local rowCodes = {8, 4, 12, 1, 9, 5, 13, 2, 10, 6, 14, 3, 11, 7}
local function edges(name, first, top)
  local entry = {name, "grass", "land", name == "forest" and "forest" or "rock", "unpassable"}
  for _, code in ipairs(rowCodes) do
    table.insert(entry, {first + code})
  end
  table.insert(entry, {top, top + 1, top + 2})
  add("mixed", entry, 256)
end

-- The wall slot of each mask, human and orc.
local humanSlots = {144, 2096, 2064, 2128, 2048, 2112, 2080, 2144,
                    2160, 2224, 2192, 2256, 2176, 2240, 2208, 176}
local orcSlots = {160, 2352, 2320, 2384, 2304, 2368, 2336, 2400,
                  2416, 2480, 2448, 2512, 2432, 2496, 2464, 192}
local blocks = {}
for mask = 0, 15 do
  table.insert(blocks, {slot = humanSlots[mask + 1], human = true, mask = mask})
  table.insert(blocks, {slot = orcSlots[mask + 1], human = false, mask = mask})
end
table.insert(blocks, {slot = 208, edges = {"forest", 20, 35}})
table.insert(blocks, {slot = 464, edges = {"rock", 37, 52}})
table.sort(blocks, function(a, b) return a.slot < b.slot end)

for _, b in ipairs(blocks) do
  padTo(b.slot)
  if b.edges then
    edges(b.edges[1], b.edges[2], b.edges[3])
  else
    local intact = (b.human and 55 or 88) + b.mask
    local entry = {"wall", "land", "wall", "unpassable"}
    if b.human then
      table.insert(entry, "human")
    end
    table.insert(entry, {intact, 0, intact + 16, 0, b.human and 87 or 120})
    add("solid", entry, 16)
  end
end

DefineTileset("name", "meadow",
  "image", "tilesets/meadow/terrain.png",
  "size", {32, 32},
  "slots", slots)
BuildTilesetTables()
