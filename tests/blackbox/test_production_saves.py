"""Production in saved games, end to end. A game on the demo map is saved,
then made into a game of production by editing the file (no script word
gives these orders): player 0's worker builds a barracks from outside,
player 0's hall trains a worker and player 1's hall researches sharp
swords. That game is played on from the file and saved while all three are
under way; the save loaded in a fresh process must go on exactly as the
first: the same saves later on (after gunzip, apart from the date) and the
same sync hash in every cycle; and the work must end as it should."""
import gzip
import os
import re
import shutil
import unittest

import test_saved_games as saved

# One menu script for every run, so that every run has the same triggers.
# mode.txt says what to do: "first" plays the demo map and saves it at cycle
# 20; "load FILE" plays a saved game on to cycle LAST, saving at the cycles
# listed. Every cycle's sync hash is printed.
MENU = r'''
Load("scripts/menus/demo.lua")
SetVideoSyncSpeed(10000)
local loadFrom = string.match(LoadBuffer("mode.txt"), "load (%S+)")
local wanted, hashes = {}, {}
for _, c in ipairs(loadFrom and {SAVES} or {20}) do wanted[c] = true end
local stopAt = loadFrom and LAST or 20
function SinglePlayerTriggers()
  AddTrigger(function()
      local cycle = GameCycle()
      hashes[cycle] = GetSyncHash()
      if wanted[cycle] then SaveGame("at" .. cycle .. ".sav") end
      return cycle >= stopAt
    end,
    function() StopGame(GameVictory) end)
end
if loadFrom then
  StartSavedGame("~save/" .. loadFrom)
else
  StartMap(DemoMap)
end
local out = {}
for c = 0, LAST do table.insert(out, tostring(hashes[c] or "-")) end
print("hashes " .. table.concat(out, ","))
Exit(0)
'''
SAVES = [30, 31, 60, 150, 400]
LAST = 400


def unit_block(text, slot):
    match = re.search(r"\nUnit\(%d, .*?\)\n" % slot, text, re.S)
    assert match, "no unit %d" % slot
    return match


def edit_unit(text, slot, orders, data, sub_action, extra=None):
    """The unit's orders, order data and sub-action replaced."""
    match = unit_block(text, slot)
    block = match.group(0)
    block = re.sub(r'"orders", \{.*?\},\n  "saved-order"', '"orders", {\n %s,},\n  "saved-order"' % orders,
                   block, count=1, flags=re.S)
    block = re.sub(r'"sub-action", \d+,', '"sub-action", %d,' % sub_action, block, count=1)
    block = re.sub(r'"data-move", \{[^)]*\}\)\n$', data + ")\n", block, count=1)
    if extra:
        block = extra(block)
    return text[:match.start()] + block + text[match.end():]


def make_production(text):
    """The demo game of cycle 20 turned into a game of production."""
    # Units 0-3 are player 0's hall, two workers and fighter; 4-6 player 1's
    # hall, worker and fighter; 7 the gold mine. Unit 8 is a new barracks of
    # player 0, under construction at (6, 4): a copy of player 0's hall.
    hall = unit_block(text, 0).group(0)
    barracks = hall.replace("Unit(0, ", "Unit(8, ").replace('"unit-hall"', '"unit-barracks"')
    # Not the hall's place in the player's unit table: the barracks comes last.
    barracks = re.sub(r' "player-slot", \d+,', '', barracks)
    barracks = re.sub(r'"tile", \{2, 2\}, "refs", 1,', '"tile", {6, 4}, "refs", 2,', barracks)
    barracks = barracks.replace('"current-sight-range", 4,', '"current-sight-range", 0, "constructed",')
    barracks = re.sub(r'"HitPoints", \{Value = \d+, Max = \d+,', '"HitPoints", {Value = 700, Max = 800,',
                      barracks)
    units = text.index("\nUnit(0, ")
    text = text[:units] + barracks + text[units:]
    text = text.replace("SlotUsage(8)", "SlotUsage(9)")
    text = edit_unit(text, 8,
                     '{"action-built", "range", 0, "width", 0, "height", 0, "min-range", 0,'
                     ' "tile", {-1, -1},}',
                     '"data-built", {"progress", 114000, "frame", 0,}', 0)
    # The worker at (4, 3) works on it from outside.
    text = edit_unit(text, 1,
                     '{"action-build", "range", 1, "width", 2, "height", 2, "min-range", 1,'
                     ' "goal", "U0008", "tile", {-1, -1}, "type", "unit-barracks",}',
                     '"data-move", {}', 40)
    # Player 0's hall trains a worker, 20 of its 45 cycles done.
    text = edit_unit(text, 0,
                     '{"action-train", "range", 0, "width", 0, "height", 0, "min-range", 0,'
                     ' "tile", {-1, -1}, "type", "unit-worker",}',
                     '"data-train", {"ticks", 20, }', 1)
    # Player 1's hall researches sharp swords, 180 of 200 cycles done.
    text = edit_unit(text, 4,
                     '{"action-research", "range", 0, "width", 0, "height", 0, "min-range", 0,'
                     ' "tile", {-1, -1}, "upgrade", "upgrade-sharp-swords",}',
                     '"data-research", {"ident", "upgrade-sharp-swords",}', 1)
    second = text.index('"timers", {0,', text.index("\nPlayer(1,"))
    return text[:second] + '"timers", {180,' + text[second + len('"timers", {0,'):]


