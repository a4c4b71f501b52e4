-- The menu of a running game, opened by the menu button (which pauses the
-- game): "Return" goes on, "Save" saves the game and goes on, "Quit to
-- menu" ends the game with GameQuitToMenu; in the map editor "Save" saves
-- the map and "Quit to menu" leaves the editor. It is stacked over the game,
-- whose loop goes on drawing, so the game shows around it.

function RunGameMenu()
  local menu = MenuScreen()
  -- Over the middle of the map area, clear of the panels.
  local w, h = 160, 102
  local area = UI.MapArea
  local x = area.X + math.floor((area.EndX - area.X + 1 - w) / 2)
  local y = area.Y + math.floor((area.EndY - area.Y + 1 - h) / 2)
  local frame = Container()
  frame:setOpaque(true)
  frame:setBaseColor(MenuColors.Background)
  frame:setWidth(w)
  frame:setHeight(h)
  menu:add(frame, x, y)
  local title = Label("Game menu")
  title:setForegroundColor(MenuColors.Text)
  title:adjustSize()
  menu:add(title, x + math.floor((w - title:getWidth()) / 2), y + 8)
  local function button(caption, row, action)
    local b = ButtonWidget(caption)
    b:setSize(2 * MenuButtonWidth, 2 * MenuButtonHeight)
    b:setBaseColor(MenuColors.Button)
    b:setForegroundColor(MenuColors.Text)
    b:setActionCallback(action)
    menu:add(b, x + 10, y + 24 + 24 * row)
  end
  -- The map editor has the same menu button: there it saves the map and
  -- leaves the editor, as no game runs.
  local editing = Editor.Running == EditorEditing
  button("Return", 0, function() menu:stop() end)
  button("Save", 1, function()
    if editing then
      -- The editor's start script says where its maps go; the menu's
      -- closing empties the status line, so the save comes after it.
      menu:stop()
      if SaveEditedMap then
        SaveEditedMap()
      end
      return
    end
    -- Named by the game cycle, so that saves of one game do not replace
    -- each other.
    SaveGame(string.format("game-%06d.sav", GameCycle()))
    menu:stop()
  end)
  button("Quit to menu", 2, function()
    menu:stopAll()
    if editing then
      Editor.Running = EditorNotRunning
    else
      StopGame(GameQuitToMenu)
    end
  end)
  menu:run(false)
end

UI.MenuButton:SetCallback(RunGameMenu)
