// The players section of saved games: one Player call per player in use,
// then the local player, and the Player loader.
#include "kestrovan/player.h"

#include <algorithm>
#include <cstring>

#include "kestrovan/iolib.h"
#include "kestrovan/script.h"
#include "kestrovan/script_core.h"
#include "kestrovan/script_literal.h"
#include "unit/unittype_script.h"

namespace {

// The player type words by type code, 2 neutral ... 7 rescue-active.
const char *const TypeWords[] = {nullptr,    nullptr,  "neutral",        "nobody",
                                 "computer", "person", "rescue-passive", "rescue-active"};
constexpr int FirstTypeCode = 2, LastTypeCode = 7;

// The relation masks and the resource lists, in the order the section
// writes them.
struct MaskKey
{
	const char *Key;
	unsigned CPlayer::*Field;
};
const MaskKey MaskKeys[] = {
	{"enemy", &CPlayer::Enemy},
	{"allied", &CPlayer::Allied},
	{"shared-vision", &CPlayer::SharedVision},
};
struct ResourceKey
{
	const char *Key;
	int (CPlayer::*Field)[MaxCosts];
};
const ResourceKey ResourceKeys[] = {
	{"resources", &CPlayer::Resources},
	{"last-resources", &CPlayer::LastResources},
	{"incomes", &CPlayer::Incomes},
	{"revenue", &CPlayer::Revenue},
};

// Resource name, amount pairs, the fourth resource on a new line. A slot
// without a name is left out: no name would read it back.
void SaveResources(CFileStream &file, const int *amounts)
{
	bool first = true;
	for (int i = 0; i < MaxCosts; ++i) {
		if (DefaultResourceNames[i].empty()) {
			continue;
		}
		file.Printf("%s%s, %d,", i == 3 ? "\n " : first ? "" : " ",
		            ScriptStringLiteral(DefaultResourceNames[i]).c_str(), amounts[i]);
		first = false;
	}
}

// The screen pixel as red, green and blue again.
void ColorOf(Uint32 pixel, Uint8 *r, Uint8 *g, Uint8 *b)
{
	if (const SDL_Surface *screen = SDL_GetVideoSurface()) {
		SDL_GetRGB(pixel, screen->format, r, g, b);
		return;
	}
	// Red-green-blue 5-6-5 as ScreenPixelOf makes it without a screen.
	*r = Uint8(((pixel >> 11) & 0x1F) << 3);
	*g = Uint8(((pixel >> 5) & 0x3F) << 2);
	*b = Uint8((pixel & 0x1F) << 3);
}

void SavePlayer(CFileStream &file, const CPlayer &p)
{
	file.Printf("Player(%d,\n", p.Index);
	file.Printf("  \"name\", %s,\n", ScriptStringLiteral(p.Name).c_str());
	file.Printf("  \"type\", ");
	if (p.Type >= FirstTypeCode && p.Type <= LastTypeCode) {
		file.Printf("\"%s\",", TypeWords[p.Type]);
	} else {
		file.Printf("%d,", p.Type);
	}
	file.Printf(" \"race\", %s,", ScriptStringLiteral(PlayerRaceName(p.Race)).c_str());
	file.Printf(" \"ai-name\", %s,\n", ScriptStringLiteral(p.AiName).c_str());
	file.Printf("  \"team\", %d,", p.Team);
	for (const MaskKey &mask : MaskKeys) {
		file.Printf("%s\"%s\", \"%s", &mask == MaskKeys ? " " : "\", ", mask.Key,
		            PlayerMaskText(p.*mask.Field).c_str());
	}
	file.Printf("\",\n  \"start\", {%d, %d},\n", p.StartX, p.StartY);
	for (const ResourceKey &list : ResourceKeys) {
		file.Printf(&list == ResourceKeys ? "  \"%s\", {" : "},\n  \"%s\", {", list.Key);
		SaveResources(file, p.*list.Field);
	}
	file.Printf("},\n  \"%s\",\n", p.AiEnabled ? "ai-enabled" : "ai-disabled");
	file.Printf(" \"supply\", %d,", p.Supply);
	file.Printf(" \"unit-limit\", %d,", p.UnitLimit);
	file.Printf(" \"building-limit\", %d,", p.BuildingLimit);
	file.Printf(" \"total-unit-limit\", %d,", p.TotalUnitLimit);
	file.Printf("\n  \"score\", %d,", p.Score);
	file.Printf("\n  \"total-units\", %d,", p.TotalUnits);
	file.Printf("\n  \"total-buildings\", %d,", p.TotalBuildings);
	file.Printf("\n  \"total-resources\", {");
	for (int i = 0; i < MaxCosts; ++i) {
		file.Printf("%s%d,", i ? " " : "", p.TotalResources[i]);
	}
	file.Printf("},");
	file.Printf("\n  \"total-razings\", %d,", p.TotalRazings);
	file.Printf("\n  \"total-kills\", %d,", p.TotalKills);
	Uint8 r, g, b;
	ColorOf(p.Color, &r, &g, &b);
	file.Printf("\n  \"color\", { %d, %d, %d },", r, g, b);
	file.Printf("\n  \"timers\", {");
	for (int i = 0; i < UpgradeMax; ++i) {
		file.Printf("%s%d,", i ? " " : "", p.UpgradeTimers[i]);
	}
	file.Printf("})\n\n");
}

// "enemy", "allied", "shared-vision": up to 16 characters; "_", "-" or a
// blank clears the player's bit, any other character sets it, and the bits
// of players beyond the text keep their values.
void ReadMask(lua_State *l, int index, unsigned &mask)
{
	const char *text = ScriptToString(l, index);
	for (int i = 0; i < PlayerMax && text[i]; ++i) {
		if (text[i] == '_' || text[i] == '-' || text[i] == ' ') {
			mask &= ~(1u << i);
		} else {
			mask |= 1u << i;
		}
	}
}

// "resources" and its three siblings: resource name, amount pairs.
void ReadResources(lua_State *l, int index, int *amounts)
{
	if (!lua_istable(l, index)) {
		LuaError(l, "incorrect argument");
	}
	const int n = int(lua_objlen(l, index));
	for (int j = 1; j <= n; j += 2) {
		lua_rawgeti(l, index, j);
		const char *name = ScriptToString(l, -1);
		const int resource = FindResourceByName(name);
		if (resource < 0) {
			LuaErrorFormat(l, "Unsupported tag: %s", name);
		}
		lua_rawgeti(l, index, j + 1);
		amounts[resource] = ScriptToNumber(l, -1);
		lua_pop(l, 2);
	}
}

// A table of exactly count numbers into out; else the message with the
// table's length.
void ReadNumberList(lua_State *l, int index, int count, int *out, const char *message)
{
	if (!lua_istable(l, index)) {
		LuaError(l, "incorrect argument");
	}
	const int n = int(lua_objlen(l, index));
	if (n != count) {
		LuaErrorFormat(l, message, n);
	}
	for (int i = 0; i < count; ++i) {
		lua_rawgeti(l, index, i + 1);
		out[i] = ScriptToNumber(l, -1);
		lua_pop(l, 1);
	}
}

// The keys that set one number of the record.
struct NumberKey
{
	const char *Key;
	int CPlayer::*Field;
};
const NumberKey NumberKeys[] = {
	{"team", &CPlayer::Team},
	{"supply", &CPlayer::Supply},
	{"demand", &CPlayer::Demand},
	{"unit-limit", &CPlayer::UnitLimit},
	{"building-limit", &CPlayer::BuildingLimit},
	{"total-unit-limit", &CPlayer::TotalUnitLimit},
	{"score", &CPlayer::Score},
	{"total-units", &CPlayer::TotalUnits},
	{"total-buildings", &CPlayer::TotalBuildings},
	{"total-razings", &CPlayer::TotalRazings},
	{"total-kills", &CPlayer::TotalKills},
};

// One key of Player with its value at index.
void ReadPlayerKey(lua_State *l, CPlayer &p, const char *key, int index)
{
	for (const NumberKey &number : NumberKeys) {
		if (!strcmp(key, number.Key)) {
			p.*number.Field = ScriptToNumber(l, index);
			return;
		}
	}
	for (const MaskKey &mask : MaskKeys) {
		if (!strcmp(key, mask.Key)) {
			ReadMask(l, index, p.*mask.Field);
			return;
		}
	}
	for (const ResourceKey &list : ResourceKeys) {
		if (!strcmp(key, list.Key)) {
			ReadResources(l, index, p.*list.Field);
			return;
		}
	}
	if (!strcmp(key, "name")) {
		p.SetName(ScriptToString(l, index));
	} else if (!strcmp(key, "type")) {
		const char *word = ScriptToString(l, index);
		int type = 0;
		for (int t = FirstTypeCode; t <= LastTypeCode; ++t) {
			if (!strcmp(word, TypeWords[t])) {
				type = t;
			}
		}
		if (!type) {
			LuaErrorFormat(l, "Unsupported tag: %s", word);
		}
		p.Type = type;
	} else if (!strcmp(key, "race")) {
		const char *name = ScriptToString(l, index);
		const int race = PlayerRaceByName(name);
		if (race < 0) {
			LuaErrorFormat(l, "Unsupported race: %s", name);
		}
		p.Race = race;
	} else if (!strcmp(key, "ai-name")) {
		p.AiName = ScriptToString(l, index);
	} else if (!strcmp(key, "start")) {
		int start[2];
		lua_pushvalue(l, index);
		ReadScriptNumbers(l, 2, start);
		lua_pop(l, 1);
		p.StartX = start[0];
		p.StartY = start[1];
	} else if (!strcmp(key, "total-resources")) {
		ReadNumberList(l, index, MaxCosts, p.TotalResources, "Wrong number of total-resources: %d");
	} else if (!strcmp(key, "color")) {
		int rgb[3];
		lua_pushvalue(l, index);
		ReadScriptNumbers(l, 3, rgb);
		lua_pop(l, 1);
		p.Color = ScreenPixelOf(SDL_Color{Uint8(rgb[0]), Uint8(rgb[1]), Uint8(rgb[2]), 0});
	} else if (!strcmp(key, "timers")) {
		ReadNumberList(l, index, UpgradeMax, p.UpgradeTimers, "Wrong upgrade timer length: %d");
	} else {
		LuaErrorFormat(l, "Unsupported tag: %s", key);
	}
}

} // namespace

