// The steps of a computer player's second besides its managers: the check
// of wanted against owned units, auto-casting for its units, and moving an
// idle unit out of a stuck unit's way.
#include <vector>

#include "ai/ai.h"
#include "ai/ai_helpers.h"
#include "ai/ai_local.h"
#include "ai/ai_state.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/spells.h"
#include "kestrovan/util.h"
#include "map/map.h"
#include "orders/commands.h"
#include "pathfinder/pathfinder.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "unit/upgrade.h"

namespace {

// The player's units of the type and of the types declared equivalent to it.
int CountWithEquivalents(const CPlayer &player, const CUnitType &type)
{
	int have = player.UnitTypesCount[type.Slot];
	for (const CUnitType *equiv : AiHelperList(AiHelpers.Equiv, type.Slot)) {
		have += player.UnitTypesCount[equiv->Slot];
	}
	return have;
}

} // namespace

// Requests, script forces and upgrade wishes draw in turn on one pool per type, the owned units
// plus pending. Each takes its share by lowering pending, so wishes for the same type add up, and
// pending may go below zero.
void AiCheckUnits()
{
	CPlayerAi &ai = *CurrentPlayerAi;
	const CPlayer &player = *ai.Player;
	// Counters per unit-type slot, sized by the unit types.
	std::vector<int> pending(UnitTypes.size() + 1, 0);
	std::vector<int> attacking(UnitTypes.size() + 1, 0);

	for (const AiBuildQueueEntry &entry : ai.BuildQueue) {
		pending[entry.Type->Slot] += entry.Want;
	}
	for (int i = 0; i < player.TotalNumUnits; ++i) {
		if (!player.Units[i]->Active) {
			// An entry that wants 3 with one unit of the type not yet Active leaves 2 pending.
			--pending[player.Units[i]->Type->Slot];
		}
	}
	// The requests are copied: queueing may not change them, but a copy
	// keeps the walk safe whatever the queue does.
	const std::vector<AiUnitTypeRequest> requests = ai.UnitTypeRequests;
	for (const AiUnitTypeRequest &request : requests) {
		const int t = request.Type->Slot;
		const int have = CountWithEquivalents(player, *request.Type);
		// With 5 requested, 2 owned and 1 pending, 2 are queued and pending becomes 3. Taking off
		// the 5 leaves -2, which cancels the 2 owned: the next request for this type starts from
		// nothing.
		if (have + pending[t] < request.Count) {
			AiQueueUnitType(*request.Type, request.Count - have - pending[t]);
			pending[t] = request.Count - have;
		}
		pending[t] -= request.Count;
	}
	// Units out with the attack copies are still owned but cannot fill a script force, so they are
	// counted here to be taken off below.
	for (int f = AiScriptForceMax; f < AiForceMax; ++f) {
		for (const CUnit *unit : ai.Force[f].Units) {
			++attacking[unit->Type->Slot];
		}
	}
	for (int f = 0; f < AiScriptForceMax; ++f) {
		CAiForce &force = ai.Force[f];
		if (!force.Defending && force.Attacking) {
			continue;
		}
		for (const AiForceWant &want : force.Types) {
			const int t = want.Type->Slot;
			// With 4 wanted, 5 owned, 3 of them attacking and none pending, 2 are available and 2
			// get queued. Equivalent types do not count here, unlike for the requests above.
			const int avail = pending[t] + player.UnitTypesCount[t] - attacking[t];
			if (avail < want.Want) {
				AiQueueUnitType(*want.Type, want.Want - avail);
				force.Completed = false;
				pending[t] = want.Want + attacking[t] - player.UnitTypesCount[t];
			}
			pending[t] -= want.Want;
		}
	}
	const std::vector<CUnitType *> upgrades = ai.UpgradeToRequests;
	for (CUnitType *type : upgrades) {
		const int t = type->Slot;
		const int have = CountWithEquivalents(player, *type);
		// One unit of the type or of an equivalent satisfies one request. After the step below, a
		// type that was short stands at have + pending = 0, so a repeated request starts another
		// upgrade.
		if (have + pending[t] < 1) {
			AiStartUpgradeTo(*type);
			pending[t] = 1 - have;
		}
		pending[t] -= 1;
	}
	const std::vector<CUpgrade *> research = ai.ResearchRequests;
	for (CUpgrade *upgrade : research) {
		if (UpgradeIdAllowed(player, upgrade->ID) == 'A') {
			AiStartResearch(*upgrade);
		}
	}
}

