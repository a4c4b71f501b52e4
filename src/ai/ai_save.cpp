// The computer players' section of a saved game: one DefineAiPlayer call
// per player with an AI state, and its reader. The reader checks the whole
// call into a new state first and installs it only when every tag passed,
// so a damaged section changes nothing and says why once.
#include <cstring>
#include <memory>

#include "ai/ai.h"
#include "ai/ai_state.h"
#include "kestrovan/iolib.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/script_core.h"
#include "kestrovan/script_literal.h"
#include "unit/unit.h"
#include "unit/unit_save.h"
#include "unit/unittype.h"
#include "unit/unittype_script.h"
#include "unit/upgrade.h"

namespace {

std::string Literal(const std::string &text)
{
	return ScriptStringLiteral(text);
}

// Writes one name and amount pair per resource slot, in slot order, since ReadCosts uses the
// position to place a resource whose name alone would not find it. The comma left after the last
// pair is legal inside a Lua table.
void SaveCosts(CFileStream &file, const char *tag, const int *values)
{
	file.Printf("  \"%s\", {", tag);
	for (int r = 0; r < MaxCosts; ++r) {
		file.Printf("%s, %d, ", Literal(DefaultResourceNames[r]).c_str(), values[r]);
	}
	file.Printf("},\n");
}

void SaveForce(CFileStream &file, int f, const CAiForce &force)
{
	// The force number comes first because ReadForce takes element 1 as the index and everything
	// after it as tags. A completed, attacking force 3 starts as {3, "complete", "attack", "role",
	// and so on; the flags stand alone, without a value.
	file.Printf("  \"force\", {%d, %s%s%s", f, force.Completed ? "\"complete\"," : "\"recruit\",",
	            force.Attacking ? " \"attack\"," : "", force.Defending ? " \"defend\"," : "");
	// The word after "role" can be the same as a flag word. ReadForce tells them apart by
	// position, taking the element right after "role" as its value.
	file.Printf(" \"role\", ");
	if (force.Role == AiForceRoleAttack) {
		file.Printf("\"attack\",");
	} else if (force.Role == AiForceRoleDefend) {
		file.Printf("\"defend\",");
	} else {
		file.Printf("\"unknown-%d\",", force.Role);
	}
	file.Printf("\n    \"types\", { ");
	// The wanted number goes before the identifier, so that "types" and "units" are both lists of
	// number and name pairs and one loop can read them.
	for (const AiForceWant &want : force.Types) {
		file.Printf("%d, %s, ", want.Want, Literal(want.Type->Ident).c_str());
	}
	file.Printf("},\n    \"units\", {");
	for (const CUnit *unit : force.Units) {
		// The slot number identifies the unit on reading. The type identifier beside it is fetched
		// by ReadForce but not compared with the unit found.
		file.Printf(" %d, %s,", unit->Slot, Literal(unit->Type->Ident).c_str());
	}
	file.Printf("},\n    \"state\", %d, \"goalx\", %d, \"goaly\", %d, \"must-transport\", %d,",
	            force.State, force.GoalX, force.GoalY, force.MustTransport ? 1 : 0);
	file.Printf("},\n");
}

void SavePlayerAi(CFileStream &file, int player, const CPlayerAi &ai)
{
	file.Printf("DefineAiPlayer(%d,\n", player);
	// A record read without a type has none; a line naming no type would
	// make the save one the loader refuses.
	if (ai.AiType) {
		file.Printf("  \"ai-type\", %s,\n", Literal(ai.AiType->Name).c_str());
	}
	// Must follow "ai-type": reading that tag sets the script to the type's own, and this value
	// then replaces it. In the other order a script differing from the type's would be lost.
	file.Printf("  \"script\", %s,\n", Literal(ai.Script).c_str());
	file.Printf("  \"script-debug\", %s,\n", ai.ScriptDebug ? "true" : "false");
	// An absolute game cycle, not a remaining time: AiSleep compares it with GameCycle, so it is
	// written unchanged.
	file.Printf("  \"sleep-cycles\", %u,\n", ai.SleepCycles);
	// Writes forces up to AiForceMax, not just the ones below AiScriptForceMax that scripts can
	// address.
	for (int f = 0; f < AiForceMax; ++f) {
		SaveForce(file, f, ai.Force[f]);
	}
	SaveCosts(file, "reserve", ai.Reserve);
	SaveCosts(file, "used", ai.Used);
	SaveCosts(file, "needed", ai.Needed);
	SaveCosts(file, "collect", ai.Collect);
	file.Printf("  \"need-mask\", {");
	for (int r = 0; r < MaxCosts; ++r) {
		// Bit r stands for resource r: a mask of 5 writes the names of resources 0 and 2. Names
		// are stored instead of the number, and the reader sets the bits again one by one.
		if (ai.NeedMask & (1 << r)) {
			file.Printf("%s, ", Literal(DefaultResourceNames[r]).c_str());
		}
	}
	file.Printf("},\n");
	// This tag has no value, so its presence means true. When it is missing, the new state's own
	// default stands.
	if (ai.NeedSupply) {
		file.Printf("  \"need-supply\",\n");
	}
	if (!ai.Exploration.empty()) {
		file.Printf("  \"exploration\", {");
		for (const AiExploreRequest &request : ai.Exploration) {
			file.Printf("{%d, %d, %d}, ", request.X, request.Y, request.Mask);
		}
		file.Printf("},\n");
	}
	file.Printf("  \"last-exploration-cycle\", %u,\n", ai.LastExplorationCycle);
	if (!ai.Transport.empty()) {
		file.Printf("  \"transport\", {");
		for (const AiTransportEntry &entry : ai.Transport) {
			file.Printf("{%d, ", entry.Unit->Slot);
			SaveOrder(entry.Order, file);
			file.Printf("}, ");
		}
		file.Printf("},\n");
	}
	file.Printf("  \"last-can-not-move-cycle\", %u,\n", ai.LastCanNotMoveCycle);
	file.Printf("  \"unit-type\", {");
	for (const AiUnitTypeRequest &request : ai.UnitTypeRequests) {
		// The file has the type before the count, the reverse of the order in which the reader
		// fills AiUnitTypeRequest.
		file.Printf("%s, ", Literal(request.Type->Ident).c_str());
		file.Printf("%d, ", request.Count);
	}
	file.Printf("},\n");
	file.Printf("  \"upgrade\", {");
	for (const CUnitType *type : ai.UpgradeToRequests) {
		file.Printf("%s, ", Literal(type->Ident).c_str());
	}
	file.Printf("},\n");
	file.Printf("  \"research\", {");
	for (const CUpgrade *upgrade : ai.ResearchRequests) {
		file.Printf("%s, ", Literal(upgrade->Ident).c_str());
	}
	file.Printf("},\n");
	file.Printf("  \"building\", {");
	for (const AiBuildQueueEntry &entry : ai.BuildQueue) {
		// Three elements per entry: type, made, wanted. With 1 of 3 made, the identifier is
		// followed by 1, 3. The reader steps by three and depends on this order.
		file.Printf("%s, %d, %d, ", Literal(entry.Type->Ident).c_str(), entry.Made, entry.Want);
	}
	file.Printf("},\n");
	file.Printf("  \"repair-building\", %d,\n", ai.RepairBuilding);
	file.Printf("  \"repair-workers\", {");
	for (int slot = 0; slot < static_cast<int>(ai.RepairWorkers.size()); ++slot) {
		// Zero positions are left out, because a new CPlayerAi starts with a zero for every unit
		// slot. The list is therefore made of slot and position pairs and not a plain array.
		if (ai.RepairWorkers[slot]) {
			file.Printf("%d, %d, ", slot, ai.RepairWorkers[slot]);
		}
	}
	// Closes the call. Lua allows a trailing comma in a table but not in an argument list, so the
	// last tag must be one that is written unconditionally and ends without a comma.
	file.Printf("})\n\n");
}

} // namespace

