-- Misuse of the bound interface, caught with pcall: each case names the
-- code and the message the bound wrapper must raise (binding_helpers.lua
-- comes first).
local cases = {
  {"wrong argument type", function() StopGame("x") end,
   "error in function 'StopGame'." .. detail("f", {1, "string"}, "number")},
  {"surplus argument", function() SaveReplay("a", 1) end,
   "error in function 'SaveReplay'." .. detail("f", {2, "number"}, "[no object]")},
  {"missing argument", function() StartSavedGame() end,
   "error in function 'StartSavedGame'." .. detail("f", {1, "[no object]"}, "string")},
  {"nil self", function() getmetatable(GameSettings)[".get"].NetGameType(nil) end,
   "invalid 'self' in accessing variable 'NetGameType'"},
  {"index above range", function() return GameSettings.Presets[16] end,
   "array indexing out of range."},
  {"negative index", function() return GameSettings.Presets[-1] end,
   "array indexing out of range."},
  {"index NaN", function() return GameSettings.Presets[0/0] end,
   "array indexing out of range."},
  {"index infinite", function() return GameSettings.Presets[1/0] end,
   "array indexing out of range."},
  {"element assigned at the size", function() GameSettings.Presets[16] = GameSettings.Presets[0] end,
   "array indexing out of range."},
  {"number element assigned at the size", function() Players[0].Resources[7] = 1 end,
   "array indexing out of range."},
  {"number element assigned at infinity", function() Players[0].Resources[1/0] = 1 end,
   "array indexing out of range."},
  {"index not a number", function() return GameSettings.Presets["x"] end,
   "invalid type in array indexing." .. detail("v", "string", "number")},
  {"number variable given text", function() GameSettings.NetGameType = "x" end,
   "invalid type in variable assignment." .. detail("v", "string", "number")},
  {"element set to nil", function() GameSettings.Presets[1] = nil end,
   "invalid type in array element assignment." .. detail("v", "nil", "SettingsPresets")},
  {"element set to a number", function() GameSettings.Presets[1] = 5 end,
   "invalid type in array element assignment." .. detail("v", "number", "SettingsPresets")},
  {"element set to another class", function() GameSettings.Presets[1] = Map.Info end,
   "invalid type in array element assignment." .. detail("v", "CMapInfo", "SettingsPresets")},
  {"object variable set to nil", function() GameSettings = nil end,
   "invalid type in variable assignment." .. detail("v", "nil", "Settings")},
  {"map information set to nil", function() Map.Info = nil end,
   "invalid type in variable assignment." .. detail("v", "nil", "CMapInfo")},
  {"class without constructors called", function() Settings() end,
   "Attempt to call a non-callable object."},
  {"Exit given text", function() Exit("x") end,
   "error in function 'Exit'." .. detail("f", {1, "string"}, "number")},
  {"short name of Translate misused", function() _({}) end,
   "error in function '_'." .. detail("f", {1, "table"}, "string")},
  {"surplus argument to StopMusic", function() StopMusic(1) end,
   "error in function 'StopMusic'." .. detail("f", {1, "number"}, "[no object]")},
  {"listener of PlayFile a number", function() PlayFile("a.wav", 5) end,
   "error in function 'PlayFile'." .. detail("f", {2, "number"}, "LuaActionListener")},
  {"listener of no function", function() LuaActionListener:new(5) end,
   "Argument isnt a function"},
  {"listener of nothing", function() LuaActionListener() end,
   "Argument isnt a function"},
  {"channel volume given text", function() SetChannelVolume("x", 1) end,
   "error in function 'SetChannelVolume'." .. detail("f", {1, "string"}, "number")},
}
-- Players and units: the test puts a unit of player 1 into player 0's
-- table and makes player 1 an enemy of player 0.
local unit = Players[0].Units[0]
local playerCases = {
  {"overload with a number", function() return Players[0]:IsEnemy(5) end,
   "error in function 'IsEnemy'." .. detail("f", {2, "number"}, "const CPlayer")},
  {"overload without argument", function() return Players[0]:IsAllied() end,
   "error in function 'IsAllied'." .. detail("f", {2, "[no object]"}, "const CPlayer")},
  {"nil self in a method", function() return CPlayer.IsEnemy(nil, Players[1]) end,
   "invalid 'self' in function 'IsEnemy'"},
  {"read-only array index above range", function() return Players[0].UnitTypesCount[257] end,
   "array indexing out of range."},
  {"read-only array assigned", function() Players[0].Revenue[1] = 5 end,
   "value of const array cannot be changed"},
  {"player index above range", function() return Players[16] end,
   "array indexing out of range."},
  {"unit table index above range", function() return Players[0].Units[512] end,
   "array indexing out of range."},
  {"unit table assigned at the size", function() Players[0].Units[512] = nil end,
   "array indexing out of range."},
  {"player record assigned at the size", function() Players[16] = Players[0] end,
   "array indexing out of range."},
  {"this player set to a unit", function() ThisPlayer = unit end,
   "invalid type in variable assignment." .. detail("v", "CUnit", "CPlayer")},
  {"player record set to nil", function() Players[1] = nil end,
   "invalid type in array element assignment." .. detail("v", "nil", "CPlayer")},
  {"unit pointer set to a number", function() Players[1].Units[0] = 5 end,
   "value of const array cannot be changed"},
  {"unit pointer cleared", function() Players[1].Units[0] = nil end,
   "value of const array cannot be changed"},
  {"unit count set", function() Players[1].TotalNumUnits = 0 end,
   "value of read-only variable cannot be changed."},
  {"building count set", function() Players[1].NumBuildings = 3 end,
   "value of read-only variable cannot be changed."},
  {"demand set", function() Players[1].Demand = 3 end,
   "value of read-only variable cannot be changed."},
  {"unit moved by its field", function() unit.X = 9 end,
   "value of read-only variable cannot be changed."},
  {"unit moved by its other field", function() unit.Y = 9 end,
   "value of read-only variable cannot be changed."},
  {"unit given another type", function() unit.Type = nil end,
   "value of read-only variable cannot be changed."},
  {"unit given another owner", function() unit.Player = Players[2] end,
   "value of read-only variable cannot be changed."},
  {"class without constructors called", function() CPlayer() end,
   "Attempt to call a non-callable object."},
  {"upgrade lookup called with a dot", function() return CUpgrade.Get("upgrade-x") end,
   "error in function 'Get'." .. detail("f", {1, "string"}, "CUpgrade")},
  {"upgrade cost index above range", function() return CUpgrade:New("upgrade-bound").Costs[7] end,
   "array indexing out of range."},
  {"player number above range", function() Players[2].Index = 16 end,
   "player number out of range."},
  {"player number negative", function() Players[2].Index = -1 end,
   "player number out of range."},
  {"player number given text", function() Players[2].Index = "x" end,
   "invalid type in variable assignment." .. detail("v", "string", "number")},
}
for _, c in ipairs(cases) do
  fails(c[1], c[2], c[3])
