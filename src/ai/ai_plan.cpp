// Attack planning when no enemy is in reach (over water with a
// transporter), the attack on the nearest wall, and exploration towards
// places where a resource was missing. Breadth-first searches in one fixed
// neighbour order; exploration draws only synchronised random numbers.
#include <algorithm>
#include <vector>

#include "ai/ai_local.h"
#include "ai/ai_state.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/missile.h"
#include "kestrovan/player.h"
#include "kestrovan/util.h"
#include "map/map.h"
#include "orders/commands.h"
#include "pathfinder/pathfinder.h"
#include "unit/unit.h"
#include "unit/unit_cache.h"
#include "unit/unit_relations.h"
#include "unit/unit_variables.h"
#include "unit/unittype.h"

namespace {

// Cells of the planning matrix.
enum : unsigned char {
	// Zero marks a cell no search has touched yet. The flood and the target search share one
	// matrix, so these values must stay distinct and nonzero.
	CellLand = 1,
	CellWaterSeen = 6,
	CellTransportWater = 66,
	CellBlocked = 99,
};

// States of the target search's entries.
enum {
	// The state travels with each queue entry and tells how the search got to that tile.
	OnWater = 0,   // carried
	OnFoot = 1,    // on land reached on foot
	AfterWater = 2 // on land reached after a passage over water
};

// The best enemy on tile (x, y) that the unit's type can target; null when none.
const CUnit *EnemyOnTile(const CUnit &unit, int x, int y)
{
	CUnit *table[UnitMax];
	const int n = UnitCacheOnTile(x, y, table);
	const CUnit *best = nullptr;
	for (int i = 0; i < n; ++i) {
		const CUnit &u = *table[i];
		// The footprint test keeps only units that cover the tile: a unit at X 4 with width 2
		// covers 4 and 5, so x = 6 rejects it.
		if (u.Removed || UnitVariableValue(u, INVISIBLE_INDEX) > 0 || IsDeadOrDying(u) ||
		    x < u.X || y < u.Y || x >= u.X + u.Type->TileWidth || y >= u.Y + u.Type->TileHeight ||
		    !CanTarget(*unit.Type, *u.Type) || !unit.Player->IsEnemy(*u.Player)) {
			continue;
		}
		// On equal priority the unit listed first stays.
		if (!best || u.Type->Priority > best->Type->Priority) {
			best = &u;
		}
	}
	return best;
}

bool IsLandUnit(const CUnit &unit)
{
	return unit.Type->UnitKind == UnitTypeLand;
}

} // namespace

void AiFloodTransportWater(const CUnit &transporter, unsigned char *matrix)
{
	// A marked cell means this water was already flooded from another transporter, so a second
	// flood would add nothing.
	if (AiMatrixCell(matrix, transporter.X, transporter.Y)) {
		return;
	}
	std::vector<AiTile> queue;
	AiMatrixCell(matrix, transporter.X, transporter.Y) = CellTransportWater;
	queue.push_back({transporter.X, transporter.Y, 0});
	AiSearchTiles(matrix, queue, [&](const AiTile &, int x, int y, unsigned char &cell) {
		// Marking the cell when it is queued, not when it is taken out, keeps a tile from being
		// queued twice.
		if (cell == 0 && !AiTileBlocked(*transporter.Type, x, y, true)) {
			cell = CellTransportWater;
			queue.push_back({x, y, 0});
		}
		return false;
	});
}

