// Orders from the mouse: every order leaves through the send functions,
// with flush unless Shift is held.
#include "ui/mouse_orders.h"

#include <algorithm>

#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/selection.h"
#include "kestrovan/spells.h"
#include "map/map.h"
#include "network/send.h"
#include "orders/order.h"
#include "sound/sound.h"
#include "ui/button_action.h"
#include "ui/button_panel.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "ui/ui_script_functions.h"
#include "unit/unit.h"
#include "unit/unit_relations.h"
#include "unit/unittype.h"

namespace {

// Turns a click into commands for the selected units. A right click picks a rule for each unit in
// turn from its type's mouse action and the unit under the cursor; rules hand over to one another,
// harvesting to repair and target to place, until one sends a command. A rule that returns true
// ends the loop, so the units after it get nothing. A click for a pending button instead runs one
// switch case over the whole selection. Both read the shared selection, cursor and modifier keys
// at the moment of the click.
int Flush()
{
	return (KeyModifiers & ModifierShift) ? 0 : 1;
}

void Blink(CUnit &unit)
{
	// Assigned, not added: ten units sent to one target leave 4 here, not 40.
	unit.Blink = 4;
}

bool IsTransporter(const CUnit &unit)
{
	return unit.Type->MaxOnBoard != 0;
}

// The unit's gathering entry for the resource, or null.
const ResourceInfo *Gathering(const CUnit &unit, int resource)
{
	// Resource 0 gives null here, as does an index at or past MaxCosts, so callers may pass a
	// type's GivesResource without checking it.
	return resource > 0 && resource < MaxCosts ? unit.Type->ResInfo[resource] : nullptr;
}

bool IsHarvester(const CUnit &unit)
{
	// One entry for any resource is enough; whether it suits the place or unit clicked is left to
	// CanHarvestFrom and CanCutWoodAt.
	for (int r = 0; r < MaxCosts; ++r) {
		if (unit.Type->ResInfo[r]) {
			return true;
		}
	}
	return false;
}

// The harvester can take a load of what source gives, and source may be
// harvested.
bool CanHarvestFrom(const CUnit &harvester, const CUnit &source)
{
	// For a source that gives nothing r is 0, Gathering returns null, and the chain below stops
	// before it reads info. The load test is strict: with a capacity of 100, a harvester holding
	// 99 passes and one holding 100 does not, so a full one falls through to the caller's next
	// rule.
	const int r = source.Type->GivesResource;
	const ResourceInfo *info = Gathering(harvester, r);
	return r && info && harvester.ResourcesHeld < info->ResourceCapacity && source.Type->CanHarvest;
}

bool SameOwner(const CUnit &a, const CUnit &b)
{
	return a.Player == b.Player;
}

bool IsNeutral(const CUnit &unit)
{
	return unit.Player->Index == PlayerNumNeutral;
}

bool IsRepairable(const CUnit &unit)
{
	// The empty test must come before the indexing, since an empty array has no HP entry. A unit
	// at full HP is not repairable, so RepairRule has a friend follow it instead.
	return unit.Type->RepairHP != 0 && !unit.Variable.empty() &&
	       unit.Variable[HP_INDEX].Value < unit.Variable[HP_INDEX].Max;
}

// The unit gathers from terrain and may cut the explored wood field at the
// tile.
bool CanCutWoodAt(const CUnit &unit, int tx, int ty)
{
	for (int r = 0; r < MaxCosts; ++r) {
		const ResourceInfo *info = unit.Type->ResInfo[r];
		// Visibility is asked for the unit's own player, which need not be ThisPlayer when a
		// teammate's units are selected.
		if (info && info->TerrainHarvester && Map.GetFieldVisibility(*unit.Player, tx, ty) != 0 &&
		    Map.IsWoodField(tx, ty) && unit.ResourcesHeld < info->ResourceCapacity) {
			return true;
		}
	}
	return false;
}

void Acknowledge(CUnit &unit)
{
	PlayUnitSound(unit, UnitVoiceAcknowledging);
}

void ShowOrders()
{
	// Counted in 64 bits, whatever the width of long: INT_MAX seconds are
	// 30 times more cycles than 32 bits hold. A negative number shows the
	// orders always and needs no count.
	ShowOrdersCount = GameCycle + static_cast<uint64_t>(std::max(0, Preference.ShowOrders)) * 30;
}

// With Ctrl the reverse of RightButtonAttacks: attack, or move.
void AttackMove(CUnit &unit, int tx, int ty, int flush)
{
	const bool control = (KeyModifiers & ModifierControl) != 0;
	// Attacks when exactly one of the two is set: the setting alone or Ctrl alone attacks, both or
	// neither moves. The attack carries no target unit, only the tile.
	if (RightButtonAttacks != control) {
		SendCommandAttack(unit, tx, ty, nullptr, flush);
	} else {
		SendCommandMove(unit, tx, ty, flush);
	}
}

// The place rule; true when the remaining units get no order.
bool PlaceRule(CUnit &unit, CUnit *target, int tx, int ty, int flush)
{
	// A unit that can move leaves here; the resource, wood and final move orders below go only to
	// units that cannot.
	if (CanMove(unit)) {
		SendCommandMove(unit, tx, ty, flush);
		return false;
	}
	if (target && target->Type->GivesResource && target->Type->CanHarvest &&
	    (SameOwner(*target, unit) || IsNeutral(*target))) {
		Blink(*target);
		SendCommandResource(unit, *target, flush);
		return false;
	}
	if (Map.GetFieldVisibility(*unit.Player, tx, ty) != 0 && Map.IsWoodField(tx, ty)) {
		SendCommandResourceLoc(unit, tx, ty, flush);
		// Ends the caller's loop: with three immobile units selected, a click on wood orders the
		// first and skips the other two.
		return true;
	}
	SendCommandMove(unit, tx, ty, flush);
	return false;
}

bool TargetRule(CUnit &unit, CUnit &target, int tx, int ty, int flush)
{
	// The roles are swapped: the selected unit is the store and the clicked one the loaded
	// harvester, so the command goes to target. CurrentResource must be checked against MaxCosts
	// before it indexes CanStore.
	if (IsHarvester(target) && target.ResourcesHeld > 0 && target.CurrentResource < MaxCosts &&
	    unit.Type->CanStore[target.CurrentResource] && SameOwner(target, unit)) {
		Blink(target);
		SendCommandReturn(target, &unit, flush);
		return false;
	}
	// The same swap with the selected unit as the resource. Only the same owner counts here, while
	// HarvestRule also accepts a neutral source.
	if (CanHarvestFrom(target, unit) && SameOwner(target, unit)) {
		Blink(unit);
		SendCommandResource(target, unit, flush);
		return false;
	}
	return PlaceRule(unit, &target, tx, ty, flush);
}

bool RepairRule(CUnit &unit, CUnit *target, int tx, int ty, int flush)
{
	// Repair, then follow, then move: a damaged friend clicked by a unit without RepairRange is
	// followed, and a target neither owned nor allied only gives a move to its tile.
	if (unit.Type->RepairRange && target && IsRepairable(*target) &&
	    (SameOwner(*target, unit) || unit.IsAllied(*target))) {
		Blink(*target);
		SendCommandRepair(unit, tx, ty, target, flush);
	} else if (target && (SameOwner(*target, unit) || unit.IsAllied(*target))) {
		Blink(*target);
		SendCommandFollow(unit, *target, flush);
	} else {
		SendCommandMove(unit, tx, ty, flush);
	}
	return false;
}

// The spell a right click casts: 0 when the type casts it, else the first
// it casts; a unit that casts none gets the attack-move rule instead.
int RightClickSpell(const CUnit &unit)
{
	const std::vector<char> &spells = unit.Type->CanCastSpell;
	for (size_t i = 0; i < spells.size(); ++i) {
		if (spells[i]) {
			return static_cast<int>(i);
		}
	}
	// Also the result for an empty list. Callers must test for it before using the result as a
	// spell.
	return -1;
}

bool FightRule(CUnit &unit, CUnit *target, int tx, int ty, int flush)
{
	if (!target) {
		AttackMove(unit, tx, ty, flush);
		return false;
	}
	if (unit.IsEnemy(*target)) {
		Blink(*target);
		if (unit.Type->MouseAction == MouseActionSpellCast) {
			const int spell = RightClickSpell(unit);
			if (spell < 0) {
				AttackMove(unit, tx, ty, flush);
				return false;
			}
			SendCommandSpellCast(unit, tx, ty, target, spell, flush);
		} else if (CanTarget(*unit.Type, *target->Type)) {
			SendCommandAttack(unit, tx, ty, target, flush);
		} else {
			// A type that cannot target this enemy attacks the tile instead, so the unit still
			// gets an order.
			SendCommandAttack(unit, tx, ty, nullptr, flush);
		}
		return false;
	}
	// Race 0 matches orc walls and race 1 human walls; any other race matches neither and goes on
	// to follow or attack-move. The wall is attacked as a tile, without a target unit.
	if (Map.IsWallField(tx, ty) &&
	    ((unit.Player->Race == 0 && Map.IsOrcWallField(tx, ty)) ||
	     (unit.Player->Race == 1 && Map.IsHumanWallField(tx, ty)))) {
		SendCommandAttack(unit, tx, ty, nullptr, flush);
	} else if (SameOwner(*target, unit) || unit.IsAllied(*target)) {
		Blink(*target);
		SendCommandFollow(unit, *target, flush);
	} else {
		AttackMove(unit, tx, ty, flush);
	}
	return false;
}

bool HarvestRule(CUnit &unit, CUnit *target, int tx, int ty, int flush)
{
	if (target) {
		// Delivery is tried before gathering. A target that fits neither goes on to RepairRule
		// without a look at the wood on its tile, because that test belongs to the branch without
		// a target.
		if (unit.ResourcesHeld > 0 && unit.CurrentResource < MaxCosts &&
		    target->Type->CanStore[unit.CurrentResource] && SameOwner(*target, unit)) {
			Blink(*target);
			SendCommandReturn(unit, target, flush);
			return false;
		}
		if (CanHarvestFrom(unit, *target) && (SameOwner(*target, unit) || IsNeutral(*target))) {
			Blink(*target);
			SendCommandResource(unit, *target, flush);
			return false;
		}
	} else if (CanCutWoodAt(unit, tx, ty)) {
		SendCommandResourceLoc(unit, tx, ty, flush);
		return false;
	}
	return RepairRule(unit, target, tx, ty, flush);
}

// A foreign first unit gives no orders but one: a neutral resource sends
// the local player's harvester under the cursor to it.
void ForeignSelection(CUnit &first, CUnit *target, int flush)
{
	// The null test must stay first, as the later ones read target. Here first is the resource and
	// target the harvester that receives the order.
	if (!target || !IsNeutral(first) || !target->IsTeamed(*ThisPlayer) || !IsHarvester(*target)) {
		return;
	}
	if (CanHarvestFrom(*target, first)) {
		Blink(first);
		SendCommandResource(*target, first, flush);
	}
}

} // namespace

