-- The demo game's building sites: what a building shows while it goes up,
-- by the share of its build time done. Sizes are given for full-size art;
-- the engine halves them. Unit types name these, so they come first.

-- The hall: its site staked out, the timber frame, the walls, and from
-- three quarters on the hall itself.
DefineConstruction("construction-hall", {
  Files = {File = "units/hall-construction.png", Size = {64, 64}},
  Constructions = {
    {Percent = 0, File = "construction", Frame = 0},
    {Percent = 25, File = "construction", Frame = 1},
    {Percent = 50, File = "construction", Frame = 2},
    {Percent = 75, File = "main", Frame = 0}},
})

-- The barracks: the site drawn beside it in its own image, then the
-- barracks.
DefineConstruction("construction-barracks", {
  Files = {File = "units/barracks.png", Size = {64, 64}},
  Constructions = {
    {Percent = 0, File = "construction", Frame = 1},
    {Percent = 60, File = "main", Frame = 0}},
})