void SaveAi(CFileStream &file)
{
	file.Printf("\n--- -----------------------------------------\n");
	file.Printf("--- MODULE: AI (every computer player's state)\n\n");
	for (int p = 0; p < PlayerMax; ++p) {
		// Players without a state get no call, and loading the section leaves them as they are.
		if (Players[p].Ai) {
			SavePlayerAi(file, p, *Players[p].Ai);
		}
	}
}

/*----------------------------------------------------------------------------
--  DefineAiPlayer
----------------------------------------------------------------------------*/

namespace {

// The state being read; installed when the call ends well, dropped by the
// next call otherwise.
std::unique_ptr<CPlayerAi> Reading;

// The list value at index must be a table; its length.
int ListArgument(lua_State *l, int index)
{
	// The callers go on as if the value were a table, so they depend on LuaError not returning.
	// The same holds for the other checks in this reader.
	if (!lua_istable(l, index)) {
		LuaError(l, "incorrect argument");
	}
	return static_cast<int>(luaL_getn(l, index));
}

// Pushes element k of the table at index.
void Element(lua_State *l, int index, int k)
{
	lua_rawgeti(l, index, k);
}

// Pops the value again, so the stack is as high after the call as before and the caller's indices
// stay right. NumberElement works the same way.
const char *StringElement(lua_State *l, int index, int k)
{
	Element(l, index, k);
	const char *text = ScriptToString(l, -1);
	lua_pop(l, 1);
	return text;
}

int NumberElement(lua_State *l, int index, int k)
{
	Element(l, index, k);
	const int value = ScriptToNumber(l, -1);
	lua_pop(l, 1);
	return value;
}

CUnitType &UnitTypeNamed(lua_State *l, const char *ident)
{
	CUnitType *type = UnitTypeByIdent(ident);
	if (!type) {
		LuaErrorFormat(l, "unit type not found: %s", ident);
	}
	return *type;
}

// The live unit of a saved slot number.
CUnit &UnitOfSlot(lua_State *l, int slot)
{
	// The order of the tests matters: the range is checked before the array is read, and the
	// pointer before its Type. A slot whose unit has no type counts as empty.
	if (slot < 0 || slot >= UnitSlotMax || !UnitSlots[slot] || !UnitSlots[slot]->Type) {
		LuaErrorFormat(l, "no unit in slot %d", slot);
	}
	return *UnitSlots[slot];
}

// The resource of a saved name; the position k (0-6) wins when its name
// matches, so that resources without a name read back in place.
int ResourceNamed(lua_State *l, const char *name, int k)
{
	if (k >= 0 && k < MaxCosts && DefaultResourceNames[k] == name) {
		return k;
	}
	const int r = FindResourceByName(name);
	if (r < 0 || r >= MaxCosts) {
		LuaErrorFormat(l, "Unsupported resource: %s", name);
	}
	return r;
}

void ReadCosts(lua_State *l, int index, int *out)
{
	// Elements are taken in pairs, and an odd one left at the end is ignored. Resources not listed
	// keep the value the array already had.
	const int n = ListArgument(l, index);
	for (int k = 1; k + 1 <= n; k += 2) {
		// k runs 1, 3, 5, so k / 2 gives the positions 0, 1, 2 in which SaveCosts wrote the pairs.
		const int r = ResourceNamed(l, StringElement(l, index, k), k / 2);
		out[r] = NumberElement(l, index, k + 1);
	}
}

void ReadForce(lua_State *l, int index, CPlayerAi &ai)
{
	const int n = ListArgument(l, index);
	const int f = NumberElement(l, index, 1);
	// Checked before the reference is formed, since the number comes from the file and indexes a
	// fixed range of forces.
	if (f < 0 || f >= AiForceMax) {
		LuaErrorFormat(l, "force out of range: %d", f);
	}
	CAiForce &force = ai.Force[f];
	// Tags with a value advance k themselves with ++k; the loop's own step then moves to the next
	// tag. A new tag with a value must do the same, or its value would be read as a tag.
	for (int k = 2; k <= n; ++k) {
		const char *tag = StringElement(l, index, k);
		if (!strcmp(tag, "complete")) {
			force.Completed = true;
		} else if (!strcmp(tag, "recruit")) {
			force.Completed = false;
		} else if (!strcmp(tag, "attack")) {
			force.Attacking = true;
		} else if (!strcmp(tag, "defend")) {
			force.Defending = true;
		} else if (!strcmp(tag, "role")) {
			const char *role = StringElement(l, index, ++k);
			if (!strcmp(role, "attack")) {
				force.Role = AiForceRoleAttack;
			} else if (!strcmp(role, "defend")) {
				force.Role = AiForceRoleDefend;
			} else {
				LuaErrorFormat(l, "Unsupported force tag: %s", role);
			}
		} else if (!strcmp(tag, "types") || !strcmp(tag, "units")) {
			Element(l, index, ++k);
			// Takes the absolute index of the list, because the element reads below push values
			// and an index of -1 would then mean something else.
			const int list = lua_gettop(l);
			const int m = ListArgument(l, list);
			for (int j = 1; j + 1 <= m; j += 2) {
				const int number = NumberElement(l, list, j);
				const char *ident = StringElement(l, list, j + 1);
				// Just "types" and "units" get here, so the first letter is enough to choose. For
				// "types" the number is the count wanted, for "units" it is a slot.
				if (tag[0] == 't') {
					force.Types.push_back({number, &UnitTypeNamed(l, ident)});
				} else {
					force.Units.push_back(&UnitOfSlot(l, number));
				}
			}
			lua_pop(l, 1);
		} else if (!strcmp(tag, "state")) {
			force.State = NumberElement(l, index, ++k);
		} else if (!strcmp(tag, "goalx")) {
			force.GoalX = NumberElement(l, index, ++k);
		} else if (!strcmp(tag, "goaly")) {
			force.GoalY = NumberElement(l, index, ++k);
		} else if (!strcmp(tag, "must-transport")) {
			force.MustTransport = NumberElement(l, index, ++k) != 0;
		} else {
			LuaErrorFormat(l, "Unsupported force tag: %s", tag);
		}
	}
}

void ReadExploration(lua_State *l, int index, CPlayerAi &ai)
{
	const int n = ListArgument(l, index);
	for (int k = 1; k <= n; ++k) {
		Element(l, index, k);
		const int entry = lua_gettop(l);
		// An entry must have exactly x, y and mask. A different length raises an error instead of
		// filling the request in part.
		if (ListArgument(l, entry) != 3) {
			LuaError(l, "incorrect argument");
		}
		// A braced list is evaluated from left to right, so the three reads happen in the order of
		// the fields, and each leaves the stack level.
		ai.Exploration.push_back(
			{NumberElement(l, entry, 1), NumberElement(l, entry, 2), NumberElement(l, entry, 3)});
		lua_pop(l, 1);
	}
}

void ReadTransport(lua_State *l, int index, CPlayerAi &ai)
{
	const int n = ListArgument(l, index);
	for (int k = 1; k <= n; ++k) {
		Element(l, index, k);
		const int entry = lua_gettop(l);
		if (ListArgument(l, entry) != 2) {
			LuaError(l, "incorrect argument");
		}
		AiTransportEntry transport;
		transport.Unit = &UnitOfSlot(l, NumberElement(l, entry, 1));
		// The order's table is left on top of the stack, where VsfParseOrder is called with it.
		Element(l, entry, 2);
		if (!lua_istable(l, -1)) {
			LuaError(l, "incorrect argument");
		}
		VsfParseOrder(l, transport.Order);
		// Removes the order's table and the entry, so that the next round starts from the same
		// stack height.
		lua_pop(l, 2);
		ai.Transport.push_back(transport);
	}
}

} // namespace

