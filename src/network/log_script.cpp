// The script functions that read a command log back: ReplayLog (the
// header) and Log (one entry). Each reads its whole table into a record of
// this module first, so a script error on the way leaves nothing half-made
// and frees nothing it does not own.
#include <memory>

#include "kestrovan/mainloop.h"
#include "kestrovan/script.h"
#include "network/commands.h"
#include "network/replay.h"
#include "unit/unittype_script.h"

namespace {

// What the readers are building, kept here while a script error may still
// unwind through them.
std::unique_ptr<CReplayHeader> PendingHeader;
std::unique_ptr<CLogEntry> PendingEntry;

template <class Record>
struct TextKey {
	const char *name;
	std::string Record::*field;
};
template <class Record>
struct IntKey {
	const char *name;
	int Record::*field;
};

const TextKey<CReplayHeader> HeaderTexts[] = {
	{"Comment1", &CReplayHeader::Comment1}, {"Comment2", &CReplayHeader::Comment2},
	{"Comment3", &CReplayHeader::Comment3}, {"Date", &CReplayHeader::Date},
	{"Map", &CReplayHeader::Map},           {"MapPath", &CReplayHeader::MapPath},
};
const IntKey<CReplayHeader> HeaderInts[] = {
	{"Type", &CReplayHeader::Type},
	{"Race", &CReplayHeader::Race},
	{"LocalPlayer", &CReplayHeader::LocalPlayer},
	{"Resource", &CReplayHeader::Resource},
	{"NumUnits", &CReplayHeader::NumUnits},
	{"Difficulty", &CReplayHeader::Difficulty},
	{"RevealMap", &CReplayHeader::RevealMap},
	{"GameType", &CReplayHeader::GameType},
	{"Opponents", &CReplayHeader::Opponents},
	{"MapRichness", &CReplayHeader::MapRichness},
};
const TextKey<CReplayPlayer> PlayerTexts[] = {{"Name", &CReplayPlayer::Name}};
const IntKey<CReplayPlayer> PlayerInts[] = {
	{"Race", &CReplayPlayer::Race},
	{"Team", &CReplayPlayer::Team},
	{"Type", &CReplayPlayer::Type},
};
const TextKey<CLogEntry> EntryTexts[] = {
	{"UnitIdent", &CLogEntry::UnitIdent},
	{"Action", &CLogEntry::Action},
	{"Value", &CLogEntry::Value},
};
const IntKey<CLogEntry> EntryInts[] = {
	{"UnitNumber", &CLogEntry::UnitNumber},
	{"Flush", &CLogEntry::Flush},
	{"PosX", &CLogEntry::PosX},
	{"PosY", &CLogEntry::PosY},
	{"DestUnitNumber", &CLogEntry::DestUnitNumber},
	{"Num", &CLogEntry::Num},
};

[[noreturn]] void UnsupportedKey(lua_State *l)
{
	LuaErrorFormat(l, "Unsupported key: %s", TableKeyText(l));
	abort(); // LuaErrorFormat does not return
}

// The key at -2 with its value at -1 into one of the record's text or
// number fields; false when the record has no such key.
template <class Record, size_t T, size_t I>
bool ReadKey(lua_State *l, Record &record, const TextKey<Record> (&texts)[T],
             const IntKey<Record> (&ints)[I])
{
	for (const TextKey<Record> &key : texts) {
		if (TableKeyIs(l, key.name)) {
			record.*key.field = ScriptToString(l, -1);
			return true;
		}
	}
	for (const IntKey<Record> &key : ints) {
		if (TableKeyIs(l, key.name)) {
			record.*key.field = ScriptToNumber(l, -1);
			return true;
		}
	}
	return false;
}

// The table at -1 holds three numbers.
void ReadTriple(lua_State *l, int (&out)[3])
{
	if (!lua_istable(l, -1)) {
		LuaError(l, "incorrect argument");
	}
	for (int i = 0; i < 3; ++i) {
		lua_rawgeti(l, -1, i + 1);
		out[i] = ScriptToNumber(l, -1);
		lua_pop(l, 1);
	}
}

// The table at -1: exactly 16 tables of Name, Race, Team and Type.
void ReadPlayers(lua_State *l, CReplayPlayer (&players)[16])
{
	if (!lua_istable(l, -1) || luaL_getn(l, -1) != 16) {
		LuaError(l, "incorrect argument");
	}
	for (int i = 0; i < 16; ++i) {
		lua_rawgeti(l, -1, i + 1);
		if (!lua_istable(l, -1)) {
			LuaError(l, "incorrect argument");
		}
		lua_pushnil(l);
		while (lua_next(l, -2)) {
			if (!ReadKey(l, players[i], PlayerTexts, PlayerInts)) {
				UnsupportedKey(l);
			}
			lua_pop(l, 1);
		}
		lua_pop(l, 1);
	}
}

} // namespace