class PlayedSaves(saved.SavedGameCase):
    """Plays MENU with the cycles to save at and the last one."""
    saves, last = SAVES, LAST

    def save(self, room, name):
        return os.path.join(self.save_dir(room), name)

    def play(self, room, mode):
        menu = MENU.replace("SAVES", ", ".join(map(str, self.saves))).replace("LAST", str(self.last))
        result = self.run_menu(room, menu, mode)
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        return re.search(r"^hashes (.*)$", result.stdout, re.M).group(1).split(",")


class ProductionSaves(PlayedSaves):

    def test_a_game_saved_during_production_goes_on_as_before(self):
        first = self.room("first")
        self.play(first, "first")
        text = make_production(saved.saved_text(self.save(first, "at20.sav.gz")))
        with gzip.open(self.save(first, "production.sav.gz"), "wt") as f:
            f.write(text)

        hashes = self.play(first, "load production.sav.gz")
        self.assertNotIn("-", hashes[22:])
        during = saved.saved_text(self.save(first, "at30.sav.gz"))
        for action in ("action-built", "action-build", "action-train", "action-research"):
            self.assertTrue('"%s"' % action in during, action)
        # The barracks shows its own picture from 60 %: the second step.
        self.assertTrue('"data-built", {"progress", 115000, "frame", 1,}' in during)

        second = self.room("second")
        shutil.copy(self.save(first, "at30.sav.gz"), self.save(second, "at30.sav.gz"))
        again = self.play(second, "load at30.sav.gz")
        for cycle in SAVES[1:]:
            name = "at%d.sav.gz" % cycle
            original, loaded = (saved.without_date(saved.saved_text(self.save(room, name)))
                                for room in (first, second))
            self.assertTrue(original == loaded, "the save of cycle %d" % cycle)
        for cycle in range(31, LAST + 1):
            self.assertEqual(hashes[cycle], again[cycle], "cycle %d" % cycle)

        # The work ended: the barracks stands, a third worker was trained
        # and player 1 has sharp swords, so its fighters strike harder.
        end = saved.saved_text(self.save(first, "at400.sav.gz"))
        for action in ("action-built", "action-build", "action-train", "action-research"):
            self.assertFalse('"%s"' % action in end, action)
        # The trained worker took the first slot never used before.
        self.assertIn('\nUnit(9, "type", "unit-worker", "player", 0,', end)
        self.assertIn('DefineAllow("upgrade-sharp-swords", "AR', end)
        self.assertRegex(end, r'DefineUnitStats\("unit-fighter", 1,[^)]*"BasicDamage", \{Value = 8,')
        self.assertRegex(end, r'DefineUnitStats\("unit-fighter", 0,[^)]*"BasicDamage", \{Value = 6,')


if __name__ == "__main__":
    unittest.main()
