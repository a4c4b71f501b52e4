-- The demo tileset: grass, water, forest, rock and dirt, one 16 x 16 frame
-- each in graphics/tilesets/demo.png (frame 0 is the empty tile).
DefineTileset("name", "demo",
  "image", "graphics/tilesets/demo.png",
  "size", {32, 32},
  "slots", {
    "solid", {"grass", "land", {1, 2}},
    "solid", {"dark-grass", "land", {3}},
    "solid", {"water", "water", "fast", {4, 5}},
    "solid", {"forest", "land", "forest", "unpassable", {8}},
    "solid", {"rock", "land", "rock", "unpassable", {7}},
    "solid", {"dirt", "land", "slow", {6}}})
BuildTilesetTables()
