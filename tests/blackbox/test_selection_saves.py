"""The selection and the control groups in saved games, end to end: a demo
game picks units and stores groups, is saved, and the save is loaded in a
fresh process; the loaded game saves the same file as the original a cycle
later, and its selection and groups sections are those the original wrote."""
import os
import shutil
import unittest

from test_saved_games import SavedGameCase, saved_text, without_date

# In cycle 5 the script picks the local player's first three units and
# stores groups 2 and 5 through the functions a saved game calls; it saves
# in cycles 20 and 21 (a loaded game only in 21). The saves are made from a
# trigger's condition, which runs once in every cycle.
MENU = r'''
Load("scripts/menus/demo.lua")
SetVideoSyncSpeed(10000)
local loading = string.match(LoadBuffer("mode.txt"), "load") ~= nil
local saves = loading and {[21] = true} or {[20] = true, [21] = true}
local function Refs(slots, first, last)
  local refs = {}
  for i = first, math.min(last, #slots) do
    table.insert(refs, string.format("U%04X", slots[i]))
  end
  return refs
end
function SinglePlayerTriggers()
  AddTrigger(function() return GameCycle() >= 5 end, function()
    local own = GetUnits(0)
    local picked, later = Refs(own, 1, 3), Refs(own, 2, 4)
    print("SetGroupId gave " .. SetGroupId(7))
    Selection(#picked, picked)
    Group(2, #picked, picked)
    Group(5, #later, later)
  end)
  AddTrigger(function()
      local cycle = GameCycle()
      if saves[cycle] then
        saves[cycle] = nil
        SaveGame("at" .. cycle .. ".sav")
      end
      return cycle >= 25
    end,
    function() StopGame(GameVictory) end)
end
if loading then
  StartSavedGame("~save/at20.sav.gz")
else
  StartMap(DemoMap)
end
Exit(0)
'''


def sections(text):
    """The selection and groups sections of a saved game."""
    start = text.index("--- MODULE: selection")
    return text[start:text.index("--- MODULE: missiles", start)]


class SelectionInSavedGames(SavedGameCase):
    def test_a_loaded_game_keeps_its_selection_and_groups(self):
        original = self.room("original")
        result = self.run_menu(original, MENU, "play")
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        self.assertIn("SetGroupId gave 0", result.stdout.splitlines())
        at20 = saved_text(os.path.join(self.save_dir(original), "at20.sav.gz"))
        picked = sections(at20)
        self.assertIn("SetGroupId(7)\n", picked)
        refs = r'"U[0-9A-F]{4}", '
        self.assertRegex(picked, r"\nSelection\(3, \{(%s){3}\}\)\n" % refs)
        self.assertRegex(picked, r"\nGroup\(2, 3, \{(%s){3}\}\)\n" % refs)
        self.assertRegex(picked, r"\nGroup\(5, 3, \{(%s){3}\}\)\n" % refs)
        self.assertIn("Group(9, 0, {})\n", picked)
        self.assertEqual(3, at20.count(' "selected",'))

        loaded = self.room("loaded")
        shutil.copy(os.path.join(self.save_dir(original), "at20.sav.gz"), self.save_dir(loaded))
        result = self.run_menu(loaded, MENU, "load")
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        self.assertNotIn("SetGroupId gave", result.stdout) # the picks were not made again
        again = saved_text(os.path.join(self.save_dir(loaded), "at21.sav.gz"))
        self.assertEqual(without_date(saved_text(os.path.join(self.save_dir(original), "at21.sav.gz"))),
                         without_date(again))
        self.assertEqual(picked, sections(again))


if __name__ == "__main__":
    unittest.main()
