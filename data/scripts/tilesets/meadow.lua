-- The meadow tileset: grass, dirt, water, forest and rock, four 16 x 16
-- frames each in graphics/tilesets/meadow/terrain.png (frame 0 is unused).
-- Sizes are given for full-size art; the engine halves them.
DefineTileset("name", "meadow",
  "image", "tilesets/meadow/terrain.png",
  "size", {32, 32},
  "slots", {
    "special", {"removed-tree", 1, "removed-rock", 5},
    "solid", {"grass", "land", {1, 2, 3, 4}},
    "solid", {"dirt", "land", "slow", {5, 6, 7, 8}},
    "solid", {"water", "water", {9, 10, 11, 12}},
    "solid", {"forest", "land", "forest", "unpassable", {13, 14, 15, 16}},
    "solid", {"rock", "land", "rock", "unpassable", {17, 18, 19, 20}}})
BuildTilesetTables()
