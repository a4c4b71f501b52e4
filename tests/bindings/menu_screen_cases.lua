-- Menu screens run from a script with the gui set up (binding_helpers.lua
-- comes first). A value kept only in a weak table shows whether anything
-- else holds it.
local function collect()
  collectgarbage()
  collectgarbage()
end

-- run returns the code the logic callback gives stop; the listener, held
-- by nothing but the screen, survives the collector.
local menu = MenuScreen()
local frames, ids = 0, {}
menu:addLogicCallback(LuaActionListener(function(id)
  frames = frames + 1
  table.insert(ids, id)
  if frames == 3 then
    menu:stop(7)
  end
end))
collect()
same("run gives the stop code", menu:run(), 7)
same("stopped in the third frame", frames, 3)
same("the callback's event id", ids[1] .. "|" .. ids[3], "|")

-- stop and stopAll without a code: 0; stopped before run, a screen still
-- runs until stopped again.
for _, how in ipairs({"stop", "stopAll"}) do
  local m = CMenuScreen()
  m:addLogicCallback(LuaActionListener:new(function() m[how](m) end))
  same(how .. " without a code", m:run(true), 0)
end

-- A stacked screen the script no longer holds stays until it stops; then
-- its value goes with the collector.
local weak = setmetatable({}, {__mode = "v"})
do
  local stacked = MenuScreen()
  same("run(false) returns at once", stacked:run(false), 0)
  weak.stacked = stacked
end
collect()
same("a stacked screen is kept", weak.stacked ~= nil, true)
weak.stacked:stop()
collect()
same("a stopped screen is let go", weak.stacked, nil)

-- Two stacked screens: stopAll on the upper one takes both off the stack,
-- and neither is held any more.
do
  local lower, upper = MenuScreen(), MenuScreen()
  lower:run(false)
  upper:run(false)
  weak.lower, weak.upper = lower, upper
end
collect()
same("both stacked screens kept", weak.lower ~= nil and weak.upper ~= nil, true)
weak.upper:stopAll(3)
collect()
same("stopAll lets both go", tostring(weak.lower) .. tostring(weak.upper), "nilnil")

-- A screen run with its own loop is not held after it, nor is its logic
-- callback (which reaches the screen through the weak table only: a
-- function's upvalue would hold it).
do
  local m = MenuScreen()
  weak.looped = m
  m:addLogicCallback(LuaActionListener(function() weak.looped:stop(1) end))
  m:run()
end
collect()
same("a looped screen is let go", weak.looped, nil)

report()
