"""Lockstep games of three and of eight driver engines on loopback: every
client passes through the real set-up (each later one while the earlier
ones are told of it), all play the same cycles with the orders of two hosts
and the chat of all, log the same commands and replay them alone to the
same cycles."""
import unittest

from lockstep_peers import LockstepCase


class LockstepManyHosts(LockstepCase):
    def test_three_hosts_play_alike(self):
        self.check_game(2)

    def test_eight_hosts_play_alike(self):
        self.check_game(7)


if __name__ == "__main__":
    unittest.main()