end
for _, c in ipairs(playerCases) do
  fails(c[1], c[2], c[3])
end
same("unit overload uses the owner", Players[0]:IsEnemy(unit), true)
same("player overload", Players[0]:IsEnemy(Players[1]), true)
same("other player", Players[0]:IsEnemy(Players[2]), false)
same("read-only array's last index", Players[0].UnitTypesCount[256], 0)
same("the same record, the same value", Players[3], Players[3])
Players[3].Index = 15
same("player number in range", Players[3].Index, 15)
Players[3].Index = 3
Players[3].Name = "Third"
same("a field changed in place", Players[3].Name, "Third")
same("unit table kept", Players[0].Units[0], unit)
same("unit count kept", Players[0].TotalNumUnits, 1)
same("unit's owner", unit.Player, Players[1])
same("unit field kept", unit.X, 4)
same("no such unit type", UnitTypeByIdent("unit-none"), nil)
same("no such unit type by lookup", UnitTypes["unit-none"], nil)
same("no such upgrade", CUpgrade:Get("upgrade-bound-later"), nil)
local made = CUpgrade:New("upgrade-bound-later")
same("a new upgrade is found", CUpgrade:Get("upgrade-bound-later"), made)
same("made once", CUpgrade:New("upgrade-bound-later"), made)
same("found through the lookup table", Upgrades["upgrade-bound-later"], made)
made.Costs[0] = 90
made.Costs[6] = 5
same("upgrade costs", made.Costs[0] + made.Costs[6], 95)
same("no icon yet", made.Icon, nil)
Players[5] = Players[0]
same("a player record copied in", Players[5].Name, Players[0].Name)
same("the unit list stays the target's", Players[5].Units[0], nil)
same("the unit count stays the target's", Players[5].TotalNumUnits, 0)
same("the source keeps its units", Players[0].Units[0], unit)
ThisPlayer = nil
same("this player cleared", ThisPlayer, nil)
ThisPlayer = Players[0]
same("this player set", ThisPlayer, Players[0])

-- What works.
same("index 15", GameSettings.Presets[15].Type, -1)
same("fractional index", GameSettings.Presets[2.9], GameSettings.Presets[2])
same("numeric text index", GameSettings.Presets["2"], GameSettings.Presets[2])
GameSettings.Presets[3].Type = PlayerPerson
same("preset in place", GameSettings.Presets[3].Type, 5)
GameSettings.Presets[4] = GameSettings.Presets[3]
same("element copy", GameSettings.Presets[4].Type, 5)
GameSettings.NetGameType = "2"
same("numeric text into a number", GameSettings.NetGameType, 2)
GameSettings.NetGameType = 1.9
same("truncated toward zero", GameSettings.NetGameType, 1)
GameSettings = GameSettings
same("self assignment", GameSettings.NetGameType, 1)
-- Numbers no int can hold: NaN is 0, the rest saturate at the int range.
local conversions = {
  {0/0, 0}, {1/0, 2147483647}, {-1/0, -2147483648}, {1e300, 2147483647},
  {2^31, 2147483647}, {-2^31 - 1, -2147483648}, {-2.5, -2},
}
for _, c in ipairs(conversions) do
  Players[2].StartX = c[1]
  same("member given " .. tostring(c[1]), Players[2].StartX, c[2])
  Players[2].Resources[1] = c[1]
  same("element given " .. tostring(c[1]), Players[2].Resources[1], c[2])
  GameSettings.Presets[2].Race = c[1]
  same("embedded element's member given " .. tostring(c[1]), GameSettings.Presets[2].Race, c[2])
end
Players[2].StartX = 0
Players[2].Resources[1] = 0
GameSettings.Presets[2].Race = -1
Map.Info.Description = "demo \"map\""
same("string member", Map.Info.Description, "demo \"map\"")
Map.Info.Description = nil
same("nil into a string", Map.Info.Description, "")
Map.Info.MapWidth = 77
same("read-only kept by the object", Map.Info.MapWidth, 77)
GameResult = -1
same("enumeration read as unsigned", GameResult, 4294967295)
GameResult = GameNoResult
same("translation of unknown text", _("no such text"), "no such text")
same("translate and its short name", Translate("abc"), _("abc"))
same("replay name with a slash", SaveReplay("a/b"), -1)
same("no replay outside one", IsReplayGame(), false)
same("tolua's own table", tolua.type(GameSettings), "Settings")
same("a starter given no name does nothing", StartMap(nil), nil)
-- Sound without a device: channels outside 0-31 answer -1, volumes are
-- clamped, nothing plays.
same("channel 32's volume", SetChannelVolume(32, 10), -1)
same("channel -1's stereo", SetChannelStereo(-1, 0), -1)
same("a channel's volume asked", SetChannelVolume(3, -1), 0)
SetEffectsVolume(300)
same("effects volume clamped", GetEffectsVolume(), 255)
SetEffectsVolume(128)
SetMusicVolume(-4)
same("music volume clamped", GetMusicVolume(), 0)
SetMusicVolume(128)
same("effects on", IsEffectsEnabled(), true)
same("music on", IsMusicEnabled(), true)
same("no file to play", PlayFile("no-such.wav"), -1)
same("a sound file with a callback", PlaySoundFile("no-such.wav", function() end), -1)
same("no music without a device", PlayMusic("no-such.wav"), -1)
same("a listener of a function", tolua.type(LuaActionListener(print)), "LuaActionListener")
GameObserve = true
same("observing switch", GameObserve, true)
GameObserve = false