bool AiSearchAttackTarget(const CUnit &unit, unsigned char *matrix, int *tx, int *ty, int *state)
{
	std::vector<AiTile> queue;
	// The unit's own tile is marked as land at once so that the search doesn't come back to it.
	queue.push_back({unit.X, unit.Y, OnFoot});
	AiMatrixCell(matrix, unit.X, unit.Y) = CellLand;
	return AiSearchTiles(matrix, queue, [&](const AiTile &from, int x, int y, unsigned char &cell) {
		// From water the search either lands on an untouched tile or goes on over flooded water.
		// Enemies are not looked for here; that happens from the landing tile onwards.
		if (from.State == OnWater) {
			if (cell == 0) {
				if (AiTileBlocked(*unit.Type, x, y, true)) {
					cell = CellBlocked;
				} else {
					cell = CellLand;
					queue.push_back({x, y, AfterWater});
				}
			} else if (cell == CellTransportWater) {
				// Changing the value keeps the flooded tile from being queued again.
				cell = CellWaterSeen;
				queue.push_back({x, y, OnWater});
			}
			return false;
		}
		if (cell == 0) {
			// Enemies are tested before blocking, since a tile may be blocked by the very unit
			// that is sought.
			if (EnemyOnTile(unit, x, y)) {
				*tx = x;
				*ty = y;
				*state = from.State;
				return true;
			}
			if (AiTileBlocked(*unit.Type, x, y, true)) {
				cell = CellBlocked;
			} else {
				cell = CellLand;
				queue.push_back({x, y, from.State});
			}
		} else if (cell == CellTransportWater && from.State == OnFoot) {
			// Only a walker who has not yet crossed may board. After a landing, water is closed,
			// so a plan holds at most one passage.
			cell = CellWaterSeen;
			queue.push_back({x, y, OnWater});
		}
		return false;
	});
}

bool AiPlanForceAttack(int f)
{
	CPlayerAi &ai = *CurrentPlayerAi;
	CAiForce &force = ai.Force[f];
	// One matrix serves the whole plan: the floods must mark the water before the target search
	// reads it.
	unsigned char *matrix = ResetReachMatrix();
	bool transporter = false;
	for (const CUnit *unit : force.Units) {
		if (AiTypeCanTransport(*unit->Type)) {
			AiFloodTransportWater(*unit, matrix);
			transporter = true;
		}
	}
	CUnit *borrowed = nullptr;
	// Idle transporters outside the force are considered only when it has none. Without any
	// transporter the plan fails before the search.
	if (!transporter) {
		const CPlayer &player = *ai.Player;
		for (int i = 0; i < player.TotalNumUnits; ++i) {
			CUnit &unit = *player.Units[i];
			if (AiTypeCanTransport(*unit.Type) && AiUnitIsIdle(unit) && !unit.Removed) {
				AiFloodTransportWater(unit, matrix);
				borrowed = &unit;
			}
		}
		if (!borrowed) {
			return false;
		}
	}
	const CUnit *walker = nullptr;
	for (const CUnit *unit : force.Units) {
		if (IsLandUnit(*unit)) {
			walker = unit;
			break;
		}
	}
	int x, y, state;
	// The search starts from the first land unit, and a force without one can't be planned for.
	if (!walker || !AiSearchAttackTarget(*walker, matrix, &x, &y, &state)) {
		return false;
	}
	// The transporter joins only after a target is found, so a failed plan leaves the force
	// unchanged. The added reference belongs to the new entry in Units.
	if (borrowed) {
		force.Units.insert(force.Units.begin(), borrowed);
		borrowed->IncreaseRefs();
	}
	force.GoalX = x;
	force.GoalY = y;
	// A target reached wholly on foot needs no transport, even when a transporter made the plan
	// possible.
	force.MustTransport = state == AfterWater;
	force.State = 1;
	return true;
}

bool AiAttackNearestWall(int f)
{
	CAiForce &force = CurrentPlayerAi->Force[f];
	if (force.Units.empty()) {
		return false;
	}
	const CUnit *leader = nullptr;
	const CUnit *lastLand = nullptr;
	for (const CUnit *unit : force.Units) {
		if (!IsLandUnit(*unit)) {
			continue;
		}
		lastLand = unit;
		const MissileType *missile = unit->Type->Missile.Missile;
		// A land unit with missile range 1 is preferred as the starting point; otherwise the last
		// land unit serves, and without any land unit the first of the force.
		if (missile && missile->Range == 1) {
			leader = unit;
			break;
		}
	}
	if (!leader) {
		leader = lastLand ? lastLand : force.Units.front();
	}
	unsigned char *matrix = ResetReachMatrix();
	std::vector<AiTile> queue;
	AiMatrixCell(matrix, leader->X, leader->Y) = CellLand;
	queue.push_back({leader->X, leader->Y, 0});
	// Stays at -1 unless the visitor meets a wall field, which is how failure is told apart below.
	int wx = -1, wy = -1;
	AiSearchOpenTiles(matrix, queue, *leader->Type, false, [&](int x, int y) {
		if (!Map.IsWallField(x, y)) {
			return false;
		}
		wx = x;
		wy = y;
		return true;
	});
	if (wx < 0) {
		return false;
	}
	force.State = 0;
	// Orders are given from a copy, so a change to the force's list meanwhile can't upset the
	// loop.
	const std::vector<CUnit *> units = force.Units;
	for (CUnit *unit : units) {
		if (unit->Type->CanAttack) {
			CommandAttack(*unit, wx, wy, nullptr, 1);
		} else {
			CommandMove(*unit, wx, wy, 1);
		}
	}
	return true;
}

