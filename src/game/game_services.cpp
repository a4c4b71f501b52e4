// Stand-ins for services of modules built after game creation. Every one is
// weak, so the owning module's definition takes its place at link time; each
// does the least the game set-up needs of it.
#include "game/game_services.h"

#include "kestrovan/player.h"

#define STAND_IN __attribute__((weak))

STAND_IN void InitAStarTables()
{
}

STAND_IN void FreeAStarTables()
{
}

STAND_IN void CommandDiplomacy(int player, int state, int opponent)
{
	if (!IsValidPlayerIndex(player) || !IsValidPlayerIndex(opponent)) {
		return;
	}
	const unsigned bit = 1u << opponent;
	CPlayer &p = Players[player];
	p.Allied &= ~bit;
	p.Enemy &= ~bit;
	if (state == 0) {
		p.Allied |= bit;
	} else if (state == 2) {
		p.Enemy |= bit;
	}
}
