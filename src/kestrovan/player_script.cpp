// The players' script functions: the local player, limits, relations,
// races, colours, and reading and setting player data. Player numbers,
// race and colour counts are checked: a script cannot reach outside the
// sixteen records, the eight races or the sixteen colour sets.
#include "kestrovan/player.h"

#include <cstring>

#include "kestrovan/script.h"
#include "kestrovan/script_core.h"
#include "kestrovan/selection.h"
#include "network/send.h"
#include "orders/commands.h"
#include "unit/unit.h"
#include "unit/unit_cache.h"
#include "unit/unit_damage.h"
#include "unit/unittype.h"
#include "unit/unittype_script.h"

namespace {

// Units found in an area, copied before any of them changes owner.
CUnit *Found[UnitMax];

int VsfGetThisPlayer(lua_State *l)
{
	LuaCheckArgs(l, 0);
	lua_pushnumber(l, ThisPlayer ? ThisPlayer->Index : 0);
	return 1;
}

int VsfSetThisPlayer(lua_State *l)
{
	LuaCheckArgs(l, 1);
	ThisPlayer = VsfGetPlayer(l, 1);
	lua_pushnumber(l, ThisPlayer->Index);
	return 1;
}

int VsfSetMaxSelectable(lua_State *l)
{
	LuaCheckArgs(l, 1);
	const int n = ScriptToNumber(l, 1);
	// Selection arrays hold at most every live unit.
	if (n < 1 || n > UnitMax) {
		LuaError(l, "incorrect argument");
	}
	MaxSelectable = n;
	lua_pushnumber(l, n);
	return 1;
}

// SetAllPlayersUnitLimit and its two siblings: the limit of all 16.
template <int CPlayer::*Limit>
int SetAllPlayersLimit(lua_State *l)
{
	LuaCheckArgs(l, 1);
	const int n = ScriptToNumber(l, 1);
	for (CPlayer &player : Players) {
		player.*Limit = n;
	}
	lua_pushnumber(l, n);
	return 1;
}

// Through the send function: logged, and in a network game run by every
// host alike.
void SetDiplomacy(lua_State *l, int player, int stateIndex, int otherIndex)
{
	const int state = DiplomacyStateByName(ScriptToString(l, stateIndex));
	const int other = VsfGetPlayer(l, otherIndex)->Index;
	if (state >= 0) {
		SendCommandDiplomacy(player, state, other);
	}
}

int VsfSetDiplomacy(lua_State *l)
{
	LuaCheckArgs(l, 3);
	SetDiplomacy(l, VsfGetPlayer(l, 1)->Index, 2, 3);
	return 0;
}

// Diplomacy(state, other): for the local player; nothing without one.
int VsfDiplomacy(lua_State *l)
{
	LuaCheckArgs(l, 2);
	if (ThisPlayer) {
		SetDiplomacy(l, ThisPlayer->Index, 1, 2);
	}
	return 0;
}

int VsfSetSharedVision(lua_State *l)
{
	LuaCheckArgs(l, 3);
	const int player = VsfGetPlayer(l, 1)->Index;
	const bool on = ScriptToBoolean(l, 2) != 0;
	SendCommandSharedVision(player, on, VsfGetPlayer(l, 3)->Index);
	return 0;
}

int VsfSharedVision(lua_State *l)
{
	LuaCheckArgs(l, 2);
	const bool on = ScriptToBoolean(l, 1) != 0;
	const int other = VsfGetPlayer(l, 2)->Index;
	if (ThisPlayer) {
		SendCommandSharedVision(ThisPlayer->Index, on, other);
	}
	return 0;
}

// SetAiType(player, name, ...)
int VsfSetAiType(lua_State *l)
{
	if (lua_gettop(l) < 2) {
		LuaError(l, "incorrect argument");
	}
	VsfGetPlayer(l, 1)->AiName = ScriptToString(l, 2);
	return 0;
}

int VsfNewColors(lua_State *l)
{
	LuaCheckArgs(l, 0);
	SetPlayersPalette();
	return 0;
}

// DefinePlayerColorIndex(start, count): count colours from palette index
// start; every slot's colours are cleared to count black ones.
int VsfDefinePlayerColorIndex(lua_State *l)
{
	LuaCheckArgs(l, 2);
	const int start = ScriptToNumber(l, 1);
	const int count = ScriptToNumber(l, 2);
	// A palette has 256 entries.
	if (start < 0 || count < 0 || start > 256 - count) {
		LuaError(l, "incorrect argument");
	}
	PlayerColorStart = start;
	NumPlayerColors = count;
	for (int i = 0; i < PlayerMax; ++i) {
		PlayerColorSetRGB[i].assign(count, SDL_Color{0, 0, 0, 0});
		PlayerColorSetPixels[i].assign(count, 0);
	}
	return 0;
}

// One colour {r, g, b} at the top of the stack.
SDL_Color ColorAtTop(lua_State *l)
{
	int rgb[3];
	ReadScriptNumbers(l, 3, rgb);
	return SDL_Color{Uint8(rgb[0]), Uint8(rgb[1]), Uint8(rgb[2]), 0};
}

// DefinePlayerColors({name, {{r, g, b}, ...}, ...}): set k fills slot k.
int VsfDefinePlayerColors(lua_State *l)
{
	LuaCheckArgs(l, 1);
	if (!lua_istable(l, 1)) {
		LuaError(l, "incorrect argument");
	}
	const int n = int(lua_objlen(l, 1));
	if (n / 2 > PlayerMax) {
		LuaError(l, "incorrect argument"); // at most one set per slot
	}
	for (int k = 0; 2 * k < n; ++k) {
		lua_rawgeti(l, 1, 2 * k + 1);
		const char *name = ScriptToString(l, -1);
		lua_rawgeti(l, 1, 2 * k + 2);
		if (!lua_istable(l, -1)) {
			LuaError(l, "incorrect argument");
		}
		if (int(lua_objlen(l, -1)) != NumPlayerColors) {
			LuaErrorFormat(l, "You should use %d colors (See DefinePlayerColorIndex())",
			               NumPlayerColors);
		}
		PlayerColorSetNames[k] = name;
		for (int c = 0; c < NumPlayerColors; ++c) {
			lua_rawgeti(l, -1, c + 1);
			PlayerColorSetRGB[k][c] = ColorAtTop(l);
			lua_pop(l, 1);
		}
		lua_pop(l, 2);
	}
	return 0;
}

// DefineRaceNames("race", {"name", n, "display", d, "visible"}, ...)
int VsfDefineRaceNames(lua_State *l)
{
	PlayerRaces.Count = 0;
	const int args = lua_gettop(l);
	for (int j = 1; j <= args; ++j) {
		const char *tag = ScriptToString(l, j);
		if (strcmp(tag, "race")) {
			LuaErrorFormat(l, "Unsupported tag: %s", tag);
		}
		if (++j > args || !lua_istable(l, j)) {
			LuaError(l, "incorrect argument");
		}
		if (PlayerRaces.Count >= MaxRaces) {
			LuaErrorFormat(l, "At most %d races", MaxRaces);
		}
		PlayerRace &race = PlayerRaces.Race[PlayerRaces.Count++];
		race = PlayerRace();
		const int n = int(lua_objlen(l, j));
		for (int k = 1; k <= n; ++k) {
			lua_rawgeti(l, j, k);
			const char *key = ScriptToString(l, -1);
			if (!strcmp(key, "visible")) {
				race.Visible = true;
			} else if (!strcmp(key, "name") || !strcmp(key, "display")) {
				lua_rawgeti(l, j, ++k);
				(key[0] == 'n' ? race.Name : race.Display) = ScriptToString(l, -1);
				lua_pop(l, 1);
			} else {
				LuaErrorFormat(l, "Unsupported tag: %s", key);
			}
			lua_pop(l, 1);
		}
	}
	return 0;
}

// ChangeUnitsOwner({x1, y1}, {x2, y2}, old, new): corners included; the
// units are taken from the last found to the first.
int VsfChangeUnitsOwner(lua_State *l)
{
	LuaCheckArgs(l, 4);
	int from[2], to[2];
	lua_pushvalue(l, 1);
	ReadScriptNumbers(l, 2, from);
	lua_pushvalue(l, 2);
	ReadScriptNumbers(l, 2, to);
	lua_pop(l, 2);
	const CPlayer &old = *VsfGetPlayer(l, 3);
	CPlayer &owner = *VsfGetPlayer(l, 4);
	// A unit of a player who takes no part in the game would make every
	// later save one that cannot be loaded.
	if (owner.Type == PlayerNobody) {
		printf("ChangeUnitsOwner: player %d does not exist\n", int(&owner - Players));
		LuaError(l, "bad player");
	}
	if (to[0] < from[0] || to[1] < from[1]) {
		return 0;
	}
	const int n = UnitCacheSelect(from[0], from[1], to[0] + 1, to[1] + 1, Found);
	for (int i = n; i-- > 0;) {
		// Dying and dead units have left their owner's books already.
		if (Found[i]->Player == &old && !IsDeadOrDying(*Found[i])) {
			ChangeUnitOwner(*Found[i], owner);
		}
	}
	return 0;
}

// The resource named by the argument; raises "Invalid resource".
int ResourceArgument(lua_State *l, int index)
{
	const char *name = ScriptToString(l, index);
	const int resource = FindResourceByName(name);
	if (resource < 0) {
		LuaErrorFormat(l, "Invalid resource \"%s\"", name);
	}
	return resource;
}

// The number fields of GetPlayerData and SetPlayerData.
struct NumberField
{
	const char *Name;
	int CPlayer::*Field;
	bool Settable;
};
const NumberField NumberFields[] = {
	{"TotalNumUnits", &CPlayer::TotalNumUnits, false},
	{"NumBuildings", &CPlayer::NumBuildings, false},
	{"Supply", &CPlayer::Supply, false},
	{"Demand", &CPlayer::Demand, false},
	{"UnitLimit", &CPlayer::UnitLimit, true},
	{"BuildingLimit", &CPlayer::BuildingLimit, true},
	{"TotalUnitLimit", &CPlayer::TotalUnitLimit, true},
	{"Score", &CPlayer::Score, true},
	{"TotalUnits", &CPlayer::TotalUnits, true},
	{"TotalBuildings", &CPlayer::TotalBuildings, true},
	{"TotalRazings", &CPlayer::TotalRazings, true},
	{"TotalKills", &CPlayer::TotalKills, true},
};

const NumberField *FindNumberField(const char *name)
{
	for (const NumberField &f : NumberFields) {
		if (!strcmp(name, f.Name)) {
			return &f;
		}
	}
	return nullptr;
}

const char *RaceName(const CPlayer &player)
{
	return player.Race >= 0 && player.Race < MaxRaces ? PlayerRaces.Race[player.Race].Name.c_str() : "";
}

// GetPlayerData(player, field [, extra])
int VsfGetPlayerData(lua_State *l)
{
	if (lua_gettop(l) < 2) {
		LuaError(l, "incorrect argument");
	}
	const CPlayer &p = *VsfGetPlayer(l, 1);
	const char *field = ScriptToString(l, 2);
	if (!strcmp(field, "Name")) {
		lua_pushstring(l, p.Name.c_str());
	} else if (!strcmp(field, "RaceName")) {
		lua_pushstring(l, RaceName(p));
	} else if (!strcmp(field, "Resources") || !strcmp(field, "TotalResources")) {
		LuaCheckArgs(l, 3);
		const int resource = ResourceArgument(l, 3);
		lua_pushnumber(l, field[0] == 'R' ? p.Resources[resource] : p.TotalResources[resource]);
	} else if (!strcmp(field, "UnitTypesCount")) {
		LuaCheckArgs(l, 3);
		lua_pushvalue(l, 3);
		const CUnitType *type = VsfGetUnitType(l);
		lua_pop(l, 1);
		lua_pushnumber(l, type ? p.UnitTypesCount[type->Slot] : 0);
	} else if (!strcmp(field, "AiEnabled")) {
		lua_pushboolean(l, p.AiEnabled);
	} else if (const NumberField *f = FindNumberField(field)) {
		lua_pushnumber(l, p.*f->Field);
	} else {
		LuaErrorFormat(l, "Invalid field: %s", field);
	}
	return 1;
}

// The race of that name. The empty name is the first race: files written
// while no races were defined name every player's race so.
int RaceIndex(const char *name)
{
	for (int i = 0; i < PlayerRaces.Count && i < MaxRaces; ++i) {
		if (PlayerRaces.Race[i].Name == name) {
			return i;
		}
	}
	return name[0] ? -1 : 0;
}

// SetPlayerData(player, field, value [, extra])
int VsfSetPlayerData(lua_State *l)
{
	if (lua_gettop(l) < 3) {
		LuaError(l, "incorrect argument");
	}
	CPlayer &p = *VsfGetPlayer(l, 1);
	const char *field = ScriptToString(l, 2);
	const NumberField *number = FindNumberField(field);
	if (!strcmp(field, "Name")) {
		p.SetName(ScriptToString(l, 3));
	} else if (!strcmp(field, "RaceName")) {
		const char *name = ScriptToString(l, 3);
		const int race = RaceIndex(name);
		if (race < 0) {
			LuaErrorFormat(l, "invalid race name '%s'", name);
		}
		p.Race = race;
	} else if (!strcmp(field, "Resources") || !strcmp(field, "TotalResources")) {
		LuaCheckArgs(l, 4);
		const int resource = ResourceArgument(l, 3);
		(field[0] == 'R' ? p.Resources : p.TotalResources)[resource] = ScriptToNumber(l, 4);
	} else if (number && number->Settable) {
		p.*number->Field = ScriptToNumber(l, 3);
	} else {
		LuaErrorFormat(l, "Invalid field: %s", field);
	}
	return 0;
}

} // namespace