void AiRequestExploration(int x, int y, int mask)
{
	// Newest requests stand first, though the choice among them is random.
	CurrentPlayerAi->Exploration.insert(CurrentPlayerAi->Exploration.begin(), {x, y, mask});
}

void AiRunExploration()
{
	CPlayerAi &ai = *CurrentPlayerAi;
	const CPlayer &player = *ai.Player;
	// The early return on an empty list also keeps the modulus below from dividing by zero.
	const int n = static_cast<int>(ai.Exploration.size());
	if (!n) {
		return;
	}
	// Up to five draws are made, each picking a request anew; the first that yields both a hidden
	// tile and a unit ends the loop.
	for (int tries = 0; tries < 5; ++tries) {
		const AiExploreRequest request = ai.Exploration[NextSyncRandom() % n];
		int r = 3;
		int x = 0, y = 0;
		bool found = false;
		for (int attempt = 0; attempt < 8 && !found; ++attempt) {
			// A request read from a saved game may lie anywhere: the tile is
			// worked out wide and kept only when it is on the map.
			const long long tx = request.X + static_cast<long long>(NextSyncRandom() % (2 * r + 1)) - r;
			const long long ty = request.Y + static_cast<long long>(NextSyncRandom() % (2 * r + 1)) - r;
			// Values off the map collapse to -1 or the maximum size, which fit an int and are then
			// refused by IsOnMap.
			x = static_cast<int>(std::clamp(tx, -1LL, static_cast<long long>(MaxMapWidth)));
			y = static_cast<int>(std::clamp(ty, -1LL, static_cast<long long>(MaxMapHeight)));
			found = Map.IsOnMap(x, y) && Map.GetFieldVisibility(player, x, y) == 0;
			// The square widens after each attempt, with radii 3, 4, 6, 9, 13, 19, 28 and 42, so
			// tiles close to the request are tried first.
			r = r * 3 / 2;
		}
		if (!found) {
			continue;
		}
		CUnit *best = nullptr;
		long long bestDistance = 0;
		bool flyers = false;
		for (int i = 0; i < player.TotalNumUnits; ++i) {
			CUnit &unit = *player.Units[i];
			if (!AiUnitIsIdle(unit) || unit.Removed || !CanMove(unit)) {
				continue;
			}
			const bool flies = AiUnitFlies(*unit.Type);
			if (flies) {
				// Once one flyer is met, units that don't fly are passed over for the rest of the
				// loop, and the request's mask is not applied to flyers.
				flyers = true;
			} else if (flyers) {
				continue;
			} else if (((request.Mask & 0x1000) && unit.Type->UnitKind != UnitTypeLand) ||
			           ((request.Mask & 0x4000) && unit.Type->UnitKind != UnitTypeNaval)) {
				continue;
			}
			const long long dx = unit.X - x, dy = unit.Y - y;
			const long long d = dx * dx + dy * dy;
			// A flyer replaces a chosen unit that doesn't fly whatever the distance. Otherwise the
			// smaller squared distance wins, and a tie goes to the later unit.
			if (!best || d <= bestDistance || (flies && !AiUnitFlies(*best->Type))) {
				best = &unit;
				bestDistance = d;
			}
		}
		if (!best) {
			continue;
		}
		CommandMove(*best, x, y, 1);
		ai.LastExplorationCycle = GameCycle;
		break;
	}
	// Requests last for one run, whether or not a unit was sent.
	ai.Exploration.clear();
}
