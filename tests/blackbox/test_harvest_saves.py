"""A headless economy in saved games, end to end. A game on the demo map is
saved, then made into a game of harvesting by editing the file (no script
word gives these orders): player 0's first worker gathers gold at the mine,
its second cuts wood in the forest to the north-west of the hall, and the
harvest speeds are raised. That game is played on, saved while the workers
walk, gather and deliver; a save loaded in a fresh process must go on
exactly as the first: the same saves later on (after gunzip, apart from the
date) and the same sync hash in every cycle. The player's stock must rise
by whole loads at the incomes."""
import gzip
import os
import re
import shutil
import unittest

import test_production_saves as production
import test_saved_games as saved

SAVES = [40, 41, 90, 160, 250, 400, 600]
LAST = 600


def stock(text, player, name):
    """The player's stock of the named resource in a saved game."""
    block = re.search(r"\nPlayer\(%d,\n.*?\"resources\", \{(.*?)\}" % player, text, re.S)
    return int(dict(re.findall(r'"(\w+)", (-?\d+)', block.group(1)))[name])


def make_harvest(text):
    """The demo game of cycle 20 turned into a game of harvesting."""
    # Units 0-3 are player 0's hall, two workers and fighter; 7 the gold
    # mine at (6, 0). The first worker mines gold (the mine gains the
    # order's reference), the second cuts the trees at (3, 0).
    text = production.edit_unit(
        text, 1,
        '{"action-resource", "range", 1, "width", 0, "height", 0, "min-range", 0,'
        ' "goal", "U0007", "tile", {-1, -1}, "mine", 0,}',
        '"data-res-worker", {"time-to-harvest", 0,}', 0)
    mine = production.unit_block(text, 7)
    block = re.sub(r'"tile", \{6, 0\}, "refs", 1,', '"tile", {6, 0}, "refs", 2,', mine.group(0))
    text = text[:mine.start()] + block + text[mine.end():]
    text = production.edit_unit(
        text, 2,
        '{"action-resource", "range", 1, "width", 0, "height", 0, "min-range", 0,'
        ' "tile", {3, 0}, "mine", 0,}',
        '"data-res-worker", {"time-to-harvest", 0,}', 0)
    # Gold comes in portions every 150 / 5 cycles, wood every 24 / 8; a
    # delivery rests 150 / 5 cycles.
    text = text.replace('SetSpeedResourcesHarvest("gold", 1)', 'SetSpeedResourcesHarvest("gold", 5)')
    text = text.replace('SetSpeedResourcesReturn("gold", 1)', 'SetSpeedResourcesReturn("gold", 5)')
    text = text.replace('SetSpeedResourcesHarvest("wood", 1)', 'SetSpeedResourcesHarvest("wood", 8)')
    text = text.replace('SetSpeedResourcesReturn("wood", 1)', 'SetSpeedResourcesReturn("wood", 5)')
    return text


class HarvestSaves(production.PlayedSaves):
    saves, last = SAVES, LAST

    def test_a_game_saved_mid_harvest_goes_on_as_before(self):
        first = self.room("first")
        self.play(first, "first")
        start = saved.saved_text(self.save(first, "at20.sav.gz"))
        text = make_harvest(start)
        with gzip.open(self.save(first, "harvest.sav.gz"), "wt") as f:
            f.write(text)
        hashes = self.play(first, "load harvest.sav.gz")
        self.assertNotIn("-", hashes[22:])

        # Saved on the way (the path), while gathering and at the depot.
        texts = {c: saved.saved_text(self.save(first, "at%d.sav.gz" % c)) for c in SAVES}
        kinds = "".join(texts[c] for c in SAVES)
        for seen in ('"action-resource"', '"data-res-worker"', '"sub-action", 70,',
                     '"sub-action", 60,', '"sub-action", 120,', '"data-move", {"path", {'):
            self.assertTrue(seen in kinds, seen)

        for moment in (41, 160):
            room = self.room("from%d" % moment)
            name = "at%d.sav.gz" % moment
            shutil.copy(self.save(first, name), self.save(room, name))
            again = self.play(room, "load " + name)
            for cycle in SAVES:
                if cycle <= moment:
                    continue
                later = "at%d.sav.gz" % cycle
                original, loaded = (saved.without_date(saved.saved_text(self.save(r, later)))
                                    for r in (first, room))
                self.assertTrue(original == loaded, "the save of cycle %d from %d" % (cycle, moment))
            for cycle in range(moment + 1, LAST + 1):
                self.assertEqual(hashes[cycle], again[cycle], "cycle %d from %d" % (cycle, moment))

        # The stock rose by whole loads of 100 at 100 %, gold and wood.
        end = texts[LAST]
        gold = stock(end, 0, "gold") - stock(start, 0, "gold")
        wood = stock(end, 0, "wood") - stock(start, 0, "wood")
        self.assertGreaterEqual(gold, 300)
        self.assertEqual(0, gold % 100)
        self.assertGreaterEqual(wood, 200)
        self.assertEqual(0, wood % 100)
        # The computer player's idle worker was sent to the mine by its
        # AI: its gold rose by whole loads as well.
        self.assertEqual(0, (stock(end, 1, "gold") - stock(start, 1, "gold")) % 100)


if __name__ == "__main__":
    unittest.main()