int VsfReplayLog(lua_State *l)
{
	LuaCheckArgs(l, 1);
	if (!lua_istable(l, 1)) {
		LuaError(l, "incorrect argument");
	}
	PendingHeader.reset(new CReplayHeader);
	CReplayHeader &h = *PendingHeader;
	lua_pushnil(l);
	while (lua_next(l, 1)) {
		if (ReadKey(l, h, HeaderTexts, HeaderInts)) {
		} else if (TableKeyIs(l, "MapId")) {
			h.MapId = ScriptToUnsigned(l, -1);
		} else if (TableKeyIs(l, "NoFow")) {
			h.NoFow = ScriptToBoolean(l, -1);
		} else if (TableKeyIs(l, "Engine")) {
			ReadTriple(l, h.Engine);
		} else if (TableKeyIs(l, "Network")) {
			ReadTriple(l, h.Network);
		} else if (TableKeyIs(l, "Players")) {
			ReadPlayers(l, h.Players);
		} else {
			UnsupportedKey(l);
		}
		lua_pop(l, 1);
	}
	// A second header replaces the first.
	DeleteReplayLog(CurrentReplay);
	CurrentReplay = PendingHeader.release();
	if (SaveGameLoading) {
		// The loaded game goes on logging, unless -l said not to.
		if (!CommandLogOffByOption) {
			CommandLogOff = false;
		}
	} else if (!ReplayFileRunning()) {
		// A header run by any other script applies at once, once checked.
		bool bad;
		{
			const std::string why = CheckReplayHeader(*CurrentReplay);
			bad = !why.empty();
			if (bad) {
				lua_pushfstring(l, "Bad replay header: %s", why.c_str());
			}
		}
		if (bad) {
			DeleteReplayLog(CurrentReplay);
			CurrentReplay = nullptr;
			LuaError(l, lua_tostring(l, -1));
		}
		ApplyReplaySettings();
	}
	return 0;
}

int VsfLog(lua_State *l)
{
	LuaCheckArgs(l, 1);
	if (!lua_istable(l, 1)) {
		LuaError(l, "incorrect argument");
	}
	if (!CurrentReplay) {
		LuaError(l, "Log before ReplayLog: no header to add the entry to");
	}
	PendingEntry.reset(new CLogEntry);
	CLogEntry &e = *PendingEntry;
	lua_pushnil(l);
	while (lua_next(l, 1)) {
		if (ReadKey(l, e, EntryTexts, EntryInts)) {
		} else if (TableKeyIs(l, "GameCycle")) {
			e.GameCycle = ScriptToUnsigned(l, -1);
		} else if (TableKeyIs(l, "SyncRandSeed")) {
			e.SyncRandSeed = ScriptToUnsigned(l, -1);
		} else {
			UnsupportedKey(l);
		}
		lua_pop(l, 1);
	}
	AppendLogEntry(*CurrentReplay, PendingEntry.release());
	return 0;
}

void RegisterCommandsScript()
{
	lua_register(Lua, "ReplayLog", VsfReplayLog);
	lua_register(Lua, "Log", VsfLog);
}