local constants = {
  MaxCosts = 7, FoodCost = 7, ScoreCost = 8, MaxResourceInfo = 9, PlayerMax = 16,
  UnitMax = 512, NoButton = 0, LeftButton = 2, MiddleButton = 4, RightButton = 8,
  UpButton = 16, DownButton = 32, MaxFontColors = 9, PlayerNeutral = 2,
  PlayerNobody = 3, PlayerComputer = 4, PlayerPerson = 5, PlayerRescuePassive = 6,
  PlayerRescueActive = 7, EditorNotRunning = 0, EditorStarted = 1,
  EditorCommandLine = 2, EditorEditing = 4, GameNoResult = 0, GameVictory = 1,
  GameDefeat = 2, GameDraw = 3, GameQuitToMenu = 4, GameRestart = 5,
}
local classConstants = {
  Graphics = {LEFT = 0, CENTER = 1, RIGHT = 2},
  Slider = {HORIZONTAL = 0, VERTICAL = 1},
  MultiLineLabel = {LEFT = 0, CENTER = 1, RIGHT = 2, TOP = 3, BOTTOM = 4},
}
local count = 0
for name, value in pairs(constants) do
  same(name, _G[name], value)
  count = count + 1
end
for class, list in pairs(classConstants) do
  for name, value in pairs(list) do
    same(class .. "." .. name, _G[class][name], value)
    count = count + 1
  end
end
same("every constant listed", count, 39)

-- The lookup tables of the first embedded chunk.
for _, name in ipairs({"Icons", "Upgrades", "Fonts", "FontColors", "UnitTypes"}) do
  same(name .. " is a table", type(_G[name]), "table")
end
same("mt is the last lookup metatable", mt, getmetatable(UnitTypes))
Icons["icon-x"] = 5
same("assigned lookup value", Icons["icon-x"], 5)

-- Icons: one per identifier, found through the lookup table.
local icon = CIcon:New("icon-binding")
same("New twice is one icon", rawequal(icon, CIcon:New("icon-binding")), true)
same("an icon's identifier", icon.Ident, "icon-binding")
same("a new icon has no image", icon.G, nil)
same("no such icon", CIcon:Get("zz"), nil)
same("no such icon through the lookup", Icons.zz, nil)
same("an icon through the lookup", rawequal(Icons["icon-binding"], icon), true)
local sheet = CGraphic:New("graphics/ui/icons.png", 32, 32)
icon.G = sheet
icon.Frame = 3
same("an icon's image and frame", rawequal(icon.G, sheet) and icon.Frame, 3)
icon.G = nil
same("an icon without image", icon.G, nil)