int PlayerRaceByName(const char *name)
{
	return RaceIndex(name);
}

std::string PlayerRaceName(int race)
{
	return race >= 0 && race < PlayerRaces.Count && race < MaxRaces ? PlayerRaces.Race[race].Name
	                                                                : std::string();
}

void PlayerScriptRegister()
{
	static const luaL_Reg functions[] = {
		{"Player", VsfPlayer},
		{"ChangeUnitsOwner", VsfChangeUnitsOwner},
		{"GetThisPlayer", VsfGetThisPlayer},
		{"SetThisPlayer", VsfSetThisPlayer},
		{"SetMaxSelectable", VsfSetMaxSelectable},
		{"SetAllPlayersUnitLimit", SetAllPlayersLimit<&CPlayer::UnitLimit>},
		{"SetAllPlayersBuildingLimit", SetAllPlayersLimit<&CPlayer::BuildingLimit>},
		{"SetAllPlayersTotalUnitLimit", SetAllPlayersLimit<&CPlayer::TotalUnitLimit>},
		{"SetDiplomacy", VsfSetDiplomacy},
		{"Diplomacy", VsfDiplomacy},
		{"SetSharedVision", VsfSetSharedVision},
		{"SharedVision", VsfSharedVision},
		{"DefineRaceNames", VsfDefineRaceNames},
		{"DefinePlayerColors", VsfDefinePlayerColors},
		{"DefinePlayerColorIndex", VsfDefinePlayerColorIndex},
		{"NewColors", VsfNewColors},
		{"GetPlayerData", VsfGetPlayerData},
		{"SetPlayerData", VsfSetPlayerData},
		{"SetAiType", VsfSetAiType},
	};
	for (const luaL_Reg &f : functions) {
		lua_register(Lua, f.name, f.func);
	}
}