void RightClickOnMap(int x, int y)
{
	if (!NumSelected || !ThisPlayer) {
		return;
	}
	// Whole division turns map pixels into tiles: with tiles 32 pixels wide, x = 95 gives tile 2.
	const int tx = x / TilePixelWidth, ty = y / TilePixelHeight;
	const int flush = Flush();
	// A decoration counts as no unit, so a click on one follows the rules for bare ground.
	CUnit *target = UnitUnderCursor && !UnitUnderCursor->Type->Decoration ? UnitUnderCursor : nullptr;
	CUnit &first = *Selected[0];
	// Only the first unit's owner is examined, and it decides for the whole selection.
	if (first.Player != ThisPlayer && !ThisPlayer->IsTeamed(*first.Player)) {
		ForeignSelection(first, target, flush);
		return;
	}
	// The stop goes out once, ahead of the main loop, however many units can board. The follow
	// commands that loop sends the transporter carry flush 0, so they do not flush one another and
	// it can visit each passenger.
	if (target && IsTransporter(*target)) {
		for (int i = 0; i < NumSelected; ++i) {
			if (CanTransport(*target, *Selected[i])) {
				SendCommandStop(*target);
				break;
			}
		}
	}
	const bool control = (KeyModifiers & ModifierControl) != 0;
	bool acknowledged = false;
	for (int i = 0; i < NumSelected; ++i) {
		CUnit &unit = *Selected[i];
		// A selected unit that was itself clicked gets no order and does not use up the
		// acknowledgement.
		if (&unit == target) {
			continue;
		}
		if (!acknowledged) {
			Acknowledge(unit);
			acknowledged = true;
		}
		// With a target, Ctrl overrides boarding and the mouse action below. Without one it is
		// read again in AttackMove, where it swaps attack and move.
		if (control && target) {
			Blink(*target);
			SendCommandFollow(unit, *target, flush);
			continue;
		}
		if (target && IsTransporter(*target)) {
			if (CanMove(*target) && CanTransport(*target, unit)) {
				SendCommandFollow(*target, unit, 0);
			}
			// A unit that can move but cannot be carried gets no order at all. One that cannot
			// move is given the board order without asking CanTransport.
			if (!CanMove(unit) || CanTransport(*target, unit)) {
				Blink(*target);
				SendCommandBoard(unit, -1, -1, *target, flush);
			}
			continue;
		}
		// The reverse case, with the selected unit as the transporter. If it can move, both sides
		// approach each other; if not, the target must be able to come, and when neither can move
		// nothing is sent.
		if (target && CanTransport(unit, *target)) {
			if (CanMove(unit)) {
				SendCommandFollow(unit, *target, 0);
				Blink(*target);
				SendCommandBoard(*target, -1, -1, unit, flush);
			} else if (CanMove(*target)) {
				Blink(*target);
				SendCommandBoard(*target, -1, -1, unit, flush);
			}
			continue;
		}
		bool stop = false;
		switch (unit.Type->MouseAction) {
			case MouseActionHarvest:
				// The mouse action alone does not make a harvester: a type without a gathering
				// entry goes straight to the repair rule.
				stop = IsHarvester(unit) ? HarvestRule(unit, target, tx, ty, flush)
				                         : RepairRule(unit, target, tx, ty, flush);
				break;
			case MouseActionAttack:
			case MouseActionSpellCast:
				stop = FightRule(unit, target, tx, ty, flush);
				break;
			case MouseActionMove:
			case MouseActionSail:
				if (target && (SameOwner(*target, unit) || unit.IsAllied(*target))) {
					Blink(*target);
					SendCommandFollow(unit, *target, flush);
				} else if (target) {
					stop = TargetRule(unit, *target, tx, ty, flush);
				} else {
					stop = PlaceRule(unit, nullptr, tx, ty, flush);
				}
				break;
			default:
				stop = target ? TargetRule(unit, *target, tx, ty, flush)
				              : PlaceRule(unit, nullptr, tx, ty, flush);
				break;
		}
		if (stop) {
			break;
		}
	}
	ShowOrders();
}

