-- The screen, image, colour and font classes from a script. The test sets
-- Frames to a 96 x 64 image file; the screen is open.

-- Misuse.
local cases = {
  {"New called without the class", function() CGraphic.New("x.png") end,
   "error in function 'New'." .. detail("f", {1, "string"}, "CGraphic")},
  {"New given a table", function() CGraphic:New({}) end,
   "error in function 'New'." .. detail("f", {2, "table"}, "string")},
  -- Free is a class function of CGraphic alone.
  {"Free through the player-colour class", function()
     CPlayerColorGraphic:Free(CPlayerColorGraphic:New("pc-kept.png"))
   end, "'Free'"},
  {"Free given a colour", function() CGraphic:Free(CColor()) end,
   "error in function 'Free'." .. detail("f", {2, "CColor"}, "CGraphic")},
  {"Load of nil", function() CGraphic.Load(nil) end, "invalid 'self' in function 'Load'"},
  {"colour index 9", function() return CFontColor:New("c").Colors[9] end,
   "array indexing out of range."},
  {"colour index -1", function() CFontColor:New("c").Colors[-1] = CColor() end,
   "array indexing out of range."},
  {"colour set to nil", function() CFontColor:New("c").Colors[1] = nil end,
   "invalid type in array element assignment." .. detail("v", "nil", "CColor")},
  {"colour set to a number", function() CFontColor:New("c").Colors[1] = 3 end,
   "invalid type in array element assignment." .. detail("v", "number", "CColor")},
  {"colour component given text", function() CColor().R = "x" end,
   "invalid type in variable assignment." .. detail("v", "string", "number")},
  {"colour of text", function() CColor("red") end,
   "error in function 'new'." .. detail("f", {2, "string"}, "number")},
  {"font of a number", function() CFont:New("f", 5) end,
   "error in function 'New'." .. detail("f", {3, "number"}, "CGraphic")},
  {"width of a table", function() CFont:New("f", nil):Width({}) end,
   "error in function 'Width'." .. detail("f", {2, "table"}, "string")},
  {"Video set to nil", function() Video = nil end,
   "invalid type in variable assignment." .. detail("v", "nil", "CVideo")},
  {"Video given text", function() Video.Width = "wide" end,
   "invalid type in variable assignment." .. detail("v", "string", "number")},
  {"resize given text", function() Video:ResizeScreen("a", 1) end,
   "error in function 'ResizeScreen'." .. detail("f", {2, "string"}, "number")},
  {"resize beyond any screen", function() Video:ResizeScreen(100000, 100000) end,
   "ResizeScreen: no screen of 100000 x 100000 can be made (at most 8192 a side)"},
  {"resize beyond any screen one way", function() Video:ResizeScreen(320, 1e10) end,
   "ResizeScreen: no screen of 320 x 2147483647 can be made (at most 8192 a side)"},
  {"full screen given an argument", function() ToggleFullScreen(1) end,
   "error in function 'ToggleFullScreen'." .. detail("f", {1, "number"}, "[no object]")},
  {"a video made", function() CVideo() end, "Attempt to call a non-callable object."},
  {"minimap set to nil", function() UI.Minimap = nil end,
   "invalid type in variable assignment." .. detail("v", "nil", "CMinimap")},
  {"minimap flag given a number", function() UI.Minimap.WithTerrain = 1 end,
   "invalid type in variable assignment." .. detail("v", "number", "boolean")},
  {"UI set to a colour", function() UI = CColor() end,
   "invalid type in variable assignment." .. detail("v", "CColor", "CUserInterface")},
}
for _, c in ipairs(cases) do
  fails(c[1], c[2], c[3])
end

-- Images: New halves full-size frames; the same file gives the same object.
local image = CGraphic:New(Frames, 63, 64)
same("one object per file", CGraphic:New(Frames, 63, 64), image)
CGraphic:Free(image)
image:Load()
image:Resize(48, 32)
same("a player-colour image", tolua.type(CPlayerColorGraphic:New("pc.png", 65, 40)), "CPlayerColorGraphic")
CGraphic:Free(CPlayerColorGraphic:New("pc.png"))
CGraphic:Free(nil)
local empty = CGraphic:New(nil)
same("an image of no file", tolua.type(empty), "CGraphic")

-- Colours: four bytes, 0 by default; numbers beyond a byte are held at its
-- ends.
local c = CColor()
same("red 0", c.R, 0)
same("alpha 0", c.A, 0)
c = CColor(255, 128, 0)
same("red", c.R, 255)
same("green", c.G, 128)
same("alpha left out", c.A, 0)
c.R = 256
same("256 into a byte", c.R, 255)
c.R = -5
same("-5 into a byte", c.R, 0)
c.B = 7.9
same("a fraction into a byte", c.B, 7)
same("an engine colour", tolua.type(CColor:new(1, 2, 3, 4)), "CColor")

-- Colour sets: nine colours copied in and read in place.
local set = CFontColor:New("set")
same("the same set by name", CFontColor:Get("set"), set)
same("no such set", CFontColor:Get("none"), nil)
same("no such set in the table", FontColors["none"], nil)
set.Colors[8] = CColor(1, 2, 3, 4)
same("colour copied in", set.Colors[8].B, 3)
set.Colors[8].G = 9
same("colour changed in place", set.Colors[8].G, 9)

-- Fonts: made with an image, found by name; a font without glyphs measures
-- one pixel a character.
local font = CFont:New("font", CGraphic:New(""))
same("the same font by name", CFont:Get("font"), font)
same("the font in the table", Fonts["font"], font)
same("no such font", CFont:Get("none"), nil)
same("height without glyphs", font:Height(), 0)
same("width of nil", font:Width(nil), 0)
same("width without glyphs", font:Width("ab~red~c"), 3)
local bare = CFont:New("bare", nil)
same("a font without an image", bare:Height(), 0)

-- The video object and the minimap's settings.
same("screen width", Video.Width, 320)
same("screen depth", Video.Depth, 16)
Video = Video
same("Video assigned to itself", Video.Height, 240)
same("an unknown size refused", Video:ResizeScreen(-1, 5), false)
same("the screen unchanged by the refusals", Video.Width, 320)
UI.Minimap.X = 224
UI.Minimap.W = 64
local minimap = UI.Minimap
minimap.H = 48
minimap.WithTerrain = true
same("a reference changes the minimap", UI.Minimap.H, 48)
UI.Minimap = UI.Minimap
UI = UI
same("assigned to itself", UI.Minimap.X, 224)
same("flag", UI.Minimap.WithTerrain, true)
same("flag off", UI.Minimap.Transparent, false)
ToggleFullScreen()
FullScreenAfterToggle = Video.FullScreen

report()
