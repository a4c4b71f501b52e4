-- Functions for headless scenarios: menu scripts that play games without a
-- user, watch them through triggers and end the program with a status.
--
-- A scenario loads this file, defines SinglePlayerTriggers with the functions
-- below, starts a map, checks what it wants after the game, and calls
-- ScenarioEnd(). Each check prints one line, "ok <label>" or
-- "FAIL <label>: got <value>, wanted <value>"; the program ends with status 0
-- when every check passed and 1 otherwise.

ScenarioFailures = 0

-- Compares a value with the wanted one and prints the outcome.
function ScenarioCheck(label, got, want)
  if got == want then
    print("ok " .. label)
  else
    ScenarioFailures = ScenarioFailures + 1
    print("FAIL " .. label .. ": got " .. tostring(got) .. ", wanted " .. tostring(want))
  end
end

-- Adds a trigger whose action runs once, in the first frame it is tested at
-- or after game cycle n. Triggers are tested one a frame in turn, so with
-- several triggers the action may run a few cycles after n: read
-- GameCycle() inside the action when the exact cycle matters.
function AtCycle(n, action)
  AddTrigger(function() return GameCycle() >= n end, action)
end

-- Ends the game at cycle n with the result (1 victory, 2 defeat, 3 draw).
function EndGameAtCycle(n, result)
  AtCycle(n, function() StopGame(result) end)
end

-- Checks the number of units of a player (-1 any) and unit type ("any",
-- "units", "buildings" or a unit type) on the fields from {x1, y1} to
-- {x2, y2}.
function ScenarioCheckUnits(label, player, unittype, from, to, want)
  ScenarioCheck(label, GetNumUnitsAt(player, unittype, from, to), want)
end

-- Ends the program with the scenario's status.
function ScenarioEnd()
  if ScenarioFailures == 0 then
    print("scenario passed")
    Exit(0)
  end
  print("scenario failed: " .. ScenarioFailures .. " check(s)")
  Exit(1)
end
