-- The coast tileset: water, coast, grass and dirt, with mixed groups only
-- between water and coast and between coast and grass, so that a map
-- editor blending water into grass puts coast between them. The pictures
-- are in graphics/tilesets/coast/terrain.png (frame 0 is unused).
--
-- Slots: 0-143 solid groups of 16 (the editor's tile palette shows the
-- groups from slot 16 on), 144-399 the water-coast group and 400-655 the
-- coast-grass group, one row per corner pattern. The group at 80 has an
-- empty slot with a filler picture after it.

local function mixedRows(first)
  local rows = {}
  for i = 0, 13 do
    table.insert(rows, {first + i})
  end
  return rows
end

local function mixed(base, mix, flags, first)
  local entry = {base, mix}
  for _, flag in ipairs(flags) do
    table.insert(entry, flag)
  end
  for _, row in ipairs(mixedRows(first)) do
    table.insert(entry, row)
  end
  return entry
end

DefineTileset("name", "coast",
  "image", "tilesets/coast/terrain.png",
  "size", {32, 32},
  "slots", {
    "solid", {"water", "water", {1}},
    "solid", {"water", "water", {2, 3}},
    "solid", {"coast", "coast", "land", {4, 5}},
    "solid", {"grass", "land", {6, 7}},
    "solid", {"dirt", "land", "slow", {8}},
    "solid", {"grass", "land", {9, 10, 0, 11}},
    "solid", {"coast", "coast", "land", {12}},
    "solid", {"dirt", "land", "slow", {13}},
    "solid", {"water", "water", {14}},
    "mixed", mixed("water", "coast", {"water", "coast"}, 15),
    "mixed", mixed("coast", "grass", {"coast", "land"}, 29),
  })
BuildTilesetTables()
