// Unit-type equivalences and the helper tables of the computer players,
// which say who trains, builds, upgrades to, researches and repairs what:
// derived from the command-button definitions and the unit types.
#include "ai/ai_helpers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "ai/ai_state.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "ui/button_action.h"
#include "unit/depend.h"
#include "unit/unittype.h"
#include "unit/unittype_script.h"
#include "unit/upgrade.h"

// Turns the button definitions and the unit types into tables that lead from a wanted product to
// the types able to make it, and keeps classes of interchangeable types beside them. The script
// entry point fills the tables first and then records each declared equivalence twice, in the
// Equiv table and in the class vector. Table entries go through one function that grows the table
// and drops duplicates. Lookups by class expand a type to the slots of its class, filter them by
// what the current AI player may make and sort them by priority.
AiHelperTables AiHelpers;
std::vector<int> AiEquivClass;

namespace {

const std::vector<CUnitType *> NoTypes;

// New slots are appended as classes of their own, so classes declared earlier stay as they are.
// With 3 entries and 5 unit types it appends 3 and 4.
void GrowEquivalences()
{
	while (AiEquivClass.size() < UnitTypes.size()) {
		AiEquivClass.push_back(static_cast<int>(AiEquivClass.size()));
	}
}

} // namespace

// The result refers into the table or to a shared empty list, so don't hold it across an
// AiHelperAdd that may resize the same table.
const std::vector<CUnitType *> &AiHelperList(const AiHelperTable &table, int index)
{
	if (index < 0 || index >= static_cast<int>(table.size())) {
		return NoTypes;
	}
	return table[index];
}

void AiHelperAdd(AiHelperTable &table, int index, CUnitType *type)
{
	if (index < 0 || !type) {
		return;
	}
	if (index >= static_cast<int>(table.size())) {
		// The gap is filled with empty lists: index 7 in a table of 3 creates entries 3 to 7.
		table.resize(index + 1);
	}
	std::vector<CUnitType *> &list = table[index];
	for (const CUnitType *t : list) {
		if (t == type) {
			return;
		}
	}
	list.push_back(type);
}

int AiClassOf(int slot)
{
	if (slot >= 0 && slot < static_cast<int>(AiEquivClass.size())) {
		return AiEquivClass[slot];
	}
	return slot;
}

CUnitType *AiClassRepresentative(const CUnitType &type)
{
	const int cls = AiClassOf(type.Slot);
	if (cls >= 0 && cls < static_cast<int>(UnitTypes.size())) {
		return UnitTypes[cls];
	}
	// Reached when the class number has no entry in UnitTypes; the type then stands for itself.
	return const_cast<CUnitType *>(&type);
}

void AiClearEquivalences()
{
	AiEquivClass.clear();
	GrowEquivalences();
}

void AiFitEquivalences()
{
	GrowEquivalences();
}

void AiNewUnitTypeEquiv(const CUnitType &a, const CUnitType &b)
{
	// Both slots need an entry first, since the loop below can only rewrite classes that are
	// stored in the vector.
	GrowEquivalences();
	const int ca = AiClassOf(a.Slot);
	const int cb = AiClassOf(b.Slot);
	const int low = std::min(ca, cb);
	const int high = std::max(ca, cb);
	// Every member of the higher class moves, which keeps equivalence transitive and the smallest
	// slot as the name. From 0,1,2,3 joining slots 1 and 3 gives 0,1,2,1; joining 0 and 3 then
	// gives 0,0,2,0.
	for (int &cls : AiEquivClass) {
		if (cls == high) {
			cls = low;
		}
	}
}

std::vector<int> AiFindUnitTypeEquiv(const CUnitType &type)
{
	const int cls = AiClassOf(type.Slot);
	std::vector<int> slots;
	bool self = false;
	for (int s = 0; s < static_cast<int>(AiEquivClass.size()); ++s) {
		if (AiEquivClass[s] == cls) {
			slots.push_back(s);
			self = self || s == type.Slot;
		}
	}
	// A slot past the end of the vector is not met by the loop, so it is added here and the result
	// holds at least the type itself.
	if (!self) {
		slots.push_back(type.Slot);
	}
	return slots;
}

std::vector<int> AiFindAvailableUnitTypeEquiv(const CUnitType &type)
{
	std::vector<int> slots = AiFindUnitTypeEquiv(type);
	// CurrentPlayerAi must be set before this call.
	const CPlayer &player = *CurrentPlayerAi->Player;
	for (size_t i = 0; i < slots.size();) {
		if (!CheckDependByIdent(player, UnitTypes[slots[i]]->Ident)) {
			// The last slot fills the hole and i stays put, so the moved slot is tested next. If 2
			// fails in 2,5,7 the list becomes 7,5.
			slots[i] = slots.back();
			slots.pop_back();
		} else {
			++i;
		}
	}
	// Highest priority ends up first. Equal priorities are not guaranteed to stand in slot order,
	// because the removal and the swaps both disturb it.
	for (size_t j = 0; j < slots.size(); ++j) {
		for (size_t k = j + 1; k < slots.size(); ++k) {
			if (UnitTypes[slots[k]]->Priority > UnitTypes[slots[j]]->Priority) {
				std::swap(slots[j], slots[k]);
			}
		}
	}
	return slots;
}

