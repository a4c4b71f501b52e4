-- Images a script takes and gives back. The test sets Frames to a 96 x 64
-- image file that nothing else holds.

-- Two fonts given one reference each hold one of their own.
local shared = CGraphic:New(Frames)
CFont:New("shared-a", shared)
CFont:New("shared-b", shared)
fails("Free of a reference a font took", function() CGraphic:Free(shared) end,
      "Free refused: the script holds no reference to the image")
shared:Load()
same("the fonts' image is read", CFont:Get("shared-a"):Height(), 64)

-- A reference is given back once.
local twice = CGraphic:New(Frames)
CGraphic:Free(twice)
fails("Free of a reference given back", function() CGraphic:Free(twice) end,
      "Free refused: the script holds no reference to the image")

-- An image gone is refused wherever it is named.
local gone = CGraphic:New("")
CGraphic:Free(gone)
fails("Free of an image gone", function() CGraphic:Free(gone) end, "invalid image in function 'Free'")
fails("Load of an image gone", function() gone:Load() end, "invalid 'self' in function 'Load'")
fails("Resize of an image gone", function() gone:Resize(2, 2) end, "invalid 'self' in function 'Resize'")
fails("font of an image gone", function() CFont:New("gone", gone) end, "invalid image in function 'New'")

-- A player-colour image is the script's to give back too.
local pc = CPlayerColorGraphic:New("pc-given.png")
CGraphic:Free(pc)
fails("player-colour image given back twice", function() CGraphic:Free(pc) end, "invalid image in function 'Free'")

-- A font given its own image again keeps the one reference it holds.
local own = CGraphic:New(Frames)
CFont:New("shared-a", own)
CGraphic:Free(own)

report()