std::string PlayerMaskText(unsigned mask)
{
	std::string text;
	for (int p = 0; p < PlayerMax; ++p) {
		text += (mask >> p) & 1 ? 'X' : '_';
	}
	return text;
}

void SavePlayers(CFileStream &file)
{
	file.Printf("\n--------------------------------------------\n");
	file.Printf("--- MODULE: players (every player in use, then the local one)\n\n");
	for (int i = 0; i < NumPlayers; ++i) {
		SavePlayer(file, Players[i]);
	}
	file.Printf("SetThisPlayer(%d)\n\n", ThisPlayer ? ThisPlayer->Index : 0);
}

// Player(slot, key, value, ...): one player of a saved game; "ai-enabled"
// and "ai-disabled" stand alone.
int VsfPlayer(lua_State *l)
{
	const int args = lua_gettop(l);
	CPlayer &p = *VsfGetPlayer(l, 1);
	p.Index = int(&p - Players);
	// The units join their records as they load, after the players: a
	// record they have joined cannot be made again under them.
	if (p.TotalNumUnits) {
		LuaError(l, "incorrect argument");
	}
	if (p.Index >= NumPlayers) {
		NumPlayers = p.Index + 1;
	}
	std::fill_n(p.Units, UnitMax, nullptr);
	for (int j = 2; j <= args; ++j) {
		const char *key = ScriptToString(l, j);
		if (!strcmp(key, "ai-enabled") || !strcmp(key, "ai-disabled")) {
			p.AiEnabled = key[3] == 'e';
			continue;
		}
		if (++j > args) {
			LuaError(l, "incorrect argument");
		}
		ReadPlayerKey(l, p, key, j);
	}
	return 0;
}
