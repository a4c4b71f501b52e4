"""Computer players end to end, headless, on the demo data. Two computer
players fight on the 32 x 32 duel map until one has no unit left: both
gather gold and wood, build, train and attack, and one wins in bounded
cycles. Their game is the same in every run: the per-cycle sync hash of two
runs agrees, a game saved part-way and loaded in a fresh process goes on
exactly as the unbroken one (the same hashes and the same later saves after
gunzip, apart from the date), and two runs save the same bytes. The tiny
and island maps run with a computer player to their end."""
import os
import re
import shutil
import tempfile
import unittest

from kvtest import DATA, EngineTestCase, engine_env, run_engine
import replaykit as rk
import test_saved_games as saved

# mode.txt says whether to play the duel from the start ("play") or to
# load the save of a cycle ("load N"); the game stops at the duel's end or
# at cycle LAST. One trigger condition is tested each frame and one cycle
# runs each frame, so both triggers' conditions watch: every cycle is seen
# once.
DUEL = r'''
SetVideoSyncSpeed(100000)
local last = LAST
local saves = {SAVES}
local loadFrom = tonumber(string.match(LoadBuffer("mode.txt"), "load (%d+)"))
local hashes = {}
local function Watch()
  local cycle = GameCycle()
  hashes[cycle] = GetSyncHash()
  for _, n in ipairs(saves) do
    if n == cycle then SaveGame("at" .. cycle .. ".sav") end
  end
end
function SinglePlayerTriggers()
  Load("maps/ai-duel-goal.lua")
  local add = AddTrigger
  AddTrigger = function(condition, action)
    return add(function() Watch() return condition() end, action)
  end
  AiDuelGoal()
  AddTrigger = add
  AddTrigger(function() Watch() return GameCycle() >= last end,
    function() StopGame(GameDraw) end)
end
if loadFrom then
  StartSavedGame("~save/at" .. loadFrom .. ".sav.gz")
else
  StartMap("maps/ai-duel.kvp")
end
local out = {}
for c = 0, GameCycle() do table.insert(out, tostring(hashes[c] or "-")) end
print("hashes " .. table.concat(out, ","))
print("end " .. GameCycle() .. " winner " .. tostring(AiDuelWinner))
for p = 0, 1 do
  print(string.format("player %d gold %d wood %d units %d buildings %d kills %d", p,
    GetPlayerData(p, "TotalResources", "gold"), GetPlayerData(p, "TotalResources", "wood"),
    GetPlayerData(p, "TotalUnits"), GetPlayerData(p, "TotalBuildings"),
    GetPlayerData(p, "TotalKills")))
end
Exit(0)
'''

# The duel ends well before this.
BOUND = 30000


