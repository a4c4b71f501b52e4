-- The demo game's computer player: it gathers gold and wood, trains
-- workers, builds a barracks, trains fighters and sends them to attack in
-- waves. The engine calls the script once a second; each step returns true
-- while what it waits for has not happened, and the script asks again a
-- second later. Needs the command buttons of scripts/buttons.lua.
--
-- It decides from the game alone, so that every host and every replay
-- plays alike: no math.random, and its state is a global table with text
-- keys, which saved games keep.

-- Who trains, builds, researches and repairs what comes from the buttons.
DefineAiHelper()

-- A computer player that gives no orders of its own: its managers still
-- send idle workers to gather and repair, and its units fight back.
DefineAi("ai-passive", "*", "ai-passive", function() end)

-- The step each computer player is at, by "p" and its number.
DemoAiStep = {}

local steps = {
  function() return AiSleep(AiGetSleepCycles()) end,
  function() AiSetCollect({0, 50, 50, 0, 0, 0, 0}) return false end,
  function() return AiSet("unit-worker", 4) end,
  function() return AiWait("unit-worker") end,
  function() return AiSet("unit-barracks", 1) end,
  function() return AiWait("unit-barracks") end,
  function() return AiForce(1, {"unit-fighter", 1}) end,
  function() return AiForce(0, {"unit-fighter", 3}) end,
  function() return AiWaitForce(0) end,
  function() return AiAttackWithForce(0) end,
  -- Every next wave is one fighter stronger, up to six.
  function() return AiSleep(150) end,
  function()
    local key = "wave" .. AiPlayer()
    DemoAiStep[key] = math.min((DemoAiStep[key] or 3) + 1, 6)
    return AiForce(0, {"unit-fighter", DemoAiStep[key]})
  end,
  function() return AiWaitForce(0) end,
  function() return AiAttackWithForce(0) end,
}
local again = 11

DefineAi("ai-demo", "*", "ai-demo", function()
  local key = "p" .. AiPlayer()
  -- Every game starts from the first step.
  if GameCycle() == 0 then
    DemoAiStep[key] = nil
    DemoAiStep["wave" .. AiPlayer()] = nil
  end
  local at = DemoAiStep[key] or 1
  while at <= #steps and not steps[at]() do
    at = at + 1
  end
  if at > #steps then
    at = again
  end
  DemoAiStep[key] = at
end)