// DefineAiPlayer(player, tag, value, ...)
int VsfDefineAiPlayer(lua_State *l)
{
	// Taken before anything is pushed, so it counts the arguments alone.
	const int args = lua_gettop(l);
	// The state is read back between games: during a computer player's
	// turn, replacing a state would free the one the turn is working on.
	if (CurrentPlayerAi) {
		LuaError(l, "DefineAiPlayer cannot run during a computer player's turn");
	}
	const int player = ScriptToNumber(l, 1);
	if (!IsValidPlayerIndex(player)) {
		LuaErrorFormat(l, "bad player number: %d", player);
	}
	// Held outside the function, the half-read state still has an owner when an error leaves the
	// call early. The player's present state is not touched until the end.
	Reading.reset(new CPlayerAi);
	CPlayerAi &ai = *Reading;
	ai.Player = &Players[player];
	for (int j = 2; j <= args; ++j) {
		const char *tag = ScriptToString(l, j);
		if (!strcmp(tag, "need-supply")) {
			ai.NeedSupply = true;
			continue;
		}
		// From here on each tag has a value: j moves to it, and a tag that ends the argument list
		// is an error. This is why "need-supply" is handled above.
		if (++j > args) {
			LuaError(l, "incorrect argument");
		}
		if (!strcmp(tag, "ai-type")) {
			const char *name = ScriptToString(l, j);
			ai.AiType = nullptr;
			// The first type of that name is taken. DefineAi inserts at the front, so among types
			// of equal name this is the one defined last.
			for (CAiType *type : AiTypes) {
				if (type->Name == name) {
					ai.AiType = type;
					break;
				}
			}
			if (!ai.AiType) {
				LuaErrorFormat(l, "ai-type not found: %s", name);
			}
			// A default for a call without a "script" tag; one that follows replaces it.
			ai.Script = ai.AiType->Script;
		} else if (!strcmp(tag, "script")) {
			ai.Script = ScriptToString(l, j);
		} else if (!strcmp(tag, "script-debug")) {
			ai.ScriptDebug = ScriptToBoolean(l, j) != 0;
		} else if (!strcmp(tag, "sleep-cycles")) {
			ai.SleepCycles = ScriptToUnsigned(l, j);
		} else if (!strcmp(tag, "force")) {
			ReadForce(l, j, ai);
		} else if (!strcmp(tag, "reserve")) {
			ReadCosts(l, j, ai.Reserve);
		} else if (!strcmp(tag, "used")) {
			ReadCosts(l, j, ai.Used);
		} else if (!strcmp(tag, "needed")) {
			ReadCosts(l, j, ai.Needed);
		} else if (!strcmp(tag, "collect")) {
			ReadCosts(l, j, ai.Collect);
		} else if (!strcmp(tag, "need-mask")) {
			const int n = ListArgument(l, j);
			for (int k = 1; k <= n; ++k) {
				const int r = FindResourceByName(StringElement(l, j, k));
				// A name that is not found is skipped here, while ReadCosts raises an error for
				// it.
				if (r >= 0 && r < MaxCosts) {
					ai.NeedMask |= 1 << r;
				}
			}
		} else if (!strcmp(tag, "exploration")) {
			ReadExploration(l, j, ai);
		} else if (!strcmp(tag, "last-exploration-cycle")) {
			ai.LastExplorationCycle = ScriptToUnsigned(l, j);
		} else if (!strcmp(tag, "transport")) {
			ReadTransport(l, j, ai);
		} else if (!strcmp(tag, "last-can-not-move-cycle")) {
			ai.LastCanNotMoveCycle = ScriptToUnsigned(l, j);
		} else if (!strcmp(tag, "unit-type")) {
			// If the tag is given twice, the last list counts. The other request lists are
			// appended to.
			ai.UnitTypeRequests.clear();
			const int n = ListArgument(l, j);
			for (int k = 1; k + 1 <= n; k += 2) {
				CUnitType &type = UnitTypeNamed(l, StringElement(l, j, k));
				ai.UnitTypeRequests.push_back({NumberElement(l, j, k + 1), &type});
			}
		} else if (!strcmp(tag, "upgrade")) {
			const int n = ListArgument(l, j);
			for (int k = 1; k <= n; ++k) {
				ai.UpgradeToRequests.push_back(&UnitTypeNamed(l, StringElement(l, j, k)));
			}
		} else if (!strcmp(tag, "research")) {
			const int n = ListArgument(l, j);
			for (int k = 1; k <= n; ++k) {
				const char *ident = StringElement(l, j, k);
				CUpgrade *upgrade = CUpgrade::Get(ident);
				if (!upgrade) {
					LuaErrorFormat(l, "upgrade not found: %s", ident);
				}
				ai.ResearchRequests.push_back(upgrade);
			}
		} else if (!strcmp(tag, "building")) {
			const int n = ListArgument(l, j);
			for (int k = 1; k + 2 <= n; k += 3) {
				CUnitType &type = UnitTypeNamed(l, StringElement(l, j, k));
				const int made = NumberElement(l, j, k + 1);
				// The fields are filled as wanted, made, type, while the file has type, made,
				// wanted; element k + 2 therefore comes first.
				ai.BuildQueue.push_back({NumberElement(l, j, k + 2), made, &type});
			}
		} else if (!strcmp(tag, "repair-building")) {
			ai.RepairBuilding = ScriptToNumber(l, j);
		} else if (!strcmp(tag, "repair-workers")) {
			const int n = ListArgument(l, j);
			for (int k = 1; k + 1 <= n; k += 2) {
				const int slot = NumberElement(l, j, k);
				if (slot < 0 || slot >= static_cast<int>(ai.RepairWorkers.size())) {
					LuaErrorFormat(l, "repair slot out of range: %d", slot);
				}
				// The position of the next repairer to try: never negative.
				const int position = NumberElement(l, j, k + 1);
				if (position < 0) {
					LuaErrorFormat(l, "repair position out of range: %d", position);
				}
				ai.RepairWorkers[slot] = position;
			}
		} else {
			LuaErrorFormat(l, "Unsupported tag: %s", tag);
		}
	}
	// A second call for the player replaces the first state.
	FreePlayerAi(Players[player]);
	// Ownership passes to the player, and Reading is empty again. FreePlayerAi deletes the state
	// later.
	Players[player].Ai = Reading.release();
	return 0;
}
