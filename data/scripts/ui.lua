-- The demo's interface: the font with its text colours, the fog's edges,
-- the cursors, the marks and bars over units, and the game screen's layout:
-- the map area, the plates behind the panels, the resource bar, the status
-- line, the clock, the button slots, the info panel, the menu button and the
-- minimap.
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
-- The other cursors of the game screen reuse the two pictures: the arrow
-- for the edge scrolling, the rectangle and the drag, the glass for the
-- target crosses.
for _, name in ipairs({"cursor-arrow-n", "cursor-arrow-ne", "cursor-arrow-e", "cursor-arrow-se",
    "cursor-arrow-s", "cursor-arrow-sw", "cursor-arrow-w", "cursor-arrow-nw", "cursor-cross",
    "cursor-scroll"}) do
  DefineCursor({Name = name, Race = "any", File = "graphics/ui/cursor-point.png",
    HotSpot = {0, 0}, Size = {20, 32}})
end
for _, name in ipairs({"cursor-yellow-hair", "cursor-green-hair", "cursor-red-hair"}) do
  DefineCursor({Name = name, Race = "any", File = "graphics/ui/cursor-glass.png",
    HotSpot = {4, 4}, Size = {20, 20}, Rate = 100})
end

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

-- The screen: the resource bar along the top, the map views left below it
-- (they show no more than the map), the status line along the bottom, and
-- on the right the minimap, the info panel, the command buttons and the
-- menu button.
UI.MapArea.X = 0
UI.MapArea.Y = 10
UI.MapArea.EndX = 191
UI.MapArea.EndY = 169

-- Plates behind the resource bar, the right-hand panels and the status
-- line; drawn every frame, they cover all of the screen but the map.
UI.Fillers:clear()
for _, plate in ipairs({{"top", 0, 0}, {"right", 192, 10}, {"bottom", 0, 170}}) do
  local filler = CFiller:new()
  filler.G = CGraphic:New("graphics/ui/panel-" .. plate[1] .. ".png")
  filler.X = plate[2]
  filler.Y = plate[3]
  UI.Fillers:push_back(filler)
end

-- The looks of the command buttons (an icon in an outline that turns
-- white under the cursor) and of the menu button (its picture, pressed
-- while held, and its caption).
DefineButtonStyle("icon", {
  Size = {32, 32}, Font = "game", TextNormalColor = "yellow", TextReverseColor = "white",
  TextAlign = "Left", TextPos = {1, 1},
  Default = {Border = {Color = {40, 40, 40}, Size = 1}},
  Hover = {Border = {Color = {252, 252, 252}, Size = 1}},
  Clicked = {Border = {Color = {252, 220, 40}, Size = 1}}})
DefineButtonStyle("menu", {
  Size = {80, 24}, Font = "game", TextNormalColor = "yellow", TextReverseColor = "white",
  TextAlign = "Center", TextPos = {20, 2},
  Default = {File = "graphics/ui/menu-button.png", Size = {80, 24}, Frame = 0},
  Hover = {TextNormalColor = "white"},
  Clicked = {File = "graphics/ui/menu-button.png", Size = {80, 24}, Frame = 1, TextPos = {21, 3}}})

-- The resource bar: gold, wood and stone, then the food used and
-- supplied; the mana of a spell's cost shows with frame 3.
local resources = CGraphic:New("graphics/ui/resources.png", 16, 16)
local function Resource(i, frame, x)
  UI.Resources[i].G = resources
  UI.Resources[i].IconFrame = frame
  UI.Resources[i].IconX = x
  UI.Resources[i].IconY = 1
  UI.Resources[i].TextX = x + 10
  UI.Resources[i].TextY = 1
end
Resource(1, 1, 2)
Resource(2, 2, 58)
Resource(3, 4, 114)
Resource(7, 5, 170)

-- The game timer, when a scenario starts one, at the top right.
UI.Timer.X = 280
UI.Timer.Y = 1
UI.Timer.Font = Fonts["game"]

-- Hints and costs along the bottom, below the map views.
UI.StatusLine.TextX = 2
UI.StatusLine.TextY = 231
UI.StatusLine.Width = 188
UI.StatusLine.Font = Fonts["game"]

-- The command buttons: three rows of three below the info panel. The
-- panel's own place, under the map, is where the map editor puts its
-- palettes.
UI.ButtonPanel.X = 0
UI.ButtonPanel.Y = 170
UI.ButtonPanel.Buttons:clear()
for row = 0, 2 do
  for column = 0, 2 do
    local slot = CUIButton:new()
    slot.X = 236 + 28 * column
    slot.Y = 150 + 22 * row
    slot.Style = FindButtonStyle("icon")
    UI.ButtonPanel.Buttons:push_back(slot)
  end
