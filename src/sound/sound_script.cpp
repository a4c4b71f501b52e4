// The sound script functions and the sound ids scripts hold.
#include <algorithm>
#include <cstring>

#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "sound/sound.h"
#include "unit/unittype_script.h"

namespace {

// A sound id: a full userdata of its own kind (its own metatable, so no
// other userdata passes for one) holding the tag and the sound, which may be
// null for a name that names nothing.
constexpr int SoundIdTag = 101;
constexpr const char *SoundIdMeta = "kestrovan.sound";

struct SoundId {
	int Tag;
	CSound *Sound;
};

void PushSoundId(lua_State *l, CSound *sound)
{
	SoundId *id = static_cast<SoundId *>(lua_newuserdata(l, sizeof(SoundId)));
	id->Tag = SoundIdTag;
	id->Sound = sound;
	luaL_getmetatable(l, SoundIdMeta);
	lua_setmetatable(l, -2);
}

// The sound id at index, or null when the value is none.
const SoundId *ToSoundId(lua_State *l, int index)
{
	const SoundId *id = static_cast<const SoundId *>(lua_touserdata(l, index));
	if (!id || lua_islightuserdata(l, index) || !lua_getmetatable(l, index)) {
		return nullptr;
	}
	luaL_getmetatable(l, SoundIdMeta);
	const bool ours = lua_rawequal(l, -1, -2) != 0;
	lua_pop(l, 2);
	return ours && id->Tag == SoundIdTag ? id : nullptr;
}

// The sound id of a DefineGameSounds value, which must be one.
CSound *GameSoundValue(lua_State *l, int index)
{
	const SoundId *id = ToSoundId(l, index);
	if (!id) {
		LuaError(l, "Sound id expected");
	}
	return id->Sound;
}

// The race named by the string on top of the stack; raises "Unknown race".
int RaceArgument(lua_State *l)
{
	const char *name = ScriptToString(l, -1);
	for (int i = 0; i < PlayerRaces.Count && i < MaxRaces; ++i) {
		if (PlayerRaces.Race[i].Name == name) {
			return i;
		}
	}
	LuaErrorFormat(l, "Unknown race: %s", name);
	return -1;
}

int VsfSetGlobalSoundRange(lua_State *l)
{
	LuaCheckArgs(l, 1);
	const int range = ScriptToNumber(l, 1);
	if (range > 0) {
		SoundDistanceScale = range;
	}
	return 0;
}

// Pairs of a tag and its value; only the sounds change, the names stay.
int VsfDefineGameSounds(lua_State *l)
{
	const int args = lua_gettop(l);
	for (int j = 1; j <= args; j += 2) {
		const char *tag = ScriptToString(l, j);
		const int value = j + 1;
		if (!strcmp(tag, "click")) {
			GameSounds.Click.Sound = GameSoundValue(l, value);
		} else if (!strcmp(tag, "placement-error")) {
			GameSounds.PlacementError.Sound = GameSoundValue(l, value);
		} else if (!strcmp(tag, "placement-success")) {
			GameSounds.PlacementSuccess.Sound = GameSoundValue(l, value);
		} else if (!strcmp(tag, "work-complete") || !strcmp(tag, "rescue")) {
			if (!lua_istable(l, value) || lua_objlen(l, value) != 2) {
				LuaError(l, "incorrect argument");
			}
			lua_rawgeti(l, value, 1);
			const int race = RaceArgument(l);
			lua_pop(l, 1);
			lua_rawgeti(l, value, 2);
			CSound *sound = GameSoundValue(l, -1);
			lua_pop(l, 1);
			GameSound *table = tag[0] == 'w' ? GameSounds.WorkComplete : GameSounds.Rescue;
			table[race].Sound = sound;
		} else {
			LuaErrorFormat(l, "Unsupported tag: %s", tag);
		}
	}
	return 0;
}

int VsfMapSound(lua_State *l)
{
	LuaCheckArgs(l, 2);
	const char *name = ScriptToString(l, 1);
	MapSoundName(name, VsfGetSound(l));
	return 1;
}

// The name is the last argument; there must be one.
int VsfSoundForName(lua_State *l)
{
	if (lua_gettop(l) == 0) {
		LuaError(l, "incorrect argument");
	}
	PushSoundId(l, FindSoundByName(ScriptToString(l, -1)));
	return 1;
}

int VsfSetSoundRange(lua_State *l)
{
	LuaCheckArgs(l, 2);
	const int range = std::clamp(ScriptToNumber(l, 2), 0, 255);
	lua_pushvalue(l, 1);
	CSound *sound = VsfGetSound(l);
	SetSoundRangeOf(sound, range);
	return 1;
}

// A file name, or a list of 1 to 255 file names.
int VsfMakeSound(lua_State *l)
{
	LuaCheckArgs(l, 2);
	const std::string name = ScriptToString(l, 1);
	std::vector<std::string> files;
	if (lua_type(l, 2) == LUA_TSTRING) {
		files.emplace_back(lua_tostring(l, 2));
	} else if (lua_istable(l, 2)) {
		const int count = static_cast<int>(lua_objlen(l, 2));
		if (count == 0) {
			LuaError(l, "MakeSound: no file names");
		}
		if (count > 255) {
			LuaError(l, "MakeSound: more than 255 file names");
		}
		for (int i = 1; i <= count; ++i) {
			lua_rawgeti(l, 2, i);
			files.emplace_back(ScriptToString(l, -1));
			lua_pop(l, 1);
		}
	} else {
		LuaError(l, "string or table expected");
	}
	PushSoundId(l, MakeNamedSound(name, files));
	return 1;
}

// The voice choice steps through the two sounds' samples: a group of groups
// has none of its own.
int VsfMakeSoundGroup(lua_State *l)
{
	LuaCheckArgs(l, 3);
	const std::string name = ScriptToString(l, 1);
	lua_pushvalue(l, 2);
	CSound *first = VsfGetSound(l);
	lua_pushvalue(l, 3);
	CSound *second = VsfGetSound(l);
	lua_pop(l, 2);
	if ((first && first->Number == 1) || (second && second->Number == 1)) {
		LuaError(l, "MakeSoundGroup: a sound group cannot hold a sound group");
	}
	PushSoundId(l, MakeNamedSoundGroup(name, first, second));
	return 1;
}

int VsfPlaySound(lua_State *l)
{
	LuaCheckArgs(l, 1);
	PlayGameSound(VsfGetSound(l), 255);
	return 0;
}

} // namespace

CSound *VsfGetSound(lua_State *l)
{
	if (lua_type(l, -1) == LUA_TSTRING) {
		return FindSoundByName(lua_tostring(l, -1));
	}
	const SoundId *id = ToSoundId(l, -1);
	if (!id) {
		LuaError(l, "VsfGetSound: not a sound");
	}
	return id->Sound;
}

void RegisterSoundScript()
{
	luaL_newmetatable(Lua, SoundIdMeta);
	lua_pop(Lua, 1);
	lua_register(Lua, "SetGlobalSoundRange", VsfSetGlobalSoundRange);
	lua_register(Lua, "DefineGameSounds", VsfDefineGameSounds);
	lua_register(Lua, "MapSound", VsfMapSound);
	lua_register(Lua, "SoundForName", VsfSoundForName);
	lua_register(Lua, "SetSoundRange", VsfSetSoundRange);
	lua_register(Lua, "MakeSound", VsfMakeSound);
	lua_register(Lua, "MakeSoundGroup", VsfMakeSoundGroup);
	lua_register(Lua, "PlaySound", VsfPlaySound);
}
