"""Two computer players fight the duel in a network game of two driver
engines on loopback whose own players are onlookers without units: every
host runs the computer players' decisions alike, so the sync hashes of
both hosts agree in every cycle to the end, and the computer players have
gathered, built and trained by then."""
import os
import re
import unittest

from lockstep_peers import CLIENT, GAME, SERVER, LockstepCase

# The duel's map with two person slots for the hosts after its two
# computer players.
DUEL_NET_MAP = """DefinePlayerTypes("computer", "computer", "person", "person")
PresentMap("Two computer players and two onlookers", 4, 32, 32, 4343)
DefineMapSetup(GetCurrentLuaPath().."/ai-duel.kvs")
"""
# The hosts take the person slots at random (only the server draws); the
# computer slots stay open.
DUEL_SERVER = (SERVER.replace("NoRandomPlacementMultiplayer()\n", "")
               .replace("for i = CLIENTS + 1, 7 do ServerSetupState.CompOpt[i] = 2 end\n", "")
               .replace("maps/net.kvp", "maps/duel-net.kvp"))
DUEL_GAME = GAME.replace("maps/net.kvp", "maps/duel-net.kvp").replace("ExitNetwork1()", """
print("local player " .. ThisPlayer.Index)
for p = 0, 1 do
  print(string.format("player %%d units %%d buildings %%d", p,
    GetPlayerData(p, "TotalUnits"), GetPlayerData(p, "TotalBuildings")))
end
ExitNetwork1()""")
CYCLES = 5000


class LockstepComputerPlayers(LockstepCase):
    def test_two_hosts_run_the_computer_players_alike(self):
        for name in ("server", "client0"):
            data = self.engine_data(name, "")
            with open(os.path.join(data, "maps", "duel-net.kvp"), "w") as f:
                f.write(DUEL_NET_MAP)
        plans = {0: "90 chat the first onlooker\n", 1: "91 chat the second onlooker\n"}
        results, traces = self.play(1, CYCLES, menus={0: DUEL_SERVER, 1: CLIENT}, plans=plans,
                                    game=DUEL_GAME)
        self.check_alike(results, traces, CYCLES)
        locals_ = []
        for out, err in results:
            self.assertNotIn("sent bad command", out)
            locals_.append(int(re.search(r"local player (\d+)", out, re.M).group(1)))
            for p in (0, 1):
                units, buildings = map(int, re.search(r"player %d units (\d+) buildings (\d+)" % p,
                                                      out).groups())
                # More than the duel's start: the computer players trained.
                self.assertGreater(units, 3, out[-1500:])
                self.assertGreater(buildings, 0, out[-1500:])
            self.assertEqual(1, out.count("the first onlooker"))
            self.assertEqual(1, out.count("the second onlooker"))
        self.assertEqual([2, 3], sorted(locals_))


if __name__ == "__main__":
    unittest.main()