void AiCastSpells(CPlayer &player)
{
	// The unit table may change while spells are cast (a summoned unit):
	// the units are taken first.
	std::vector<CUnit *> units(player.Units, player.Units + player.TotalNumUnits);
	for (CUnit *unit : units) {
		if (unit->Type->CanCastSpell.empty() || AiUnitGone(*unit)) {
			continue;
		}
		for (SpellType *spell : SpellTypes) {
			// Asked again before each spell, because an earlier cast may have ended the unit. The
			// loop does not stop after a cast, so one unit may try several spells in a pass.
			if (unit->Destroyed) {
				break;
			}
			if (unit->Type->CanCast(spell->Slot) && SpellDependencyMet(player, spell->Slot) &&
			    (spell->AutoCast || spell->AICast)) {
				TryAutoCastSpell(*unit, *spell);
			}
		}
	}
}

void AiCanNotMove(CUnit *unit)
{
	const COrder &order = *unit->CurrentOrder();
	int x = order.X, y = order.Y, w = order.Width, h = order.Height;
	// A goal may have moved since the order was given, so its present place and size replace those
	// of the order.
	if (order.Goal) {
		x = order.Goal->X;
		y = order.Goal->Y;
		w = order.Goal->Type->TileWidth;
		h = order.Goal->Type->TileHeight;
	}
	// Clearing the way helps only if the target can be reached at all. Flying units skip that
	// test.
	if (!AiUnitFlies(*unit->Type) &&
	    !PlaceCanBeReached(*unit, x, y, w, h, order.MinRange, order.Range)) {
		return;
	}
	AiMoveBlockerAside(*unit);
}

void AiMoveBlockerAside(CUnit &unit)
{
	CPlayerAi *ai = unit.Player->Ai;
	if (!ai) {
		return;
	}
	AiPass pass(ai);
	// At most one blocker per computer player is sent off in a game cycle. The cycle is noted only
	// once a move is ordered, so a call that finds no blocker does not use it up.
	if (ai->LastCanNotMoveCycle == GameCycle) {
		return;
	}
	static const int Directions[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1},
	                                     {1, 1},   {1, 0},  {1, -1}, {0, -1}};
	const int x0 = unit.X, x1 = unit.X + unit.Type->TileWidth - 1;
	const int y0 = unit.Y, y1 = unit.Y + unit.Type->TileHeight - 1;
	struct Move {
		CUnit *Blocker;
		int X, Y;
	};
	std::vector<Move> moves;
	for (int i = 0; i < NumUnits && moves.size() < 16; ++i) {
		CUnit &b = *Units[i];
		if (&b == &unit || b.IsUnusable() || !AiUnitIsIdle(b) ||
		    (b.Player != unit.Player && !b.Player->IsAllied(*unit.Player)) ||
		    b.Type->UnitKind != unit.Type->UnitKind || !CanMove(b)) {
			continue;
		}
		const int bx0 = b.X, bx1 = b.X + b.Type->TileWidth - 1;
		const int by0 = b.Y, by1 = b.Y + b.Type->TileHeight - 1;
		// Touching means sharing an edge, not just a corner. For a 2x2 unit at (5, 5), a 1x1
		// blocker at (4, 6) counts: its column ends next to 5 and row 6 overlaps. One at (4, 4)
		// fails both tests.
		const bool side = (x0 == bx1 + 1 || x1 == bx0 - 1) && std::max(by0, y0) <= std::min(by1, y1);
		const bool end = (y0 == by1 + 1 || y1 == by0 - 1) && std::max(bx0, x0) <= std::min(bx1, x1);
		if (!side && !end) {
			continue;
		}
		// One number is drawn for each touching blocker and one more for the final choice, so
		// changing the filters above shifts the later random numbers. The direction is advanced
		// before its first use: a draw of 7 starts with entry 0.
		int r = NextSyncRandom() & 7;
		for (int tries = 0; tries < 8; ++tries) {
			r = (r + 1) & 7;
			const int tx = b.X + Directions[r][0];
			const int ty = b.Y + Directions[r][1];
			if (Map.IsOnMap(tx, ty) && !(tx == unit.X && ty == unit.Y)) {
				moves.push_back({&b, tx, ty});
				break;
			}
		}
	}
	if (moves.empty()) {
		return;
	}
	const Move &move = moves[NextSyncRandom() % moves.size()];
	CommandMove(*move.Blocker, move.X, move.Y, 1);
	ai->LastCanNotMoveCycle = GameCycle;
}
