"""Network games in lockstep between driver engines on loopback: the hosts
set up through the real set-up, play the same cycles with orders from both
hosts, and every host's trace and command log come out alike; each log
replayed alone plays the same cycles."""
import unittest

from lockstep_peers import LockstepCase


class Lockstep(LockstepCase):
    def test_two_hosts_play_alike(self):
        self.check_game(1)


if __name__ == "__main__":
    unittest.main()