class ComputerPlayers(EngineTestCase):
    def setUp(self):
        super().setUp()
        self.data_path = os.path.join(self.cwd, "data")
        shutil.copytree(DATA, self.data_path)

    def play(self, name, mode, last, saves=(), save_from=None):
        room = os.path.join(self.cwd, name)
        os.makedirs(os.path.join(room, "home", "kvdemo", "save"), exist_ok=True)
        if save_from:
            moment = mode.split()[1]
            shutil.copy(os.path.join(save_from, "home", "kvdemo", "save", "at%s.sav.gz" % moment),
                        os.path.join(room, "home", "kvdemo", "save"))
        menu = DUEL.replace("LAST", str(last)).replace("SAVES", ", ".join(map(str, saves)))
        with open(os.path.join(self.data_path, "scripts", "guichan.lua"), "w") as f:
            f.write(menu)
        with open(os.path.join(room, "mode.txt"), "w") as f:
            f.write(mode)
        result = run_engine(["-d", self.data_path], cwd=room, env=engine_env(HOME=room), timeout=280)
        self.assertEqual(0, result.returncode, result.stdout[-2000:] + result.stderr[-2000:])
        lines = result.stdout.splitlines()
        hashes = [l for l in lines if l.startswith("hashes ")][0][7:].split(",")
        return room, hashes, lines

    def save_text(self, room, cycle, display=True):
        """A saved game's text without its date; without what only the
        local display keeps when display is false: the map fields'
        remembered tiles and the local missiles (damage numbers)."""
        text = saved.without_date(saved.saved_text(
            os.path.join(room, "home", "kvdemo", "save", "at%d.sav.gz" % cycle)))
        if display:
            return text
        text = re.sub(r"(\n|,) +\{ *(\d+), *\d+,", r"\1 {\2, -,", text)
        return re.sub(r'^Missile\("type", "[^"]*", "local",.*?\)\n', "", text, flags=re.S | re.M)

    def test_two_computer_players_gather_build_train_attack_and_one_wins(self):
        _, hashes, lines = self.play("duel", "play", BOUND)
        end = [l for l in lines if l.startswith("end ")][0]
        cycle, winner = re.match(r"end (\d+) winner (\S+)", end).groups()
        self.assertIn(winner, ("0", "1"), "\n".join(lines[-4:]))
        self.assertLess(int(cycle), BOUND)
        for p in (0, 1):
            stats = [l for l in lines if l.startswith("player %d " % p)][0]
            gold, wood, units, buildings, kills = map(int, re.findall(r"\d+", stats)[1:])
            self.assertGreater(gold, 0, stats)
            self.assertGreater(wood, 0, stats)
            self.assertGreater(buildings, 0, stats)  # the barracks at least
            self.assertGreater(units, 2, stats)      # workers and fighters trained
            self.assertGreater(kills, 0, stats)      # both attacked
        self.assertNotIn("-", hashes[1:])

    def test_the_game_is_the_same_in_every_run_and_after_a_save(self):
        last = 6000
        first, hashes, _ = self.play("first", "play", last, [2000, 4000, 5000])
        second, again, _ = self.play("second", "play", last, [2000])
        self.assertEqual(hashes, again)
        self.assertEqual(self.save_text(first, 2000), self.save_text(second, 2000))
        self.assertIn("DefineAiPlayer(1,", self.save_text(first, 2000))

        loaded, after, lines = self.play("loaded", "load 2000", last, [4000, 5000], first)
        self.assertEqual(len(hashes), len(after), "\n".join(lines[-5:]))
        for c in range(2001, last + 1):
            self.assertEqual(hashes[c], after[c], "cycle %d" % c)
        # A game without a person has no local player, and a loaded one
        # takes player 0 as its local player: what only the local display
        # keeps (remembered tiles, damage numbers) is left out.
        for c in (4000, 5000):
            self.assertEqual(self.save_text(first, c, False), self.save_text(loaded, c, False),
                             "save of %d" % c)


class MissingAiTypes(EngineTestCase):
    """A computer player whose AI type is missing ends the program with a
    failing status and says whose type it is."""

    def test_a_computer_player_without_its_ai_type_is_reported(self):
        cases = [("", "No AI type for player 1 (race `', AI `ai-passive'): none is defined"),
                 ('DefineAi("ai-other", "*", "ai-other", function() end)\n',
                  "No AI type for player 1 (race `', AI `ai-passive')\n")]
        for script, message in cases:
            path = os.path.join(self.cwd, "data")
            shutil.rmtree(path, ignore_errors=True)
            shutil.copytree(DATA, path)
            with open(os.path.join(path, "scripts", "ai", "demo.lua"), "w") as f:
                f.write(script)
            with open(os.path.join(path, "scripts", "guichan.lua"), "w") as f:
                f.write('StartMap("maps/demo.kvp")\nprint("went on")\n')
            result = run_engine(["-d", path], cwd=self.cwd)
            self.assertNotEqual(0, result.returncode, result.stderr)
            self.assertIn(message, result.stderr)
            self.assertNotIn("went on", result.stdout)


# The driver's menu: the duel (or its copy with a person as player 0) until
# cycle LAST, or a replay of a recorded log.
DRIVEN = r'''
SetVideoSyncSpeed(100000)
function SinglePlayerTriggers()
  AddTrigger(function() return GameCycle() >= LAST end, function() StopGame(GameDraw) end)
end
START
Exit(0)
'''
# The person's orders in the duel with a person: a worker walks, the hall
# trains a worker, the other worker mines.
PERSON_PLAN = """
5 move unit=1 x=12 y=12
20 train unit=0 value=unit-worker
40 resource unit=2 dest=3
"""


