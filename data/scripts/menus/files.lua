-- "Load game" and "Replays": a list of the saved games in ~save or of the
-- command logs and replays in ~logs, and the chosen one started.

-- A menu listing the files; its first button hands the one chosen to start
-- (with its folder) and comes back here when the game or replay is over.
local function RunFileMenu(title, folder, endings, caption, start)
  local menu = DemoMenu(title)
  local files = MenuFileList("~" .. folder, endings)
  local list = menu:addList(files, 40, 48, 240, 132)
  if #files > 0 then
    list:setSelected(0)
  else
    menu:addCentredLabel("Nothing here yet", 100)
  end
  menu:addFoot(caption, function()
    local chosen = files[list:getSelected() + 1]
    if chosen then
      start("~" .. folder .. "/" .. chosen)
      menu:stop()
    end
  end, "Back")
  menu:run()
end

function RunLoadGameMenu()
  RunFileMenu("Load game", "save", {".sav.gz", ".sav"}, "Load", StartSavedGame)
end

function RunReplayMenu()
  RunFileMenu("Replays", "logs", {".log"}, "Watch", function(file) StartReplay(file) end)
end