std::vector<CUnitType *> AiParseUnitMask(const std::string &mask)
{
	std::vector<CUnitType *> types;
	if (mask == "*") {
		return UnitTypes;
	}
	// Only the pieces that stand between two commas are identifiers.
	size_t start = mask.find(',');
	// The outer commas matter: ",a,b," yields a and b, while "a,b,c" yields only b.
	while (start != std::string::npos) {
		const size_t end = mask.find(',', start + 1);
		if (end == std::string::npos) {
			break;
		}
		const std::string ident = mask.substr(start + 1, end - start - 1);
		if (!ident.empty()) {
			if (CUnitType *type = UnitTypeByIdent(ident)) {
				types.push_back(type);
			} else {
				fprintf(stderr, "AI helpers: unknown unit type `%s' in a button's unit mask\n",
				        ident.c_str());
			}
		}
		// The closing comma also opens the next piece, so neighbouring identifiers share one
		// comma.
		start = end;
	}
	return types;
}

void AiInitHelpers(const std::vector<ButtonAction *> &buttons)
{
	GrowEquivalences();
	std::vector<CUnitType *> repairable;
	std::vector<CUnitType *> supply;
	for (CUnitType *type : UnitTypes) {
		if (type->RepairHP > 0) {
			repairable.push_back(type);
		}
		if (type->Supply > 0) {
			supply.push_back(type);
		}
	}
	// Best supply per cost first; a type that costs nothing scores highest
	// and equal scores keep the unit-type order.
	auto score = [](const CUnitType &type) {
		unsigned cost = 0;
		for (int c = 0; c < MaxCosts; ++c) {
			cost += static_cast<unsigned>(type.DefaultCosts[c]);
		}
		return cost ? static_cast<float>(type.Supply) / static_cast<float>(cost)
		            : std::numeric_limits<float>::infinity();
	};
	// Repeatedly takes the best remaining type, so append order is rank. Supply 4 at cost 500
	// scores 0.008 and goes before supply 1 at cost 250 with 0.004. Types already listed by an
	// earlier call keep their place.
	while (!supply.empty()) {
		size_t best = 0;
		for (size_t i = 1; i < supply.size(); ++i) {
			if (score(*supply[i]) > score(*supply[best])) {
				best = i;
			}
		}
		AiHelperAdd(AiHelpers.UnitLimit, 0, supply[best]);
		supply.erase(supply.begin() + best);
	}

	for (const ButtonAction *button : buttons) {
		AiHelperTable *table = nullptr;
		// A negative index means the product is not resolved yet; only research fills it in the
		// switch, from upgrade ids instead of unit slots.
		int index = -1;
		switch (button->Action) {
		case ButtonRepair:
			for (CUnitType *type : AiParseUnitMask(button->UnitMask)) {
				// The button names no target, so each type in its mask is entered as a repairer of
				// every type with RepairHP above zero.
				for (CUnitType *target : repairable) {
					AiHelperAdd(AiHelpers.Repair, target->Slot, type);
				}
			}
			continue;
		case ButtonBuild: table = &AiHelpers.Build; break;
		case ButtonTrain: table = &AiHelpers.Train; break;
		case ButtonUpgradeTo: table = &AiHelpers.UpgradeTo; break;
		case ButtonResearch:
			table = &AiHelpers.Research;
			index = UpgradeIdByIdent(button->ValueStr);
			if (index < 0) {
				fprintf(stderr, "AI helpers: a research button names no upgrade: `%s'\n",
				        button->ValueStr.c_str());
				continue;
			}
			break;
		default: continue;
		}
		if (index < 0) {
			const CUnitType *target = UnitTypeByIdent(button->ValueStr);
			if (!target) {
				fprintf(stderr, "AI helpers: a button names no unit type: `%s'\n",
				        button->ValueStr.c_str());
				continue;
			}
			index = target->Slot;
		}
		for (CUnitType *type : AiParseUnitMask(button->UnitMask)) {
			AiHelperAdd(*table, index, type);
		}
	}
}

void AiCleanHelpers()
{
	// References obtained from AiHelperList into the old tables end here; the equivalence classes
	// are left untouched.
	AiHelpers = AiHelperTables();
}

// DefineAiHelper({tag, ...}, ...)
int VsfDefineAiHelper(lua_State *l)
{
	// Works from the buttons defined so far, so the script has to define them before it calls
	// this.
	AiInitHelpers(ButtonDefinitions);
	const int args = lua_gettop(l);
	for (int j = 1; j <= args; ++j) {
		if (!lua_istable(l, j)) {
			LuaError(l, "incorrect argument");
		}
		const int n = static_cast<int>(luaL_getn(l, j));
		lua_rawgeti(l, j, 1);
		const char *tag = ScriptToString(l, -1);
		lua_pop(l, 1);
		// Lists with these tags are accepted but their contents are not read, since the tables
		// come from the buttons and unit types.
		static const char *const ignored[] = {"build", "train", "upgrade", "research", "unit-limit",
		                                      "repair"};
		bool skip = false;
		for (const char *word : ignored) {
			skip = skip || !strcmp(tag, word);
		}
		if (skip) {
			continue;
		}
		if (strcmp(tag, "unit-equiv")) {
			LuaErrorFormat(l, "unknown tag: %s", tag);
		}
		const CUnitType *base = nullptr;
		for (int k = 2; k <= n; ++k) {
			lua_rawgeti(l, j, k);
			const char *ident = ScriptToString(l, -1);
			CUnitType *type = UnitTypeByIdent(ident);
			if (!type) {
				LuaErrorFormat(l, "unknown unittype: %s", ident);
			}
			lua_pop(l, 1);
			// The first identifier becomes the base of the rest: a list naming A, B, C stores B
			// and C under A and puts all three in one class.
			if (!base) {
				base = type;
				continue;
			}
			AiHelperAdd(AiHelpers.Equiv, base->Slot, type);
			AiNewUnitTypeEquiv(*base, *type);
		}
	}
	return 0;
}