end
UI.ButtonPanel.AutoCastBorderColorRGB = CColor(64, 224, 64)

-- The info panel, between the minimap and the command buttons: the
-- selected unit's icon, name, hit points as a bar and as numbers, what a
-- worker carries or a mage's mana, and a building's progress; several
-- selected units show as up to six icons with their health and "+n".
UI.InfoPanel.X = 226
UI.InfoPanel.Y = 98
local function IconSlot(x, y)
  local slot = CUIButton:new()
  slot.X = x
  slot.Y = y
  slot.Style = FindButtonStyle("icon")
  return slot
end
UI.SingleSelectedButton = IconSlot(228, 100)
UI.SelectedButtons:clear()
UI.TrainingButtons:clear()
UI.TransportingButtons:clear()
for row = 0, 1 do
  for column = 0, 2 do
    UI.SelectedButtons:push_back(IconSlot(228 + 22 * column, 100 + 24 * row))
  end
end
UI.MaxSelectedFont = Fonts["game"]
UI.MaxSelectedTextX = 296
UI.MaxSelectedTextY = 104
UI.SingleTrainingButton = IconSlot(228, 119)
UI.TrainingButtons:push_back(IconSlot(228, 119))
UI.UpgradingButton = IconSlot(228, 119)
UI.ResearchingButton = IconSlot(228, 119)
for i = 0, 3 do
  UI.TransportingButtons:push_back(IconSlot(248 + 18 * i, 123))
end
UI.CompletedBarColorRGB = CColor(48, 100, 4)
UI.CompletedBarShadow = true
DefinePanelContents({
  Ident = "panel-general", Pos = {248, 100}, DefaultFont = "game",
  Contents = {
    {Pos = {30, 0}, More = {"Text", {ShowName = true}}},
    {Pos = {0, 10}, More = {"LifeBar", {Variable = "HitPoints", Width = 66, Height = 3}}},
    {Pos = {0, 15}, More = {"FormattedText2", {Format = "%d/%d", Variable = "HitPoints",
      Component1 = "Value", Component2 = "Max"}}},
  }}, {
  Ident = "panel-worker", Pos = {248, 124}, DefaultFont = "game",
  Condition = {CarryResource = "only"},
  Contents = {
    {Pos = {0, 0}, Condition = {CarryResource = "only"},
     More = {"FormattedText2", {Format = "%s %d", Variable1 = "CarryResource", Component1 = "Name",
       Variable2 = "CarryResource", Component2 = "Value"}}},
  }}, {
  Ident = "panel-mage", Pos = {248, 124}, DefaultFont = "game",
  Condition = {Mana = "only"},
  Contents = {
    {Pos = {0, 0}, More = {"FormattedText2", {Format = "Mana %d/%d", Variable = "Mana",
      Component1 = "Value", Component2 = "Max"}}},
  }}, {
  Ident = "panel-training", Pos = {228, 137}, Condition = {Training = "only"},
  Contents = {
    {Pos = {0, 0}, More = {"CompleteBar", {Variable = "Training", Width = 88, Height = 5}}},
  }}, {
  Ident = "panel-building", Pos = {228, 137}, Condition = {Build = "only"},
  Contents = {
    {Pos = {0, 0}, More = {"CompleteBar", {Variable = "Build", Width = 88, Height = 5}}},
  }})

-- The mouse and the keys: a right click on the ground moves, the light of
-- a healing twinkles where the player clicks to order, and Ctrl with a
-- digit stores a control group (the backquote clears the selection).
RightButtonMoves()
SetClickMissile("missile-healing-light")
SetGroupKeys("0123456789`")
UI.MouseScroll = true
SetMouseScrollSpeedDefault(4)
SetMouseScrollSpeedControl(15)

-- The menu button, bottom right.
UI.MenuButton.X = 272
UI.MenuButton.Y = 224
UI.MenuButton.Text = "Menu"
UI.MenuButton.Style = FindButtonStyle("menu")
-- The engine pauses the game when the button is clicked; the menu script
-- gives it the game's menu (scripts/menus/game_menu.lua).

-- The minimap, right of the map: 84 x 84 pixels, seven to a field of the
-- demo map, with the terrain under the units and the selected ones white.
UI.Minimap.X = 230
UI.Minimap.Y = 14
UI.Minimap.W = 84
UI.Minimap.H = 84
UI.Minimap.WithTerrain = true
UI.Minimap.ShowSelected = true

-- No network game here: its menu and diplomacy buttons are absent.
UI.NetworkMenuButton.X = -1
UI.NetworkDiplomacyButton.X = -1
