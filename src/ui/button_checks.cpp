// Whether a command button is usable for a unit now: the rule of each
// action, and the named checks a definition may give instead.
#include <cstring>

#include "kestrovan/player.h"
#include "kestrovan/selection.h"
#include "kestrovan/spells.h"
#include "network/netgame.h"
#include "orders/order.h"
#include "ui/button_action.h"
#include "unit/depend.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "unit/upgrade.h"

namespace {

// Answers one question, whether a button may be used, from the unit, its player and the
// definition, without changing any of them. IsButtonAllowed is the entry: a definition that
// carries a named check is judged by that check alone, and the switch over the action applies only
// when it has none. ButtonCheckByName turns a name into such a check through the ButtonChecks
// table. Both routes share the small helpers, so the dependency test in MayBeMade serves the
// build, train, research and upgrade rules as well as the research checks.
int CurrentAction(const CUnit &unit)
{
	return unit.CurrentAction();
}

// The unit carries a load of a resource its type keeps (does not lose).
bool CarriesKeptResources(const CUnit &unit)
{
	// Leaving here when CurrentResource is 0 keeps the table lookup below to units that really
	// hold a load.
	if (!unit.CurrentResource || unit.ResourcesHeld <= 0) {
		return false;
	}
	const ResourceInfo *info = unit.Type->ResInfo[unit.CurrentResource];
	// A type with no entry for the resource counts as keeping it, so such a unit is offered
	// return-goods and not harvest.
	return !info || !info->LoseResources;
}

bool DependencyHolds(const CUnit &unit, const std::string &ident)
{
	return CheckDependByIdent(*unit.Player, ident) != 0;
}

// The dependency rule, and for an upgrade that it may be researched.
bool MayBeMade(const CUnit &unit, const ButtonAction &button)
{
	if (!DependencyHolds(unit, button.ValueStr)) {
		return false;
	}
	// strncmp gives nonzero when the prefix differs, so a unit type passes on its dependency
	// alone. Only an identifier that starts with "upgrade-" must also be reported as 'A' for the
	// player.
	return strncmp(button.ValueStr.c_str(), "upgrade-", 8) ||
	       UpgradeIdentAllowed(*unit.Player, button.ValueStr) == 'A';
}

// The identifiers of a comma-joined list; empty pieces are skipped.
std::vector<std::string> SplitArgs(const std::string &list)
{
	std::vector<std::string> out;
	size_t start = 0;
	while (start <= list.size()) {
		size_t end = list.find(',', start);
		if (end == std::string::npos) {
			end = list.size();
		}
		// For "a,,b" the pieces are "a" (0 to 1), an empty one at 2 that is skipped, and "b" (3 to
		// 4); start then becomes 5, past the size 4, and the loop ends.
		if (end > start) {
			out.push_back(list.substr(start, end - start));
		}
		start = end + 1;
	}
	return out;
}

bool CheckTrue(const CUnit &, const ButtonAction &)
{
	return true;
}

bool CheckFalse(const CUnit &, const ButtonAction &)
{
	return false;
}

bool CheckUpgrade(const CUnit &unit, const ButtonAction &button)
{
	// AllowArg is passed whole and not split, so this check works with a single identifier.
	return UpgradeIdentAllowed(*unit.Player, button.AllowArg) == 'R';
}

// One owned type from the list is enough; an empty list gives false.
bool CheckUnitsOr(const CUnit &unit, const ButtonAction &button)
{
	for (const std::string &ident : SplitArgs(button.AllowArg)) {
		if (unit.Player->CountUnitsOfTypeName(ident) > 0) {
			return true;
		}
	}
	return false;
}

// The first listed type the player has none of decides; an empty list gives true.
bool CheckUnitsAnd(const CUnit &unit, const ButtonAction &button)
{
	for (const std::string &ident : SplitArgs(button.AllowArg)) {
		if (unit.Player->CountUnitsOfTypeName(ident) == 0) {
			return false;
		}
	}
	return true;
}

bool CheckNetwork(const CUnit &, const ButtonAction &)
{
	return IsNetworkGame();
}

bool CheckNoNetwork(const CUnit &, const ButtonAction &)
{
	return !IsNetworkGame();
}

bool CheckNoWork(const CUnit &unit, const ButtonAction &)
{
	const int action = CurrentAction(unit);
	return action != UnitActionTrain && action != UnitActionUpgradeTo &&
	       action != UnitActionResearch;
}

bool CheckNoResearch(const CUnit &unit, const ButtonAction &)
{
	const int action = CurrentAction(unit);
	return action != UnitActionUpgradeTo && action != UnitActionResearch;
}

bool CheckAttack(const CUnit &unit, const ButtonAction &)
{
	return unit.Type->CanAttack;
}

bool CheckUpgradeTo(const CUnit &unit, const ButtonAction &button)
{
	// Stricter than the plain upgrade-to rule on activity, since the unit must be standing still,
	// but it asks only for the dependency.
	return CurrentAction(unit) == UnitActionStill && DependencyHolds(unit, button.ValueStr);
}

bool CheckResearch(const CUnit &unit, const ButtonAction &button)
{
	return CheckNoWork(unit, button) && MayBeMade(unit, button);
}

bool CheckSingleResearch(const CUnit &unit, const ButtonAction &button)
{
	if (!CheckResearch(unit, button)) {
		return false;
	}
	const int id = UpgradeIdByIdent(button.ValueStr);
	// A running timer for the upgrade refuses the button. The id is tested first because a
	// negative one must not index UpgradeTimers.
	return id < 0 || unit.Player->UpgradeTimers[id] == 0;
}

const struct {
	const char *name;
	ButtonCheckFunc check;
} ButtonChecks[] = {
	{"check-true", CheckTrue},
	{"check-false", CheckFalse},
	{"check-upgrade", CheckUpgrade},
	{"check-units-or", CheckUnitsOr},
	{"check-units-and", CheckUnitsAnd},
	{"check-network", CheckNetwork},
	{"check-no-network", CheckNoNetwork},
	{"check-no-work", CheckNoWork},
	{"check-no-research", CheckNoResearch},
	{"check-attack", CheckAttack},
	{"check-upgrade-to", CheckUpgradeTo},
	{"check-research", CheckResearch},
	{"check-single-research", CheckSingleResearch},
};

} // namespace

