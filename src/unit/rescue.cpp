// Rescue: once a second, units of rescue players that an allied soldier
// stands beside change to the soldier's owner.
#include <algorithm>

#include "kestrovan/limits.h"
#include "kestrovan/player.h"
#include "sound/sound.h"
#include "unit/unit.h"
#include "unit/unit_cache.h"
#include "unit/unit_damage.h"
#include "unit/unittype.h"

namespace {

// Copies of unit tables, since changing owner changes them.
struct UnitTableCopy
{
	CUnit *Unit[UnitMax];
	int Count = 0;

	void Take(const CPlayer &player)
	{
		Count = std::min(player.TotalNumUnits, UnitMax);
		std::copy(player.Units, player.Units + Count, Unit);
	}
};

bool IsRescuePlayer(const CPlayer &player)
{
	return player.Type == PlayerRescuePassive || player.Type == PlayerRescueActive;
}

// The first soldier beside the unit whose owner the rescue player counts
// as allied; null when none. Flying and naval units are reached from two
// tiles away, land units from one.
CUnit *RescuerBeside(const CUnit &unit, const CPlayer &rescued)
{
	static CUnit *around[UnitMax];
	const CUnitType &type = *unit.Type;
	const int grow = type.UnitKind == UnitTypeLand ? 1 : 2;
	const int n = UnitCacheSelect(unit.X - grow, unit.Y - grow, unit.X + type.TileWidth + grow,
	                              unit.Y + type.TileHeight + grow, around);
	for (int i = 0; i < n; ++i) {
		CUnit &other = *around[i];
		if (other.Type->CanAttack && !other.IsUnusable() && rescued.IsAllied(*other.Player)) {
			return &other;
		}
	}
	return nullptr;
}

} // namespace

void RescueUnits()
{
	if (NoRescueCheck) {
		return;
	}
	// Set until a rescue player with units is met: without one the check
	// stays off for the rest of the game.
	NoRescueCheck = true;
	static UnitTableCopy units, all;
	for (int p = 0; p < NumPlayers && p < PlayerMax; ++p) {
		CPlayer &rescued = Players[p];
		if (!IsRescuePlayer(rescued) || !rescued.TotalNumUnits) {
			continue;
		}
		NoRescueCheck = false;
		units.Take(rescued);
		for (int i = 0; i < units.Count; ++i) {
			CUnit &unit = *units.Unit[i];
			// A unit an earlier rescue of this pass took over is skipped.
			if (unit.Removed || unit.Player != &rescued) {
				continue;
			}
			CUnit *soldier = RescuerBeside(unit, rescued);
			if (!soldier) {
				continue;
			}
			CPlayer &rescuer = *soldier->Player;
			if (unit.Type->CanStore[1]) {
				// A depot brings all of its player over.
				all.Take(rescued);
				for (int k = 0; k < all.Count; ++k) {
					CUnit &other = *all.Unit[k];
					if (other.Player != &rescuer) {
						// Recorded first: the new owner's books give it the
						// colours of the player it came from.
						other.RescuedFrom = &rescued;
						ChangeUnitOwner(other, rescuer);
						other.Blink = 5;
					}
				}
			} else {
				unit.RescuedFrom = unit.Player;
				ChangeUnitOwner(unit, rescuer);
				unit.Blink = 5;
				if (rescuer.Race >= 0 && rescuer.Race < CGameSounds::Races) {
					PlayGameSound(GameSounds.Rescue[rescuer.Race].Sound, 255);
				}
			}
		}
	}
}
