"""The demo's menus played with the mouse in the real window: a
single-player game on the chosen map and settings, the game's menu (pause,
return, save, quit to the menus), a saved game loaded at its cycle, and the
last game's command log watched as a replay. The fixture of menuplay prints
what the menus did; each screen is compared with a stored picture."""
import glob
import os
import re
import unittest

import menuplay
import xplay
from kvtest import EngineTestCase


# The demo map under the demo's interface: the view starts at field (0, 0)
# at screen (0, 10); fields are 16 pixels.
def field(x, y):
    return (x * 16 + 8, 10 + y * 16 + 8)


@unittest.skipUnless(xplay.HAVE_X_TOOLS, "Xvfb, xdotool or ImageMagick is not installed")
class DemoMenus(EngineTestCase):
    def setUp(self):
        super().setUp()
        self.menus = menuplay.Menus(self, menuplay.menu_data(self.cwd), self.cwd)

    def tearDown(self):
        self.menus.close()
        super().tearDown()

    def start_game(self, resources_row=0):
        """From the title: the single-player screen, the resources row
        chosen (0 the map's), the demo map started; the fixture's start
        line."""
        m = self.menus
        m.see("title")
        m.click(menuplay.TITLE["Single-player game"])
        m.see("single_player")
        if resources_row:
            m.click(menuplay.RESOURCES)
            m.click(menuplay.drop_row(menuplay.RESOURCES, resources_row))
        m.click(menuplay.FOOT_LEFT)
        start = m.wait("fixture: start")
        m.wait("fixture: game runs")
        return start

    def open_game_menu(self):
        self.menus.click(menuplay.MENU_BUTTON)
        self.menus.wait("fixture: game menu, paused true")
        self.menus.see("game", crop=menuplay.GAME_MENU_FRAME)

    def quit_to_title(self, started="StartMap"):
        self.open_game_menu()
        self.menus.click(menuplay.GAME_MENU["Quit to menu"])
        self.menus.wait("fixture: %s ended with 4" % started)
        self.menus.see("title")

    def exit(self):
        self.menus.click(menuplay.TITLE["Exit"])
        code, out, err = self.menus.finish()
        self.assertEqual(0, code, err)
        return out

    def test_a_single_player_game_and_its_menu(self):
        # High resources: the third row under the map's own.
        start = self.start_game(resources_row=3)
        self.assertIn("NetGameType=1 Resources=3 Opponents=-1 cycle=0 replay=false", start)
        # The menu button pauses the game; Return lets it go on.
        self.open_game_menu()
        self.menus.click(menuplay.GAME_MENU["Return"])
        self.menus.wait("fixture: the game goes on")
        self.quit_to_title()
        self.exit()

    def test_a_game_saved_from_its_menu_loads_at_its_cycle(self):
        self.start_game()
        self.open_game_menu()
        self.menus.click(menuplay.GAME_MENU["Save"])
        self.menus.wait("fixture: the game goes on")
        saves = glob.glob(os.path.join(self.cwd, "home", "kvdemo", "save", "game-*.sav.gz"))
        self.assertEqual(1, len(saves), saves)
        cycle = int(re.search(r"game-(\d+)\.sav", saves[0]).group(1))
        self.quit_to_title()
        self.menus.click(menuplay.TITLE["Load game"])
        self.menus.see("load_game", crop=menuplay.TITLE_STRIP)
        self.menus.click(menuplay.FIRST_FILE)
        self.menus.click(menuplay.FOOT_LEFT)
        self.menus.wait("fixture: start")
        seen = int(self.menus.wait("fixture: first cycle seen").split()[-1])
        self.assertTrue(cycle <= seen <= cycle + 12, (cycle, seen))
        self.menus.wait("fixture: game runs")
        self.quit_to_title("StartSavedGame")
        self.exit()

    def test_the_last_game_is_watched_as_a_replay(self):
        self.start_game()
        # An order, so that the command log has a line: the second worker
        # (field 4, 4) to the ground below it.
        self.menus.click(field(4, 4))
        self.menus.right_click(field(4, 8))
        self.quit_to_title()
        self.menus.click(menuplay.TITLE["Replays"])
        self.menus.see("replays", crop=menuplay.TITLE_STRIP)
        self.menus.click(menuplay.FIRST_FILE)
        self.menus.click(menuplay.FOOT_LEFT)
        start = self.menus.wait("fixture: start")
        self.assertIn("replay=true", start)
        self.menus.wait("fixture: game runs")
        self.quit_to_title("StartReplay")
        self.exit()


if __name__ == "__main__":
    unittest.main()