ButtonCheckFunc ButtonCheckByName(const std::string &name)
{
	for (const auto &entry : ButtonChecks) {
		if (name == entry.name) {
			return entry.check;
		}
	}
	// DefineButton relies on this null to reject an unknown check name with a script error.
	return nullptr;
}

bool IsButtonAllowed(const CUnit &unit, const ButtonAction &button)
{
	if (button.Allowed) {
		return button.Allowed(unit, button);
	}
	const CUnitType &type = *unit.Type;
	switch (button.Action) {
		case ButtonMove:
		case ButtonStop:
		case ButtonButton:
		case ButtonStandGround:
		case ButtonCancel:
			return true;
		case ButtonAttack:
			return type.CanAttack;
		case ButtonRepair:
			return type.RepairRange > 0;
		case ButtonHarvest:
			return !CarriesKeptResources(unit);
		case ButtonBuild:
		case ButtonResearch:
		case ButtonUpgradeTo:
			return MayBeMade(unit, button);
		case ButtonPatrol:
			return CanMove(unit);
		case ButtonAttackGround:
			return type.GroundAttack;
		case ButtonSpellCast:
			// A spell number that names no spell makes the button unusable.
			return SpellTypeBySlot(button.Value) && SpellDependencyMet(*unit.Player, button.Value);
		case ButtonUnload:
			return NumSelected > 0 && !Selected[0]->Type->CanTransport.empty() &&
			       Selected[0]->BoardCount > 0;
		case ButtonTrain:
			// With the training queue switched off, a unit that is already training cannot take a
			// second order; with it on, only MayBeMade decides.
			if (!EnableTrainingQueue && CurrentAction(unit) == UnitActionTrain) {
				return false;
			}
			return MayBeMade(unit, button);
		case ButtonReturn:
			return CarriesKeptResources(unit);
		case ButtonCancelUpgrade:
			return CurrentAction(unit) == UnitActionUpgradeTo ||
			       CurrentAction(unit) == UnitActionResearch;
		case ButtonCancelTrain:
			return CurrentAction(unit) == UnitActionTrain;
		case ButtonCancelBuild:
			return CurrentAction(unit) == UnitActionBuilt;
		default:
			return false;
	}
}
