-- "Single-player game": a map of maps/, the resources every player starts
-- with and what the computer players do, then the game. The choices go into
-- GameSettings; the game's goal is the map's own (maps/<name>-goal.lua).

-- The starting resources: the map's, or the same for every player.
MenuResources = {
  {"The map's resources", -1},
  {"Low resources", 1, {gold = 1000, wood = 500, stone = 200}},
  {"Medium resources", 2, {gold = 2500, wood = 1200, stone = 600}},
  {"High resources", 3, {gold = 5000, wood = 2500, stone = 1200}},
}
-- The computer players: those of the map, or every one of the same kind.
MenuOpponents = {
  {"The map's opponents", -1},
  {"Passive opponents", 1, "ai-passive"},
  {"Attacking opponents", 2, "ai-demo"},
}
-- The goals of the maps that have one, by the map's file name.
MenuMapGoals = {
  ["demo.kvp"] = {"maps/demo-goal.lua", "DemoMapGoal"},
  ["ai-duel.kvp"] = {"maps/ai-duel-goal.lua", "AiDuelGoal"},
}

-- The map and choices of the game being played; kept in its saved games,
-- so that a loaded game gets the same goal again.
MenuGame = {Map = "demo.kvp", Resources = false}

-- The computer players' kind chosen in the menu replaces the map's while
-- the map is loaded: the map's setup names every player's AI type through
-- SetAiType.
MenuOpponentAi = nil
local mapSetAiType = SetAiType
function SetAiType(player, ai, ...)
  if MenuOpponentAi and ai ~= "" then
    ai = MenuOpponentAi
  end
  return mapSetAiType(player, ai, ...)
end

-- Called by the engine at the start of every game that has no triggers of
-- its own, and again when a saved game is loaded: the map's goal, the game
-- clock and, in the first cycle of a new game, the chosen resources.
function SinglePlayerTriggers()
  local goal = MenuMapGoals[MenuGame.Map]
  if goal then
    Load(goal[1])
    _G[goal[2]]()
  end
  AddGameClock()
  AddTrigger(function() return MenuGame.Resources end,
    function()
      for p = 0, PlayerMax - 1 do
        for name, amount in pairs(MenuGame.Resources) do
          SetPlayerData(p, "Resources", name, amount)
        end
      end
      MenuGame.Resources = nil
      return false
    end)
end

-- Starts a new game on maps/<map> with the resources and opponents rows
-- chosen (each an entry of MenuResources and MenuOpponents).
function StartMenuGame(map, resources, opponents)
  GameSettings.NetGameType = 1
  GameSettings.Resources = resources[2]
  GameSettings.Opponents = opponents[2]
  MenuGame = {Map = map, Resources = resources[3] or false}
  MenuOpponentAi = opponents[3]
  StartMap("maps/" .. map)
  MenuOpponentAi = nil
end

function RunSinglePlayerMenu()
  local menu = DemoMenu("Single-player game")
  local maps = MenuFileList("maps", {".kvp", ".kvp.gz"})
  menu:addLabel("Map", 40, 44)
  local list = menu:addList(maps, 40, 56, 240, 60)
  for i, name in ipairs(maps) do
    if name == "demo.kvp" then
      list:setSelected(i - 1)
    end
  end
  local function texts(rows)
    local t = {}
    for i, row in ipairs(rows) do
      t[i] = row[1]
    end
    return t
  end
  menu:addLabel("Resources", 40, 124)
  local resources = menu:addDropDown(texts(MenuResources), 120, 122, 160)
  menu:addLabel("Opponents", 40, 144)
  local opponents = menu:addDropDown(texts(MenuOpponents), 120, 142, 160)
  menu:addFoot("Start game", function()
    local chosen = maps[list:getSelected() + 1]
    if chosen then
      StartMenuGame(chosen, MenuResources[resources:getSelected() + 1],
                    MenuOpponents[opponents:getSelected() + 1])
      menu:stop()
    end
  end, "Back")
  menu:run()
end
