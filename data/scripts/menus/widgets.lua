-- What the screens of the demo's menus are built of: a full-screen menu on
-- a plain background with a title, and its buttons, labels, lists,
-- drop-downs, sliders and check boxes in the demo's font and colours.
-- Widget sizes are given for a screen twice as large and halved when set,
-- as in ui.lua; positions are taken as they stand.

Widget:setGlobalFont(Fonts["game"])

MenuColors = {
  Background = Color(28, 44, 28),
  Text = Color(252, 220, 40),
  Button = Color(88, 120, 72),
  -- The ground of lists and drop-downs; the font draws text in its own
  -- colours.
  List = Color(52, 76, 48),
}

-- The column of buttons down the middle of the screen: 140 x 16 pixels,
-- 22 apart.
MenuButtonWidth = 140
MenuButtonHeight = 16
MenuColumnX = math.floor((Video.Width - MenuButtonWidth) / 2)

-- A menu screen over the whole screen with its title at the top. Its
-- helpers add a widget and return it; everything added stays alive as long
-- as the menu does.
function DemoMenu(title)
  local menu = MenuScreen()
  local background = Container()
  background:setOpaque(true)
  background:setBaseColor(MenuColors.Background)
  background:setWidth(Video.Width)
  background:setHeight(Video.Height)
  menu:add(background, 0, 0)

  function menu:addLabel(text, x, y)
    local label = Label(text)
    label:setForegroundColor(MenuColors.Text)
    label:adjustSize()
    self:add(label, x, y)
    return label
  end

  -- A label centred on the screen's width.
  function menu:addCentredLabel(text, y)
    local label = self:addLabel(text, 0, y)
    label:setX(math.floor((Video.Width - label:getWidth()) / 2))
    return label
  end

  function menu:addButton(caption, x, y, action)
    local button = ButtonWidget(caption)
    button:setSize(2 * MenuButtonWidth, 2 * MenuButtonHeight)
    button:setBaseColor(MenuColors.Button)
    button:setForegroundColor(MenuColors.Text)
    button:setActionCallback(action)
    self:add(button, x, y)
    return button
  end

  -- The two buttons at the foot of a screen: the caption's, which runs
  -- the action, and on the right the one that leaves the screen.
  function menu:addFoot(caption, action, leave)
    self:addButton(caption, 16, 200, action)
    self:addButton(leave, 164, 200, function() self:stop() end)
  end

  -- A list of the texts, w x h pixels; getSelected gives the row chosen
  -- (from 0), -1 for none.
  function menu:addList(rows, x, y, w, h)
    local list = ListBoxWidget(w, h)
    list:setList(rows)
    list:setBackgroundColor(MenuColors.List)
    self:add(list, x, y)
    return list
  end

  -- A drop-down of the texts, w pixels wide, the first row chosen.
  function menu:addDropDown(rows, x, y, w)
    local drop = DropDownWidget()
    drop:setList(rows)
    drop:setSize(2 * w, 2 * 12)
    drop:setBaseColor(MenuColors.Button)
    drop:setBackgroundColor(MenuColors.List)
    drop:setForegroundColor(MenuColors.Text)
    drop:setSelected(0)
    self:add(drop, x, y)
    return drop
  end

  -- A horizontal slider from low to high, w pixels wide, at value.
  function menu:addSlider(low, high, value, x, y, w)
    local slider = Slider(low, high)
    slider:setSize(2 * w, 2 * 10)
    slider:setMarkerLength(8)
    slider:setStepLength((high - low) / 20)
    slider:setBaseColor(MenuColors.Button)
    slider:setBackgroundColor(MenuColors.List)
    slider:setValue(value)
    self:add(slider, x, y)
    return slider
  end

  function menu:addCheckBox(caption, marked, x, y)
    local box = CheckBox(caption, marked)
    box:setForegroundColor(MenuColors.Text)
    box:setBackgroundColor(MenuColors.List)
    box:adjustSize()
    self:add(box, x, y)
    return box
  end

  menu:addCentredLabel(title, 20)
  return menu
end

-- The files of a folder of the user's directory (a name for
-- ListFilesInDirectory, such as "~save") whose names end in one of the
-- endings, sorted.
function MenuFileList(folder, endings)
  local files = {}
  for _, name in ipairs(ListFilesInDirectory(folder)) do
    for _, ending in ipairs(endings) do
      if string.sub(name, -string.len(ending)) == ending then
        table.insert(files, name)
        break
      end
    end
  end
  table.sort(files)
  return files
end