void SendCommandAtCursor(int x, int y)
{
	// Reset before the early return, so the panel goes back to level 0 even when the click yields
	// no order.
	CurrentButtonLevel = 0;
	UpdateButtonPanel();
	if (!NumSelected || !ThisPlayer) {
		return;
	}
	const int tx = x / TilePixelWidth, ty = y / TilePixelHeight;
	const int flush = Flush();
	CUnit *target = UnitUnderCursor;
	bool sent = false;
	switch (CursorAction) {
		case ButtonMove: {
			if (target && IsTransporter(*target)) {
				bool any = false;
				for (int i = 0; i < NumSelected && !any; ++i) {
					any = CanTransport(*target, *Selected[i]);
				}
				// The transporter is stopped only if someone can board it. Otherwise target is
				// dropped, and the loop below moves every unit to the tile.
				if (any) {
					SendCommandStop(*target);
				} else {
					target = nullptr;
				}
			}
			for (int i = 0; i < NumSelected; ++i) {
				CUnit &s = *Selected[i];
				// Decided per unit, so a mixed selection splits: those that fit board, the others
				// move to the tile.
				if (target && IsTransporter(*target) && CanTransport(*target, s)) {
					Blink(*target);
					SendCommandFollow(*target, s, 0);
					SendCommandBoard(s, -1, -1, *target, flush);
				} else {
					SendCommandMove(s, tx, ty, flush);
				}
			}
			sent = true;
			break;
		}
		case ButtonAttack:
			if (target && target->Type->Decoration) {
				target = nullptr;
			}
			for (int i = 0; i < NumSelected; ++i) {
				CUnit &s = *Selected[i];
				if (s.Type->CanAttack) {
					// A unit that cannot hit the target is skipped without even a move. If that
					// holds for all of them, sent stays false and the click ends silently.
					if (target && (&s == target || !CanTarget(*s.Type, *target->Type))) {
						continue;
					}
					if (target) {
						Blink(*target);
					}
					SendCommandAttack(s, tx, ty, target, flush);
					sent = true;
				} else if (CanMove(s)) {
					SendCommandMove(s, tx, ty, flush);
					sent = true;
				}
			}
			break;
		case ButtonRepair:
			// Repair needs a damaged unit of the local player or an ally; anything else leaves
			// here with no order and no acknowledgement.
			if (!target || !IsRepairable(*target) ||
			    !(target->Player == ThisPlayer || ThisPlayer->IsAllied(*target->Player))) {
				return;
			}
			for (int i = 0; i < NumSelected; ++i) {
				if (Selected[i]->Type->RepairRange) {
					SendCommandRepair(*Selected[i], tx, ty, target, flush);
					sent = true;
				}
			}
			break;
		case ButtonHarvest:
			for (int i = 0; i < NumSelected; ++i) {
				CUnit &s = *Selected[i];
				if (IsHarvester(s) && target && CanHarvestFrom(s, *target) &&
				    (SameOwner(*target, s) || IsNeutral(*target))) {
					Blink(*target);
					SendCommandResource(s, *target, flush);
					sent = true;
				} else if (IsHarvester(s) && CanCutWoodAt(s, tx, ty)) {
					SendCommandResourceLoc(s, tx, ty, flush);
					sent = true;
				} else if (!CanMove(s)) {
					if (target && target->Type->CanHarvest && target->Type->GivesResource) {
						Blink(*target);
						SendCommandResource(s, *target, flush);
					} else if (Map.GetFieldVisibility(*s.Player, tx, ty) != 0 && Map.IsWoodField(tx, ty)) {
						SendCommandResourceLoc(s, tx, ty, flush);
					} else {
						SendCommandMove(s, tx, ty, flush);
					}
					sent = true;
				}
			}
			break;
		case ButtonPatrol:
			for (int i = 0; i < NumSelected; ++i) {
				SendCommandPatrol(*Selected[i], tx, ty, flush);
			}
			sent = true;
			break;
		case ButtonAttackGround:
			for (int i = 0; i < NumSelected; ++i) {
				CUnit &s = *Selected[i];
				if (s.Type->CanAttack) {
					SendCommandAttackGround(s, tx, ty, flush);
				} else {
					SendCommandMove(s, tx, ty, flush);
				}
			}
			sent = true;
			break;
		case ButtonSpellCast:
			for (int i = 0; i < NumSelected; ++i) {
				CUnit &s = *Selected[i];
				// A caster that is itself the target is left out. CursorValue carries the spell of
				// the pending button.
				if (!s.Type->CanCastSpell.empty() && &s != target) {
					SendCommandSpellCast(s, tx, ty, target, CursorValue, flush);
					sent = true;
				}
			}
			break;
		case ButtonUnload:
			for (int i = 0; i < NumSelected; ++i) {
				SendCommandUnload(*Selected[i], tx, ty, nullptr, flush);
			}
			sent = true;
			break;
		default:
			return;
	}
	if (!sent) {
		return;
	}
	for (int i = 0; i < NumSelected; ++i) {
		// One voice per click, from the first unit whose type has an acknowledgement sound, which
		// need not be the first selected.
		if (Selected[i]->Type->Sound.Acknowledgement.Sound) {
			Acknowledge(*Selected[i]);
			break;
		}
	}
	ShowOrders();
}
