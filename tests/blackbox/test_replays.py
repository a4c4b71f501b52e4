"""Command logs and replays end to end, headless.

The test driver plays the orders scenario with a plan of every command kind
for both players while the menu script changes diplomacy and shared vision;
the command log it writes is replayed by the driver's StartReplay, and the
per-cycle traces and the saved games of both must match. Hand-written and
hostile logs are played by the engine itself: their entries run in their
cycles, a bad entry is skipped with one message, and a bad file starts
nothing and leaves the game settings as they were."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

import hostile_logs
import replaykit as rk
from kvtest import EngineTestCase, engine_env, run_engine

# The order of a Log line's keys.
LOG_KEYS = ["GameCycle", "UnitNumber", "UnitIdent", "Action", "Flush", "PosX", "PosY",
            "DestUnitNumber", "Value", "Num", "SyncRandSeed"]
SAVE_CYCLE = 100


def trace_rows(path):
    return [line.split() for line in rk.read(path).splitlines()]


class Recorded:
    """The orders scenario recorded once by the driver, and replayed."""
    dir = None

    @classmethod
    def make(cls):
        if cls.dir:
            return cls
        d = tempfile.mkdtemp(prefix="kestrovan-replay-")
        with open(os.path.join(d, "plan.txt"), "w") as f:
            f.write(rk.EVERY_KIND_PLAN + "%d save rec.sav\n" % SAVE_CYCLE)
        # Player 3's name is empty: its header line has no Name.
        rk.copy_demo(d, rk.menu('StartMap("%s")' % rk.ORDERS_MAP, relations=True,
                                extra='SetPlayerData(3, "Name", "")'))
        cls.record = rk.run_driver(d, ["-d", "data", "--plan", "plan.txt", "--trace",
                                       "rec.trace", "--srand", "7"])
        shutil.copy(rk.log_path(d), os.path.join(d, "rec.log"))
        with open(os.path.join(d, "replay-plan.txt"), "w") as f:
            f.write("%d save rep.sav\n" % SAVE_CYCLE)
        # An empty name is not given back by the replay: the menu does that.
        rk.copy_demo(d, rk.menu('StartReplay("../rec.log")', extra='SetPlayerData(3, "Name", "")'))
        cls.replay = rk.run_driver(d, ["-d", "data", "--plan", "replay-plan.txt", "--trace",
                                       "rep.trace", "--srand", "7"])
        cls.log = rk.read(os.path.join(d, "rec.log"))
        cls.dir = d
        return cls

    @classmethod
    def clean(cls):
        if cls.dir:
            shutil.rmtree(cls.dir, ignore_errors=True)
            cls.dir = None


def tearDownModule():
    Recorded.clean()


class RecordAndReplay(unittest.TestCase):
    def setUp(self):
        self.r = Recorded.make()

    def test_every_kind_for_two_players_is_logged_once(self):
        self.assertEqual(0, self.r.record.returncode, self.r.record.stderr)
        self.assertNotIn("plan line", self.r.record.stderr)
        lines = rk.log_lines(self.r.log)
        self.assertEqual(rk.PLAN_COMMANDS + 2, len(lines))
        actions = {dict(rk.parse_log_line(l))["Action"] for l in lines}
        self.assertEqual(26, len(actions), sorted(actions))
        players = {dict(rk.parse_log_line(l)).get("UnitNumber", -1) >= 10 for l in lines}
        self.assertEqual({True, False}, players)

    def test_the_replay_plays_as_recorded(self):
        self.assertEqual(0, self.r.replay.returncode, self.r.replay.stderr)
        self.assertNotIn("out of sync", self.r.replay.stdout)
        self.assertIn("End of replay", self.r.replay.stdout)
        recorded = trace_rows(os.path.join(self.r.dir, "rec.trace"))
        replayed = trace_rows(os.path.join(self.r.dir, "rep.trace"))
        self.assertGreater(len(replayed), 140)
        for a, b in zip(recorded, replayed):
            self.assertEqual(a, b)
        # The game changes under the orders: the digest is not one value.
        self.assertGreater(len({row[3] for row in recorded}), 50)

    def test_saves_at_the_same_cycle_hold_the_same_units_and_players(self):
        save = os.path.join(self.r.dir, "home", "kvdemo", "save")
        recorded = rk.saved_sections(os.path.join(save, "rec.sav.gz"))
        replayed = rk.saved_sections(os.path.join(save, "rep.sav.gz"))
        for section in ("units", "players"):
            self.assertEqual(recorded[section], replayed[section], section)

    def test_log_lines_keep_their_field_order(self):
        for line in rk.log_lines(self.r.log):
            keys = [k for k, _ in rk.parse_log_line(line)]
            self.assertEqual(keys, [k for k in LOG_KEYS if k in keys], line)
            self.assertEqual(["GameCycle", "Action", "Flush", "SyncRandSeed"],
                             [k for k in keys if k in ("GameCycle", "Action", "Flush",
                                                        "SyncRandSeed")])
            self.assertTrue(line.endswith(" } )"), line)

    def test_golden_lines(self):
        lines = [re.sub(r"SyncRandSeed = -?\d+", "SyncRandSeed = S", l)
                 for l in rk.log_lines(self.r.log)]
        golden = [
            'Log( { GameCycle = 48, UnitNumber = 4, UnitIdent = "unit-fighter", Action = "stop", '
            'Flush = 1, SyncRandSeed = S } )',
            'Log( { GameCycle = 20, UnitNumber = 12, UnitIdent = "unit-worker", '
            'Action = "auto-repair", Flush = 1, PosX = 1, PosY = -1, Num = 0, SyncRandSeed = S } )',
            'Log( { GameCycle = 8, UnitNumber = 10, UnitIdent = "unit-hall", '
            'Action = "cancel-train", Flush = 1, Num = 0, SyncRandSeed = S } )',
            'Log( { GameCycle = 8, UnitNumber = 0, UnitIdent = "unit-hall", '
            'Action = "cancel-train", Flush = 1, Value = "unit-worker", SyncRandSeed = S } )',
            'Log( { GameCycle = 36, Action = "diplomacy", Flush = 0, PosX = 0, PosY = 1, '
            'Value = "crazy", SyncRandSeed = S } )',
            'Log( { GameCycle = 36, Action = "shared-vision", Flush = 0, PosX = 1, PosY = 0, '
            'Value = "0", SyncRandSeed = S } )',
            'Log( { GameCycle = 44, UnitNumber = 7, UnitIdent = "unit-mage", '
            'Action = "spell-cast", Flush = 1, PosX = 13, PosY = 12, DestUnitNumber = 14, '
            'Num = 0, SyncRandSeed = S } )',
        ]
        for line in golden:
            self.assertIn(line, lines)
        self.assertIn("\n\t{ Race = -1, Team = -1, Type = -1 },\n", self.r.log)
        self.assertIn('\n\t{ Name = "Person", Race = -1, Team = -1, Type = -1 },\n', self.r.log)


class DigestCatchesFaults(unittest.TestCase):
    def test_one_hit_point_changes_the_digest_from_its_cycle_not_the_sync_hash(self):
        d = tempfile.mkdtemp(prefix="kestrovan-digest-")
        self.addCleanup(shutil.rmtree, d, True)
        traces = []
        for n, extra in enumerate(["", 'AddTrigger(function() return GameCycle() >= 50 end, '
                                       'function() SetUnitVariable(11, "HitPoints", '
                                       'GetUnitVariable(11, "HitPoints") - 1) end)']):
            with open(os.path.join(d, "plan.txt"), "w") as f:
                f.write(rk.EVERY_KIND_PLAN)
            rk.copy_demo(d, rk.menu('StartMap("%s")' % rk.ORDERS_MAP, last=90, extra=extra))
            result = rk.run_driver(d, ["-d", "data", "--plan", "plan.txt", "--trace",
                                       "t%d" % n, "--srand", "3"])
            self.assertEqual(0, result.returncode, result.stderr)
            traces.append(trace_rows(os.path.join(d, "t%d" % n)))
        clean, changed = traces
        self.assertGreater(min(len(clean), len(changed)), 80)
        for a, b in zip(clean, changed):
            cycle = int(a[0])
            self.assertEqual(a[:3], b[:3])
            if cycle < 50:
                self.assertEqual(a[3], b[3], cycle)
            else:
                self.assertNotEqual(a[3], b[3], cycle)


# The product plays a hand-written log on the orders map; the hook records
# each text it gets with the cycle.
PLAY = """
SetVideoSyncSpeed(10000)
Seen = {}
function HandleCheats(text)
  table.insert(Seen, GameCycle() .. ":" .. text)
  return true