class DrivenDuel(unittest.TestCase):
    """The duel under the test driver: its per-cycle traces (sync hash,
    seed and a digest of every unit and player) of two runs, of a run with
    another seed of the units' facing, and of a replay of a game with a
    person's orders."""

    def setUp(self):
        self.cwd = tempfile.mkdtemp(prefix="kestrovan-ai-driver-")

    def tearDown(self):
        shutil.rmtree(self.cwd, ignore_errors=True)

    def drive(self, name, start, last, *args):
        room = os.path.join(self.cwd, name)
        os.makedirs(room, exist_ok=True)
        data = rk.copy_demo(room, DRIVEN.replace("LAST", str(last)).replace("START", start))
        # The same duel with player 0 played by a person.
        with open(os.path.join(data, "maps", "ai-duel.kvp")) as f:
            kvp = f.read()
        with open(os.path.join(data, "maps", "person-duel.kvp"), "w") as f:
            f.write(kvp.replace('DefinePlayerTypes("computer", "computer")',
                                'DefinePlayerTypes("person", "computer")'))
        result = rk.run_driver(room, ["-d", "data", "--trace", "run.trace"] + list(args), timeout=280)
        self.assertEqual(0, result.returncode, result.stderr[-2000:])
        self.assertNotIn("plan line", result.stderr)
        return room, rk.read(os.path.join(room, "run.trace")).splitlines()

    def test_runs_and_seeds_of_the_facing_play_the_same_duel(self):
        start = 'StartMap("maps/ai-duel.kvp")'
        _, first = self.drive("first", start, 3000, "--srand", "7")
        _, second = self.drive("second", start, 3000, "--srand", "7")
        _, other = self.drive("other", start, 3000, "--srand", "8")
        self.assertEqual(3000, len(first))
        self.assertEqual(first, second)
        self.assertEqual(first, other)
        # The computer players change the game: the digest is not one value.
        self.assertGreater(len({line.split()[3] for line in first}), 100)

    def test_a_replay_of_a_game_with_a_person_plays_the_computer_alike(self):
        room = os.path.join(self.cwd, "record")
        os.makedirs(room)
        with open(os.path.join(room, "plan.txt"), "w") as f:
            f.write(PERSON_PLAN)
        _, recorded = self.drive("record", 'StartMap("maps/person-duel.kvp")', 1500,
                                 "--plan", "plan.txt", "--srand", "3")
        # The plan's three orders, after the map's declarations of war.
        log = rk.read(rk.log_path(room))
        actions = [dict(rk.parse_log_line(l))["Action"] for l in rk.log_lines(log)]
        self.assertEqual(["diplomacy", "diplomacy", "move", "train", "resource"], actions)
        replay = os.path.join(self.cwd, "replay")
        os.makedirs(replay)
        shutil.copy(rk.log_path(room), os.path.join(replay, "rec.log"))
        _, replayed = self.drive("replay", 'StartReplay("../rec.log")', 1500, "--srand", "3")
        self.assertGreater(len(replayed), 1400)
        for a, b in zip(recorded, replayed):
            self.assertEqual(a, b)


SMALL = r'''
SetVideoSyncSpeed(100000)
function SinglePlayerTriggers()
  AddTrigger(function() return GameCycle() >= 1200 end, function() StopGame(GameDraw) end)
end
StartMap("maps/MAP.kvp")
print("ran to " .. GameCycle() .. " with " .. GetPlayerData(0, "TotalNumUnits") .. " units")
Exit(0)
'''


class SmallMaps(EngineTestCase):
    def test_the_tiny_and_island_maps_play_with_computer_players(self):
        for name in ("tiny", "island"):
            result = self.run_demo_menu(SMALL.replace("MAP", name))
            self.assertEqual(0, result.returncode, name + result.stdout[-1000:] + result.stderr[-2000:])
            self.assertIn("ran to 1200 with ", result.stdout, name)


if __name__ == "__main__":
    unittest.main()