-- The user interface's objects.
local function offsets(pie)
  local x, y = {}, {}
  for i = 0, 7 do
    x[#x + 1] = pie.X[i]
    y[#y + 1] = pie.Y[i]
  end
  return table.concat(x, " ") .. " / " .. table.concat(y, " ")
end
UI.PieMenu:SetRadius(100)
same("pie slots of radius 100", offsets(UI.PieMenu),
     "0 75 100 75 0 -76 -100 -76 / -100 -76 0 75 100 75 0 -76")
UI.PieMenu:SetRadius(-100)
same("pie slots of a negative radius", offsets(UI.PieMenu),
     "0 -76 -100 -76 0 75 100 75 / 100 75 0 -76 -100 -76 0 75")
UI.PieMenu.MouseButton = RightButton
same("pie menu button", UI.PieMenu.MouseButton, 8)

local filler = CFiller:new()
filler.X = 7
local fillers = vector_CFiller_:new()
same("a new vector is empty", fillers:size(), 0)
fillers:push_back(filler)
filler.X = 8
same("push_back copies", fillers[0].X, 7)
local copy = fillers[0]
copy.X = 9
same("an element read is a copy", fillers[0].X, 7)
fillers[0] = copy
same("an element written back", fillers[0].X, 9)
UI.Fillers = fillers
same("the interface's fillers copied in", UI.Fillers:size(), 1)
fillers:clear()
same("cleared", fillers:size(), 0)
same("the copy kept its element", UI.Fillers[0].X, 9)
fillers:delete()
UI.Fillers:clear()
local names = vector_string_()
names:push_back(nil)
names:push_back("b")
names[0] = nil
same("nil text in a string vector", names[0] .. names[1], "b")

local button = CUIButton:new()
button.X = 12
button.Text = nil
same("a button's text given nil", button.Text, "")
same("no style yet", button.Style, nil)
same("no such style", FindButtonStyle("style-none"), nil)
button:SetCallback(function() end)
same("a callback of a function", tolua.type(button.Callback), "LuaActionListener")
UI.ButtonPanel.Buttons:push_back(button)
local first = UI.ButtonPanel.Buttons[0]
first.X = 30
same("a panel slot read is a copy", UI.ButtonPanel.Buttons[0].X, 12)
UI.ButtonPanel.Buttons[0] = first
same("a panel slot written back", UI.ButtonPanel.Buttons[0].X, 30)
UI.MenuButton.X = 4
UI.MenuButton:SetCallback(function() end)
UI.SingleSelectedButton = CUIButton()
UI.SingleSelectedButton.X = 77
collectgarbage()
same("an owned slot outlives the script's value", UI.SingleSelectedButton.X, 77)

local colour = CColor(1, 2, 3)
UI.CompletedBarColorRGB = colour
colour.R = 9
same("a colour copied on assignment", UI.CompletedBarColorRGB.R, 1)
UI.ButtonPanel.AutoCastBorderColorRGB = colour
same("the panel's border colour", UI.ButtonPanel.AutoCastBorderColorRGB.R, 9)
UI.MapArea.X = 10
UI.MapArea.EndX = 319
local minimap = UI.Minimap
minimap.W = 50
same("a minimap reference writes through", UI.Minimap.W, 50)
UI.Minimap = UI.Minimap
UI = UI
same("self assignments change nothing", UI.Minimap.W + UI.MapArea.X, 60)
same("the score entry", UI.Resources[8].TextX, -1)
UI.Resources[8].TextX = 40
UI.Resources[7] = UI.Resources[8]
same("an entry copied in", UI.Resources[7].TextX, 40)
UI.MaxSelectedFont = nil
same("an emptied font", UI.MaxSelectedFont, nil)
UI.StatusLine:Set("ready")
local status = UI.StatusLine:Get()
UI.StatusLine:Set(nil)
same("a status text read is a copy", status, "ready")
same("nil empties the status line", UI.StatusLine:Get(), "")
UI.NormalFontColor = nil
same("nil colour name", UI.NormalFontColor, "")
UI.NormalFontColor = "light-blue"

SetMouseScroll(true)
SetKeyScroll(true)
SetLeaveStops(true)
same("input switches", tostring(GetMouseScroll()) .. tostring(GetKeyScroll()) .. tostring(GetLeaveStops()),
     "truetruetrue")
SetMouseScroll(false)
SetKeyScroll(nil)
SetLeaveStops(false)
SetDoubleClickDelay(500)
same("double-click delay", GetDoubleClickDelay(), 500)
SetHoldClickDelay(-5)
same("hold delay stored unchecked", GetHoldClickDelay(), -5)
SetHoldClickDelay(1000)

local uiCases = {
  {"resource entry 9", function() return UI.Resources[9] end, "array indexing out of range."},
  {"resource entry -1", function() return UI.Resources[-1] end, "array indexing out of range."},
  {"resource entry set to nil", function() UI.Resources[1] = nil end,
   "invalid type in array element assignment." .. detail("v", "nil", "CResourceInfo")},
  {"pie slot 8", function() return UI.PieMenu.X[8] end, "array indexing out of range."},
  {"element of an empty vector", function() return vector_CFiller_()[0] end,
   "array indexing out of range."},
  {"element past the end", function() return UI.ButtonPanel.Buttons[1] end,
   "array indexing out of range."},
  {"negative element", function() return UI.ButtonPanel.Buttons[-1] end,
   "array indexing out of range."},
  {"element written past the end", function() UI.ButtonPanel.Buttons[1] = CUIButton() end,
   "array indexing out of range."},
  {"string written past the end", function() vector_string_()[0] = "x" end,
   "array indexing out of range."},
  {"nil appended to fillers", function() UI.Fillers:push_back(nil) end,
   "invalid type in array element assignment." .. detail("v", "nil", "CFiller")},
  {"nil written into buttons", function() UI.ButtonPanel.Buttons[0] = nil end,
   "invalid type in array element assignment." .. detail("v", "nil", "CUIButton")},
  {"a filler appended to buttons", function() UI.ButtonPanel.Buttons:push_back(CFiller()) end,
   "error in function 'push_back'." .. detail("f", {2, "CFiller"}, "CUIButton")},
  {"the interface's vector deleted", function() UI.Fillers:delete() end,
   "delete refused: only a vector made with new can be deleted"},
  {"a script-owned vector deleted", function() vector_string_():delete() end,
   "delete refused: only a vector made with new can be deleted"},
  {"a deleted vector used", function() local v = vector_CUIButton_:new(); v:delete(); return v:size() end,
   "invalid 'self' in function 'size'"},
  {"map area set to nil", function() UI.MapArea = nil end,
   "invalid type in variable assignment." .. detail("v", "nil", "CMapArea")},
  {"button panel set to a colour", function() UI.ButtonPanel = colour end,
   "invalid type in variable assignment." .. detail("v", "CColor", "CButtonPanel")},
  {"menu button set to nil", function() UI.MenuButton = nil end,
   "invalid type in variable assignment." .. detail("v", "nil", "CUIButton")},
  {"owned slot set to a filler", function() UI.UpgradingButton = CFiller() end,
   "invalid type in variable assignment." .. detail("v", "CFiller", "CUIButton")},
  {"owned slot given a menu button", function() UI.SingleSelectedButton = UI.MenuButton end,
   "the interface's own menu buttons cannot be given to 'SingleSelectedButton'"},
  {"owned slot given the diplomacy button",
   function() UI.ResearchingButton = UI.NetworkDiplomacyButton end,
   "the interface's own menu buttons cannot be given to 'ResearchingButton'"},
  {"style lookup given a table", function() return FindButtonStyle({}) end,
   "error in function 'FindButtonStyle'." .. detail("f", {1, "table"}, "string")},
  {"delay given text", function() SetDoubleClickDelay("x") end,
   "error in function 'SetDoubleClickDelay'." .. detail("f", {1, "string"}, "number")},
  {"switch given a number", function() SetMouseScroll(1) end,
   "error in function 'SetMouseScroll'." .. detail("f", {1, "number"}, "boolean")},
  {"getter given an argument", function() return GetKeyScroll(1) end,
   "error in function 'GetKeyScroll'." .. detail("f", {1, "number"}, "[no object]")},
  {"a callback of a number", function() CUIButton():SetCallback(5) end,
   "Argument isnt a function"},
  {"the interface cannot be made", function() CUserInterface() end,
   "Attempt to call a non-callable object."},
}
for _, c in ipairs(uiCases) do
  fails(c[1], c[2], c[3])
end

-- Widgets: colours, the base widget's methods, containers, buttons,
-- sliders, labels, text fields and pictures. WidgetPicture names a 37 x 21
-- PNG that ImageMagick wrote.
local colourOf = function(c) return table.concat({c.r, c.g, c.b, c.a}, " ") end
same("a colour truncated, not clamped", colourOf(Color(1.9, 2.5, -0.5, 7)), "1 2 0 7")
same("a colour's alpha by default", colourOf(Color(10, 20, 30)), "10 20 30 255")
same("a colour made with new", colourOf(Color:new(300, 0, 0, 1)), "300 0 0 1")
local label = Label("sized")
local sizes = {{7, 4, "4x2"}, {-7, 8, "-4x4"}, {1, 1, "1x1"}, {0, 9.9, "0x5"}, {200, 100, "100x50"}}
for _, c in ipairs(sizes) do
  label:setSize(c[1], c[2])
  same("setSize(" .. c[1] .. ", " .. c[2] .. ")", label:getWidth() .. "x" .. label:getHeight(), c[3])
end
label:setWidth(7)
label:setHeight(3)
same("width and height unscaled", label:getWidth() .. "x" .. label:getHeight(), "7x3")
label:setPosition(5, 6)
same("position unscaled", label:getX() .. "," .. label:getY(), "5,6")
label:setEnabled(false)
label:setVisible(false)
same("switches", tostring(label:isEnabled()) .. tostring(label:isVisible()), "falsefalse")
label:setHotKey("a")
same("hot key by name", label:getHotKey(), 97)
label:setHotKey(5)
same("a number goes by its text", label:getHotKey(), string.byte("5"))
label:setHotKey(nil)
same("nil leaves the hot key", label:getHotKey(), string.byte("5"))
local base = label:getBaseColor()
base.r = 1
same("the base colour is the widget's own", label:getBaseColor().r, 1)
same("and typed const", tolua.type(base), "const Color")
label:setForegroundColor(Color(9, 8, 7))
label:setBackgroundColor(Color(6, 5, 4))
label:setBaseColor(Color(3, 2, 1, 0))
same("colours copied in", colourOf(label:getForegroundColor()) .. " / " .. colourOf(label:getBackgroundColor())
     .. " / " .. colourOf(label:getBaseColor()), "9 8 7 255 / 6 5 4 255 / 3 2 1 0")

-- A colour taken from a widget keeps the widget it lives in: the widget's
-- value goes only with its colours, and the colours stay the widget's.
do
  local owner = Label("owner")
  owner:setForegroundColor(Color(4, 5, 6))
  local colours = {owner:getBaseColor(), owner:getForegroundColor(), owner:getBackgroundColor()}
  local alive = setmetatable({}, {__mode = "k"})
  alive[owner] = true
  owner = nil
  collectgarbage()
  collectgarbage()
  same("a widget stays while its colour is kept", next(alive) ~= nil, true)
  same("its colour still reads its own", colourOf(colours[2]), "4 5 6 255")
  colours[1].r = 3
  local held = next(alive)
  same("and still writes through", held and held:getBaseColor().r, 3)
  held = nil
  colours = nil
  collectgarbage()
  collectgarbage()
  same("the widget goes with its colours", next(alive), nil)
end
label:setBorderSize(2)
label:setFont(nil)
same("no hot key at first", Label("x"):getHotKey(), 0)

local container = Container()
same("a container is opaque", container:isOpaque(), true)
container:setOpaque(false)
same("and can be transparent", container:isOpaque(), false)
container:add(label, 11, 12)
same("added at its place", label:getX() .. "," .. label:getY(), "11,12")
Container.add(container, Label("more"), 0, 0)
container:remove(label)
container:clear()
local area = ScrollArea()
same("an area without content", area:getContent(), nil)
area:setContent(label)
same("an area's content", rawequal(area:getContent(), label), true)
area:setContent(nil)
same("content taken away", area:getContent(), nil)
area:setScrollbarWidth(7)
same("scroll bar width", area:getScrollbarWidth(), 7)

-- A widget placed inside itself, directly or through what holds the place,
-- is refused: the widget tree would have no end.
local outer, inner, held = Container(), Container(), ScrollArea()
outer:add(inner, 0, 0)
inner:add(held, 0, 0)
local inside = "a widget cannot be placed inside itself."
for _, c in ipairs({
  {"a container into itself", function() outer:add(outer, 0, 0) end, "error in function 'add'."},
  {"a container into one it holds", function() inner:add(outer, 0, 0) end, "error in function 'add'."},
  {"an area its own content", function() held:setContent(held) end, "error in function 'setContent'."},
  {"an area's content what holds it", function() held:setContent(outer) end, "error in function 'setContent'."},
}) do
  fails(c[1], c[2], c[3] .. "\n     " .. inside)
end
same("a refused content leaves the area as it was", held:getContent(), nil)
same("a refused widget stays where it was", outer:getX() .. "," .. inner:getX(), "0,0")
held:setContent(Label("beside"))
outer:clear()
inner:clear()

same("a caption button", ButtonWidget("go"):getCaption(), "go")
same("a caption of nil", ButtonWidget(nil):getCaption(), "")
same("an image button", tolua.type(ImageButton()), "ImageButton")
same("an image button with a number", tolua.type(ImageButton(5)), "ImageButton")
same("a radio button's group", RadioButton("r", "g"):getGroup(), "g")
same("unmarked by default", RadioButton("r", "g"):isMarked(), false)
same("marked when asked", RadioButton("r", "g", true):isMarked(), true)
same("a plain radio button", RadioButton():getCaption(), "")
same("an image radio button", ImageRadioButton("r", "g", true):isMarked(), true)
same("a check box unmarked", CheckBox("c"):isMarked(), false)
same("a check box marked", CheckBox("c", true):isMarked(), true)
same("an image check box", ImageCheckBox("c", true):isMarked(), true)
local box = CheckBox()
box:setMarked(true)
box:setCaption(7)
same("a check box set", tostring(box:isMarked()) .. box:getCaption(), "true7")

local function scale(s) return s:getScaleStart() .. ".." .. s:getScaleEnd() end
same("a slider from 0 to 1", scale(Slider()), "0..1")
same("a slider to n", scale(Slider(5)), "0..5")
same("a slider from a to b", scale(Slider(2, 9)), "2..9")
same("an image slider to n", scale(ImageSlider(5)), "0..5")
same("an image slider from a to b", scale(ImageSlider:new(-1, 1)), "-1..1")
local slider = Slider(0, 1)
slider:setValue(0.25)
same("a value kept exact", slider:getValue(), 0.25)
slider:setMarkerLength(7.9)
same("marker length truncated", slider:getMarkerLength(), 7)
slider:setOrientation(Slider.VERTICAL)
same("orientation", slider:getOrientation(), 1)
slider:setOrientation(5)
same("any other orientation is vertical", slider:getOrientation(), 1)
slider:setOrientation(-1)
same("a negative orientation is 0", slider:getOrientation(), 0)
slider:setStepLength(0.5)
slider:setScale(-2, 2)
same("scale and step", scale(slider) .. " " .. slider:getStepLength(), "-2..2 0.5")

same("a label of nil", Label(nil):getCaption(), "")
same("a label of a number", Label(12):getCaption(), "12")
label:setAlignment(Graphics.RIGHT)
same("a label's alignment", label:getAlignment(), 2)
label:setAlignment(9)
same("an unknown alignment", label:getAlignment(), 3)
same("an empty multi-line label", MultiLineLabel():getCaption(), "")
local lines = MultiLineLabel("two words")
lines:setAlignment(MultiLineLabel.CENTER)
lines:setVerticalAlignment(MultiLineLabel.BOTTOM)
lines:setLineWidth(50)
same("a multi-line label's settings", lines:getCaption() .. lines:getAlignment() .. lines:getVerticalAlignment()
     .. lines:getLineWidth(), "two words1450")
same("a text field of a number", TextField(5):getText(), "5")
same("a text field of nil", TextField(nil):getText(), "")
local utf8 = "\195\169t\195\169 \226\130\172 \240\159\152\128"
local field = TextField(utf8)
same("UTF-8 text byte for byte", field:getText(), utf8)
field:setText("\128\255")
same("any bytes", field:getText(), "\128\255")

local picture = CGraphic:New(WidgetPicture)
picture:Load()
local image = ImageWidget(picture)
same("a picture of its image's size", image:getWidth() .. "x" .. image:getHeight(), "37x21")
local imageButton = ImageButton("caption")
imageButton:setNormalImage(picture)
same("an image button takes its image's size", imageButton:getWidth() .. "x" .. imageButton:getHeight(), "37x21")
imageButton:setPressedImage(nil)
imageButton:setDisabledImage(picture)
local imageSlider = ImageSlider()
imageSlider:setMarkerImage(picture)
same("a marker as wide as its image", imageSlider:getMarkerLength(), 37)
imageSlider:setBackgroundImage(nil)
local imageBox = ImageCheckBox()
imageBox:setUncheckedNormalImage(picture)
imageBox:setCaption("")
imageBox:adjustSize()
same("an image check box sized by its image", imageBox:getWidth() .. "x" .. imageBox:getHeight(), "55x21")
local imageRadio = ImageRadioButton()
imageRadio:setCheckedPressedImage(picture)
imageRadio:setUncheckedNormalImage(nil)
CGraphic:Free(picture)

local font = CFont:New("widget-font", nil)
Widget:setGlobalFont(font)
local plain = Label("")
plain:adjustSize()
same("the global font (without glyphs) sizes widgets", plain:getHeight(), 0)
local calls = 0
local pushed = ButtonWidget("pushed")
pushed:setActionCallback(function() calls = calls + 1 end)
pushed:setActionCallback(function() calls = calls + 10 end)
same("a replaced listener stays referenced", tolua.type(pushed._actioncbs[1]), "LuaActionListener")

local widgetCases = {
  {"setSize given text", function() label:setSize("a", 1) end,
   "error in function 'setSize'." .. detail("f", {2, "string"}, "number")},
  {"setSize given nil self", function() Widget.setSize(nil, 1, 1) end, "invalid 'self' in function 'setSize'"},
  {"setSize given a surplus", function() label:setSize(1, 2, 3) end,
   "error in function 'setSize'." .. detail("f", {4, "number"}, "[no object]")},
  {"hot key given a boolean", function() label:setHotKey(true) end,
   "error in function 'setHotKey'." .. detail("f", {2, "boolean"}, "number")},
  {"hot key of no key", function() label:setHotKey("no-such-key") end, "Could not parse hot key"},
  {"base colour of nil", function() label:setBaseColor(nil) end,
   "error in function 'setBaseColor'." .. detail("f", {2, "nil"}, "const Color")},
  {"foreground colour of nil", function() label:setForegroundColor(nil) end,
   "error in function 'setForegroundColor'." .. detail("f", {2, "nil"}, "const Color")},
  {"background colour of nil", function() label:setBackgroundColor(nil) end,
   "error in function 'setBackgroundColor'." .. detail("f", {2, "nil"}, "const Color")},
  {"colour of a number", function() label:setBaseColor(5) end,
   "error in function 'setBaseColor'." .. detail("f", {2, "number"}, "const Color")},
  {"global font on a widget", function() label:setGlobalFont(font) end,
   "error in function 'setGlobalFont'." .. detail("f", {1, "Label"}, "Widget")},
  {"listener of nil", function() label:addActionListener(nil) end,
   "error in function 'addActionListener'." .. detail("f", {2, "nil"}, "LuaActionListener")},
  {"callback of a number", function() label:setActionCallback(5) end, "Argument isnt a function"},
  {"widget cannot be made", function() Widget() end, "Attempt to call a non-callable object."},
  {"colour of text", function() Color("a", 1, 2) end,
   "error in function 'new'." .. detail("f", {2, "string"}, "number")},
  {"nil added", function() container:add(nil, 0, 0) end,
   "error in function 'add'." .. detail("f", {2, "nil"}, "Widget")},
  {"nil removed", function() container:remove(nil) end,
   "error in function 'remove'." .. detail("f", {2, "nil"}, "Widget")},
  {"a stranger removed", function() container:remove(Label("x")) end,
   "There is no such widget in this container."},
  {"added without a place", function() container:add(Label("x")) end,
   "error in function 'add'." .. detail("f", {3, "[no object]"}, "number")},
  {"radio button without group", function() RadioButton("x") end,
   "error in function 'new'." .. detail("f", {2, "string"}, "[no object]")},
  {"image radio button without group", function() ImageRadioButton("x") end,
   "error in function 'new'." .. detail("f", {2, "string"}, "[no object]")},
  {"check box given a number for its mark", function() CheckBox("x", 1) end,
   "error in function 'new'." .. detail("f", {2, "string"}, "[no object]")},
  {"button without caption", function() ButtonWidget() end,
   "error in function 'new'." .. detail("f", {2, "[no object]"}, "string")},
  {"button class without constructors", function() Button() end, "Attempt to call a non-callable object."},
  {"slider of three numbers", function() Slider(1, 2, 3) end,
   "error in function 'new'." .. detail("f", {3, "number"}, "[no object]")},
  {"image slider of text", function() ImageSlider("x") end,
   "error in function 'new'." .. detail("f", {2, "string"}, "number")},
  {"marker image of nil", function() ImageSlider():setMarkerImage(nil) end,
   "error in function 'setMarkerImage'." .. detail("f", {2, "nil"}, "CGraphic")},
  {"normal image of nil", function() ImageButton():setNormalImage(nil) end,
   "error in function 'setNormalImage'." .. detail("f", {2, "nil"}, "CGraphic")},
  {"normal image given back", function() ImageButton():setNormalImage(picture) end,
   "invalid image in function 'setNormalImage'"},
  {"label without caption", function() Label() end,
   "error in function 'new'." .. detail("f", {2, "[no object]"}, "string")},
  {"text field without text", function() TextField() end,
   "error in function 'new'." .. detail("f", {2, "[no object]"}, "string")},
  {"multi-line label drawn on nil", function() lines:draw(nil) end,
   "error in function 'draw'." .. detail("f", {2, "nil"}, "gcn::Graphics")},
  {"multi-line label drawn on a widget", function() lines:draw(label) end,
   "error in function 'draw'." .. detail("f", {2, "Label"}, "gcn::Graphics")},
  {"picture of nil", function() ImageWidget(nil) end,
   "error in function 'new'." .. detail("f", {2, "nil"}, "CGraphic")},
  {"picture of nothing", function() ImageWidget:new() end,
   "error in function 'new'." .. detail("f", {2, "[no object]"}, "CGraphic")},
  {"marked asked of a label", function() CheckBox.isMarked(label) end,
   "error in function 'isMarked'." .. detail("f", {1, "Label"}, "const CheckBox")},
}
for _, c in ipairs(widgetCases) do
  fails(c[1], c[2], c[3])
end
-- Left for the test to push: the button with two listeners.
WidgetWithCallbacks = pushed
CallbackCalls = function() return calls end

-- The display preferences: ShowOrders is set as an unsigned number (and
-- kept within the int it is read back as); assigning Preference copies the
-- four fields of the object given (OtherPreference, made by the test).
for _, c in ipairs({{-5, 0}, {7.8, 7}, {"12", 12}, {0 / 0, 0}, {-1 / 0, 0}, {1e12, 2147483647}}) do
  Preference.ShowOrders = c[1]
  same("ShowOrders set to " .. tostring(c[1]), Preference.ShowOrders, c[2])
end
Preference.ShowSightRange = true
Preference.ShowAttackRange = nil
same("the range switches", tostring(Preference.ShowSightRange) .. tostring(Preference.ShowAttackRange),
     "truefalse")
local preference = Preference
Preference = OtherPreference
same("Preference copied in", tostring(Preference.ShowSightRange) .. tostring(Preference.ShowReactionRange)
     .. tostring(Preference.ShowAttackRange) .. Preference.ShowOrders, "falsetruetrue9")
same("Preference stays the one object", rawequal(preference, Preference), true)
OtherPreference.ShowOrders = 3
same("a copy, not a reference", Preference.ShowOrders, 9)
Preference = Preference
same("a self assignment changes nothing", Preference.ShowOrders, 9)

-- Menu screens: the checks name the engine's type, MenuScreen.
local screen = MenuScreen()
same("menus under are not drawn at first", screen:getDrawMenusUnder(), false)
screen:setDrawMenusUnder(true)
same("menus under", screen:getDrawMenusUnder(), true)
same("a menu screen's class", tolua.type(screen), "MenuScreen")
local menuCases = {
  {"Preference set to nil", function() Preference = nil end,
   "invalid type in variable assignment." .. detail("v", "nil", "CPreference")},
  {"Preference set to the minimap", function() Preference = UI.Minimap end,
   "invalid type in variable assignment." .. detail("v", "CMinimap", "CPreference")},
  {"ShowOrders given text", function() Preference.ShowOrders = "x" end,
   "invalid type in variable assignment." .. detail("v", "string", "number")},
  {"a range switch given a number", function() Preference.ShowAttackRange = 1 end,
   "invalid type in variable assignment." .. detail("v", "number", "boolean")},
  {"no preferences are made", function() CPreference() end,
   "Attempt to call a non-callable object."},
  {"run on a number", function() CMenuScreen.run(5) end,
   "error in function 'run'." .. detail("f", {1, "number"}, "MenuScreen")},
  {"run on a minimap", function() CMenuScreen.run(UI.Minimap) end,
   "error in function 'run'." .. detail("f", {1, "CMinimap"}, "MenuScreen")},
  {"run given a number", function() screen:run(1) end,
   "error in function 'run'." .. detail("f", {2, "number"}, "boolean")},
  {"run given two", function() screen:run(true, 1) end,
   "error in function 'run'." .. detail("f", {3, "number"}, "[no object]")},
  {"stop given text", function() screen:stop("x") end,
   "error in function 'stop'." .. detail("f", {2, "string"}, "number")},
  {"stopAll of nothing", function() CMenuScreen.stopAll(nil) end,
   "invalid 'self' in function 'stopAll'"},
  {"a logic callback of nil", function() screen:addLogicCallback(nil) end,
   "error in function 'addLogicCallback'." .. detail("f", {2, "nil"}, "LuaActionListener")},
  {"a logic callback of a function", function() screen:addLogicCallback(print) end,
   "error in function 'addLogicCallback'." .. detail("f", {2, "function"}, "LuaActionListener")},
  {"menus under given a number", function() screen:setDrawMenusUnder(1) end,
   "error in function 'setDrawMenusUnder'." .. detail("f", {2, "number"}, "boolean")},
}
for _, c in ipairs(menuCases) do
  fails(c[1], c[2], c[3])
end

-- Lists, drop-downs, windows, the self-scrolling area and the progress box.
local rows = {"one", "two", "three"}
local list = ListBoxWidget(200, 100)
same("a list box keeps its size unhalved", list:getWidth() .. "x" .. list:getHeight(), "200x100")
same("setList gives back its table", rawequal(list:setList(rows), rows), true)
list:setSelected(2)
same("the row chosen", list:getSelected(), 2)
list:setList({})
same("an empty list has no row chosen", list:getSelected(), -1)
list:setList({"x", n = 0})
same("a size n of 0 gives no rows", list:getSelected(), -1)
list:setList(rows)
list:setBackgroundColor(Color(9, 8, 7))
-- The list box widget's own setter: the base colour too.
same("the list box's own background colour", list:getBaseColor().r, 9)

local drop = DropDownWidget()
drop:setSize(200, 100)
same("a drop-down's size is halved", drop:getWidth() .. "x" .. drop:getHeight(), "100x50")
same("getListBox gives one object", rawequal(drop:getListBox(), drop:getListBox()), true)
same("the list box has the drop-down's size", drop:getListBox():getWidth(), 100)
drop:getListBox():setBaseColor(Color(4, 5, 6))
same("a colour set on the list box stays", drop:getListBox():getBaseColor().g, 5)
same("setList of a drop-down gives back its table", rawequal(drop:setList(rows), rows), true)
drop:setSelected(2)
same("the drop-down's row", drop:getSelected(), 2)
same("the drop-down's scroll area", rawequal(drop:getScrollArea(), drop:getScrollArea()), true)
-- Through the widget's and the container's wrappers, as scripts hold it.
local holder = Container()
holder:add(drop, 3, 4)
same("a drop-down placed through Container", drop:getX() .. "," .. drop:getY(), "3,4")
Widget.setBaseColor(drop, Color(1, 2, 3))
drop:setBackgroundColor(Color(10, 20, 30))
drop:setForegroundColor(Color(11, 21, 31))
drop:setBaseColor(Color(12, 22, 32))
same("the drop-down's own colours", drop:getBaseColor().r .. "," .. drop:getForegroundColor().g, "12,21")
drop:setWidth(80)
same("Widget methods on a drop-down", drop:getWidth(), 80)
local area = ScrollArea()
drop:setScrollArea(area)
same("a scroll area given", rawequal(drop:getScrollArea(), area), true)
drop:setScrollArea(area)
holder:remove(drop)

local label, other = Label("content"), Label("other")
local forms = {
  {"no argument", Window(), "", nil},
  {"a caption", Window("caption"), "caption", nil},
  {"a widget", Window(label), "", label},
  {"a widget and a caption", Window(other, "both"), "both", other},
}
for _, form in ipairs(forms) do
  same("Window with " .. form[1] .. ": caption", form[2]:getCaption(), form[3])
  same("Window with " .. form[1] .. ": content", rawequal(form[2]:getContent(), form[4]), true)
end
local window = forms[1][2]
window:setContent(label)
same("setContent", rawequal(window:getContent(), label), true)
window:setContent(nil)
same("setContent(nil) empties the window", window:getContent(), nil)
window:setAlignment(Graphics.RIGHT)
same("a window's alignment", window:getAlignment(), 2)

local windows = Windows("frame", 200, 100)
same("Windows keeps its sizes unhalved", windows:getContent():getWidth() .. "x" .. windows:getContent():getHeight(),
     "200x100")
windows:add(Label("inside"), 10, 190)
windows:setBaseColor(Color(7, 7, 7))
same("the window's own base colour", windows:getBaseColor().r, 7)

local scrolling = ScrollingWidget(100, 50)
scrolling:setSpeed(0.1)
local speed = scrolling:getSpeed()
same("setSpeed keeps a float", speed ~= 0.1 and math.abs(speed - 0.1) < 1e-7, true)
scrolling:add(Label("credits"), 0, 0)
scrolling:restart()
for _, c in ipairs({
  {"a window into itself", function() windows:add(windows, 0, 0) end, "add"},
  {"a scrolling area into itself", function() scrolling:add(scrolling, 0, 0) end, "add"},
  {"a window its own content", function() window:setContent(window) end, "setContent"},
}) do
  fails(c[1], c[2], "error in function '" .. c[3] .. "'.\n     " .. inside)
end

local box = StatBoxWidget(100, 20)
box:setCaption("loading")
box:setPercent(150)
same("a progress box's percent is kept within 100", box:getPercent(), 100)
same("its caption", box:getCaption(), "loading")

local listCases = {
  {"setList of a number entry", function() list:setList({1}) end,
   "bad argument #2 to 'setList' (entry 1 is a number, not a string)"},
  {"setList of a string", function() list:setList("x") end,
   "bad argument #2 to 'setList' (table of strings expected, got string)"},
  {"setList of nothing", function() list:setList() end,
   "bad argument #2 to 'setList' (table of strings expected, got no value)"},
  {"setList given two", function() list:setList(rows, 1) end,
   "error in function 'setList'." .. detail("f", {3, "number"}, "[no object]")},
  {"a drop-down's setList of a number entry", function() drop:setList({"a", 2}) end,
   "bad argument #2 to 'setList' (entry 2 is a number, not a string)"},
  {"a drop-down's setList of nothing", function() drop:setList() end,
   "bad argument #2 to 'setList' (table of strings expected, got no value)"},
  {"a list box's listener of nil", function() list:addActionListener(nil) end,
   "error in function 'addActionListener'." .. detail("f", {2, "nil"}, "LuaActionListener")},
  {"a list box's colour of nil", function() list:setBackgroundColor(nil) end,
   "error in function 'setBackgroundColor'." .. detail("f", {2, "nil"}, "const Color")},
  {"a scroll area of nil", function() drop:setScrollArea(nil) end,
   "error in function 'setScrollArea'." .. detail("f", {2, "nil"}, "ScrollArea")},
  {"a list box of nil", function() drop:setListBox(nil) end,
   "error in function 'setListBox'." .. detail("f", {2, "nil"}, "ListBox")},
  {"another widget's list box", function() drop:setListBox(DropDownWidget():getListBox()) end,
   "setListBox: the list box belongs to another widget"},
  {"a drop-down's colour of nil", function() drop:setBaseColor(nil) end,
   "error in function 'setBaseColor'." .. detail("f", {2, "nil"}, "const Color")},
  {"a drop-down method on a number", function() DropDown.getSelected(5) end,
   "error in function 'getSelected'." .. detail("f", {1, "number"}, "DropDown")},
  {"a drop-down method on nil", function() DropDown.getSelected(nil) end,
   "invalid 'self' in function 'getSelected'"},
  {"a drop-down made with an argument", function() DropDownWidget(1) end,
   "error in function 'new'." .. detail("f", {2, "number"}, "[no object]")},
  {"a drop-down sized with text", function() drop:setSize("x", 1) end,
   "error in function 'setSize'." .. detail("f", {2, "string"}, "number")},
  {"a window of two numbers", function() Window(1, 2) end,
   "error in function 'new'." .. detail("f", {2, "number"}, "[no object]")},
  {"a window's alignment of 7", function() window:setAlignment(7) end,
   "setAlignment: 7 is no alignment"},
  {"content of a Windows", function() windows:setContent(label) end,
   "setContent: this window keeps its own content"},
  {"nil added to a Windows", function() windows:add(nil, 0, 0) end,
   "error in function 'add'." .. detail("f", {2, "nil"}, "Widget")},
  {"nil added to a scrolling widget", function() scrolling:add(nil, 0, 0) end,
   "error in function 'add'." .. detail("f", {2, "nil"}, "Widget")},
  {"nil added to a menu screen", function() MenuScreen():add(nil, 0, 0) end,
   "error in function 'add'." .. detail("f", {2, "nil"}, "Widget")},
  {"a Windows without sizes", function() Windows("x") end,
   "error in function 'new'." .. detail("f", {3, "[no object]"}, "number")},
}
for _, c in ipairs(listCases) do
  fails(c[1], c[2], c[3])
end

report()