end
function SinglePlayerTriggers()
  Started = true
  print("this player " .. GetThisPlayer())
  print("units " .. #GetUnits(0) .. " " .. #GetUnits(1))
  KillUnit("unit-wagon", 0)
  AddTrigger(function() return GameCycle() >= 120 end, function() StopGame(1) end)
end
GameSettings.Resources = 77
GameSettings.NumUnits = 5
GameSettings.Presets[3].Type = 4
StartReplay("~logs/hand.log")
print("started " .. tostring(Started == true))
print("settings " .. GameSettings.Resources .. " " .. GameSettings.NumUnits .. " "
      .. GameSettings.Presets[3].Type .. " " .. GameSettings.NetGameType)
for _, s in ipairs(Seen) do
  print("seen " .. s)
  print("hex " .. s:gsub(".", function(c) return string.format("%02x", c:byte()) end))
end
Exit(0)
"""


class HandWrittenLogs(EngineTestCase):
    seeds = None

    def setUp(self):
        super().setUp()
        rk.copy_demo(self.cwd, PLAY)
        if HandWrittenLogs.seeds is None:
            # The seed at the start of cycle n is the one after cycle n - 1,
            # in a game of the same map and triggers without commands.
            rk.copy_demo(self.cwd, PLAY.replace('StartReplay("~logs/hand.log")',
                                                'StartMap("%s")' % rk.ORDERS_MAP))
            result = rk.run_driver(self.cwd, ["-d", "data", "--trace", "seeds"])
            self.assertEqual(0, result.returncode, result.stderr)
            HandWrittenLogs.seeds = {int(r[0]) + 1: int(r[2])
                                     for r in trace_rows(os.path.join(self.cwd, "seeds"))}
            rk.copy_demo(self.cwd, PLAY)

    def play(self, text, *args):
        logs = os.path.join(self.cwd, "home", "kvdemo", "logs")
        os.makedirs(logs, exist_ok=True)
        with open(os.path.join(logs, "hand.log"), "w") as f:
            f.write(hostile_logs.materialize(text, self.seeds))
        return run_engine(["-d", "data"] + list(args), cwd=self.cwd)

    def seen(self, result):
        return [l[5:] for l in result.stdout.splitlines() if l.startswith("seen ")]

    def test_entries_run_in_their_cycles_in_file_order(self):
        log = "HEADER" + "".join(hostile_logs.entry(c, 'Action = "input", Flush = 1, '
                                                      'Value = "%s"' % t)
                                 for c, t in [(40, "a"), (40, "b"), (41, "c")])
        result = self.play(log)
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(["40:a", "40:b", "41:c"], self.seen(result))
        self.assertNotIn("out of sync", result.stdout)

    def test_an_empty_log_ends_at_once_and_leaves_the_person_in_control(self):
        result = self.play("HEADER")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn("started true", result.stdout)
        self.assertIn("End of replay", result.stdout)
        self.assertEqual(1, result.stdout.count("End of replay"))

    def test_a_changed_seed_stops_the_replay_before_its_entry(self):
        log = "HEADER" + "".join(hostile_logs.entry(c, 'Action = "input", Flush = 1, '
                                                      'Value = "%s"' % t)
                                 for c, t in [(40, "a"), (40, "b"), (41, "c")])
        log = log.replace("SEED41", str(self.seeds[41] ^ 1))
        result = self.play(log)
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(["40:a", "40:b"], self.seen(result))
        out = result.stdout
        self.assertIn("Replay got out of sync !", out)
        self.assertLess(out.index("Replay got out of sync !"), out.index("End of replay"))

    def test_a_map_path_that_does_not_fit_ends_the_program(self):
        result = self.play(rk.header(map_path="m" * 1020 + ".kvp"))
        self.assertEqual(1, result.returncode)
        self.assertIn("Replay map path is too long", result.stderr)
        self.assertNotIn("started", result.stdout)

    def test_a_slot_left_empty_plays_without_its_units(self):
        # The orders map gives slot 0 to a person and slot 1 to a computer,
        # nine units each; a header may leave either slot empty, as a live
        # game's settings may (a closed slot), and the engine's own log of
        # such a game plays back alike.
        for slot, units in [(0, "units 0 9"), (1, "units 9 0")]:
            with self.subTest(slot=slot):
                result = self.play(rk.header(types={slot: 3}))
                self.assertEqual(0, result.returncode, result.stderr)
                self.assertIn("started true", result.stdout)
                self.assertIn(units, result.stdout)
                self.assertIn("player %d takes no part" % slot, result.stdout)
                self.assertIn("End of replay", result.stdout)
        rk.copy_demo(self.cwd, PLAY.replace(
            'StartReplay("~logs/hand.log")',
            'GameSettings.Presets[1].Type = 3\nStartMap("%s")' % rk.ORDERS_MAP))
        with open(os.path.join(self.cwd, "plan.txt"), "w") as f:
            f.write("5 move unit=4 x=8 y=8\n")
        result = rk.run_driver(self.cwd, ["-d", "data", "--plan", "plan.txt"])
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn("units 9 0", result.stdout)
        log = rk.read(rk.log_path(self.cwd))
        self.assertIn("Type = 3 }", log)
        self.assertIn('Action = "move"', log)
        rk.copy_demo(self.cwd, PLAY)
        result = self.play(log)
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn("units 9 0", result.stdout)
        self.assertIn("End of replay", result.stdout)
        self.assertNotIn("out of sync", result.stdout)

    def test_every_input_text_goes_to_the_hook_and_none_runs(self):
        log = "HEADER" + "".join(hostile_logs.entry(5, 'Action = "input", Flush = 1, '
                                                     'Value = "%s"' % t) for t in ["x", "-Exit(3)"])
        result = self.play(log)
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(["5:x", "5:-Exit(3)"], self.seen(result))

    def test_a_network_games_log_plays_with_its_local_player(self):
        log = rk.header(game_type=2, local=1) + hostile_logs.entry(
            5, 'Action = "input", Flush = 1, Value = "x"')
        result = self.play(log)
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn("this player 1", result.stdout)
        self.assertEqual(["5:x"], self.seen(result))
        self.assertIn("settings -1 -1 -1 2", result.stdout)

    def test_hostile_logs(self):
        sentinel = os.path.join(self.cwd, "home", "kvdemo", "save", "sentinel.gz")
        for name, kind, text in hostile_logs.ROWS:
            with self.subTest(name):
                result = self.play(text)
                self.assertEqual(0, result.returncode, result.stderr)
                self.assertFalse(os.path.exists(sentinel))
                if kind == "header":
                    self.assertIn("started false", result.stdout)
                    self.assertIn("settings 77 5 4 1", result.stdout)
                    self.assertIn("Can't play the replay", result.stderr)
                    continue
                self.assertIn("started true", result.stdout)
                self.assertIn("End of replay", result.stdout)
                self.assertNotIn("out of sync", result.stdout)
                if kind == "entry":
                    self.assertEqual(1, result.stderr.count("skipped"), result.stderr)
                else:
                    self.assertEqual(["1:" + t for t in hostile_logs.TEXTS],
                                     self.seen_texts(result))

    def seen_texts(self, result):
        return [bytes.fromhex(l[4:]).decode() for l in result.stdout.splitlines()
                if l.startswith("hex ")]


if __name__ == "__main__":
    unittest.main()
