-- The demo's interface: the font with its text colours, the fog's edges,
-- the cursors, the marks and bars over units, and the game screen's layout:
-- the map area, the panels, the minimap, the button slots, the resource bar,
-- the status line, the timer and the menu button.
-- Image and widget sizes in interface scripts are given for a screen twice
-- as large and halved when read; positions are taken as they stand.

-- Each player's colours replace the palette indices 208-211 of the unit
-- pictures, light to dark; the first is also the player's colour on the
-- minimap.
DefinePlayerColorIndex(208, 4)
DefinePlayerColors({
  "red", {{200, 32, 32}, {168, 24, 24}, {136, 16, 16}, {104, 8, 8}},
  "blue", {{48, 96, 232}, {32, 72, 192}, {24, 52, 152}, {16, 36, 112}},
  "green", {{48, 184, 64}, {36, 148, 48}, {24, 112, 36}, {16, 80, 24}},
  "violet", {{168, 72, 200}, {136, 56, 164}, {104, 40, 128}, {72, 28, 92}},
  "orange", {{240, 140, 32}, {204, 112, 24}, {168, 88, 16}, {132, 64, 8}},
  "black", {{72, 72, 72}, {56, 56, 56}, {40, 40, 40}, {24, 24, 24}},
  "white", {{236, 236, 236}, {200, 200, 200}, {164, 164, 164}, {128, 128, 128}},
  "yellow", {{240, 220, 48}, {204, 184, 36}, {168, 148, 24}, {132, 112, 16}}})

-- One font, "game", of 6 x 8 glyph cells; the numbers over units and the
-- damage numbers use it.
CFont:New("game", CGraphic:New("graphics/ui/font.png", 12, 16))

-- Text colour sets: entry 1 is a glyph's body, entry 2 its shadow. Texts
-- switch between them with "~<name>~"; yellow is the normal colour and
-- white the one of reverse text.
local function TextColor(name, r, g, b)
  local set = CFontColor:New(name)
  set.Colors[1] = CColor(r, g, b)
  set.Colors[2] = CColor(0, 0, 0)
end
TextColor("white", 252, 252, 252)
TextColor("yellow", 252, 220, 40)
TextColor("red", 232, 48, 32)
TextColor("green", 64, 224, 64)
TextColor("light-blue", 120, 180, 252)
TextColor("grey", 168, 168, 168)

-- Fields not seen now lie under a translucent shade, unexplored ones under
-- black; the fog image softens the borders between them.
SetFogOfWarGraphics("graphics/ui/fog.png")
SetFogOfWarOpacity(128)

-- The pointer, and the turning magnifying glass of targeting.
DefineCursor({Name = "cursor-point", Race = "any", File = "graphics/ui/cursor-point.png",
  HotSpot = {0, 0}, Size = {20, 32}})
DefineCursor({Name = "cursor-glass", Race = "any", File = "graphics/ui/cursor-glass.png",
  HotSpot = {4, 4}, Size = {20, 20}, Rate = 100})

-- Selected units get corner marks; every unit shows its health in a bar
-- above it, a mage its mana below it, and a mine the gold it holds.
SetSelectionStyle("corners")
DefineSprites(
  {Name = "sprite-health", File = "graphics/ui/health.png", Offset = {0, -4}, Size = {24, 6}},
  {Name = "sprite-mana", File = "graphics/ui/mana.png", Offset = {0, 1}, Size = {24, 6}})
DefineDecorations(
  {Index = "HitPoints", HideNeutral = true, ShowWhenMax = true, ShowOpponent = true,
   CenterX = true, OffsetPercent = {50, 0}, Method = {"sprite", {"sprite-health"}}},
  {Index = "Mana", HideNeutral = true, ShowWhenMax = true, ShowWhenNull = true,
   CenterX = true, OffsetPercent = {50, 100}, Method = {"sprite", {"sprite-mana"}}},
  {Index = "GiveResource", ShowIfNotEnable = true, ShowOpponent = true, Offset = {-8, -20}, OffsetPercent = {0, 100},
   Method = {"text", {"game"}}})

-- The game screen: the map views share the whole screen and show no more
-- than the map (the demo map's 192 x 160 pixels at the top left); panels
-- fill the right-hand column and the bottom row.
UI.MapArea.X = 0
UI.MapArea.Y = 0
UI.MapArea.EndX = 319
UI.MapArea.EndY = 239

local function Filler(file, x, y)
  local filler = CFiller:new()
  filler.G = CGraphic:New(file)
  filler.X = x
  filler.Y = y
  UI.Fillers:push_back(filler)
end
Filler("graphics/ui/panel-right.png", 192, 0)
Filler("graphics/ui/panel-bottom.png", 0, 160)

-- The minimap, at the top of the right-hand panel: 84 x 84 pixels, seven
-- to a field of the demo map, with the terrain under the units and the
-- selected ones white.
UI.Minimap.X = 228
UI.Minimap.Y = 4
UI.Minimap.W = 84
UI.Minimap.H = 84
UI.Minimap.WithTerrain = true
UI.Minimap.ShowSelected = true

-- Below the minimap, the command buttons in three rows of three.
for row = 0, 2 do
  for column = 0, 2 do
    local slot = CUIButton:new()
    slot.X = 220 + 32 * column
    slot.Y = 94 + 22 * row
    UI.ButtonPanel.Buttons:push_back(slot)
  end
end
UI.ButtonPanel.X = 216
UI.ButtonPanel.Y = 92

-- The bottom panel: the resource bar in its first row, the info panel with
-- the selected units' icon slots, the status line and the timer at the
-- foot, the menu button at the right.
local function ResourceEntry(index, x)
  UI.Resources[index].IconX = x
  UI.Resources[index].IconY = 164
  UI.Resources[index].TextX = x + 12
  UI.Resources[index].TextY = 165
end
ResourceEntry(0, 4)
ResourceEntry(FoodCost, 64)
ResourceEntry(ScoreCost, 124)

UI.InfoPanel.X = 4
UI.InfoPanel.Y = 176
local single = CUIButton:new()
single.X = 8
single.Y = 180
UI.SingleSelectedButton = single
for i = 0, 5 do
  local slot = CUIButton:new()
  slot.X = 8 + 28 * i
  slot.Y = 180
  UI.SelectedButtons:push_back(slot)
end
UI.MaxSelectedFont = Fonts["game"]
UI.MaxSelectedTextX = 176
UI.MaxSelectedTextY = 186

UI.StatusLine.TextX = 4
UI.StatusLine.TextY = 229
UI.StatusLine.Width = 248
UI.StatusLine.Font = Fonts["game"]

UI.Timer.X = 276
UI.Timer.Y = 229
UI.Timer.Font = Fonts["game"]

-- The menu button takes the look of the style "main-menu" once the button
-- styles define it; without a style it is not shown.
UI.MenuButton.X = 264
UI.MenuButton.Y = 204
UI.MenuButton.Text = "Menu"
UI.MenuButton.Style = FindButtonStyle("main-menu")
-- No network game here: its menu and diplomacy buttons are absent.
UI.NetworkMenuButton.X = -1
UI.NetworkDiplomacyButton.X = -1
