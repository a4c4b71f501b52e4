// Files from other people that run as scripts (saved games): a restricted
// environment and an instruction budget.
#include "kestrovan/script_restricted.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kestrovan/script.h"

namespace {

// Reads of the environment: the names it allows, from the global table;
// every other name is nil, so the file reaches no file, no debug hook and
// no environment function.
int RestrictedIndex(lua_State *l)
{
	lua_pushvalue(l, 2);
	lua_rawget(l, lua_upvalueindex(1));
	const bool allowed = lua_toboolean(l, -1);
	lua_pop(l, 1);
	if (!allowed) {
		lua_pushnil(l);
		return 1;
	}
	lua_pushvalue(l, 2);
	lua_rawget(l, LUA_GLOBALSINDEX);
	return 1;
}

// Whether the global value on top of the stack is the engine's: a
// function, or an object of the bindings (userdata, a table with a
// metatable such as UnitTypes).
bool IsEngineValue(lua_State *l)
{
	switch (lua_type(l, -1)) {
	case LUA_TFUNCTION:
	case LUA_TUSERDATA:
	case LUA_TLIGHTUSERDATA:
	case LUA_TTHREAD: return true;
	case LUA_TTABLE:
		if (lua_getmetatable(l, -1)) {
			lua_pop(l, 1);
			return true;
		}
		return false;
	default: return false;
	}
}

// Assignments of the environment go into the global table, as the dump of
// the globals that a saved game ends with asks. A function that exists is
// never replaced, and no function is defined; an object of the bindings
// keeps its value (saves written before they were left out of the dump
// assign an empty table to UnitTypes).
int RestrictedNewIndex(lua_State *l)
{
	const char *name = lua_type(l, 2) == LUA_TSTRING ? lua_tostring(l, 2) : "?";
	lua_pushvalue(l, 2);
	lua_rawget(l, LUA_GLOBALSINDEX);
	const bool function = lua_isfunction(l, -1);
	const bool engine = IsEngineValue(l);
	lua_pop(l, 1);
	if (function) {
		return luaL_error(l, "the function %s cannot be replaced", name);
	}
	if (lua_isfunction(l, 3)) {
		return luaL_error(l, "no function can be defined here (%s)", name);
	}
	if (engine) {
		return 0;
	}
	lua_pushvalue(l, 2);
	lua_pushvalue(l, 3);
	lua_rawset(l, LUA_GLOBALSINDEX);
	return 0;
}

// The instructions left to the restricted run; counted down by the hook.
long BudgetLeft = 0;
const int BudgetStep = 1000;
bool RestrictedRunning = false;

bool EndsWith(const std::string &text, const char *suffix)
{
	const std::string end = suffix;
	return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The file's own name with links and "." or ".." resolved; the name as it
// is when the file is not there.
std::string RealName(const std::string &path)
{
	char buffer[PATH_MAX];
	return realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

void BudgetHook(lua_State *l, lua_Debug *)
{
	BudgetLeft -= BudgetStep;
	if (BudgetLeft < 0) {
		lua_sethook(l, nullptr, 0, 0);
		luaL_error(l, "it runs too long (more than %d million instructions)",
		           int(RestrictedInstructionBudget / 1000000));
	}
}

// The state's allocator while a restricted run goes on: the one it had,
// refusing to grow past the limit.
struct LimitedAllocator {
	lua_Alloc original = nullptr;
	void *data = nullptr;
	size_t used = 0;
	size_t limit = 0;
};
LimitedAllocator Limited;

void *LimitedAlloc(void *ud, void *block, size_t oldSize, size_t newSize)
{
	LimitedAllocator &a = *static_cast<LimitedAllocator *>(ud);
	if (newSize > oldSize && a.used + (newSize - oldSize) > a.limit) {
		return nullptr;
	}
	void *result = a.original(a.data, block, oldSize, newSize);
	if (result || newSize == 0) {
		a.used = a.used - oldSize + newSize;
	}
	return result;
}

// The key under which the string methods wait in the registry while hidden.
const char StringMethodsKey[] = "kestrovan.restricted.string-methods";

// Pushes the metatable that every string shares.
void PushStringMetatable(lua_State *l)
{
	lua_pushliteral(l, "");
	lua_getmetatable(l, -1);
	lua_remove(l, -2);
}

int CollectDump(lua_State *, const void *bytes, size_t size, void *out)
{
	static_cast<std::string *>(out)->append(static_cast<const char *>(bytes), size);
	return 0;
}

// Reads the chunk's compiled form far enough to count the functions its
// main function holds: the header, then the source name, the line and
// size fields, the code and the constants.
class DumpReader
{
public:
	explicit DumpReader(const std::string &dump) : Dump(dump) {}

	bool Skip(uint64_t n)
	{
		if (n > Dump.size() - At) {
			return false;
		}
		At += n;
		return true;
	}

	bool Read(size_t width, uint64_t *value)
	{
		if (width == 0 || width > 8 || width > Dump.size() - At) {
			return false;
		}
		const bool little = Dump[6] == 1;
		*value = 0;
		for (size_t i = 0; i < width; ++i) {
			const uint64_t byte = static_cast<unsigned char>(Dump[At + (little ? width - 1 - i : i)]);
			*value = (*value << 8) | byte;
		}
		At += width;
		return true;
	}

	// The number of functions defined in the main function; -1 when the
	// form is not the one expected.
	long NestedFunctions()
	{
		if (Dump.size() < 12 || Dump.compare(0, 4, LUA_SIGNATURE) != 0) {
			return -1;
		}
		const size_t intSize = Dump[7], sizeSize = Dump[8], codeSize = Dump[9], numberSize = Dump[10];
		At = 12;
		uint64_t n = 0;
		if (!Read(sizeSize, &n) || !Skip(n) || !Skip(2 * intSize + 4) || !Read(intSize, &n) ||
		    n > Dump.size() || !Skip(n * codeSize) || !Read(intSize, &n)) {
			return -1;
		}
		for (uint64_t i = 0; i < n; ++i) {
			uint64_t type = 0, length = 0;
			if (!Read(1, &type)) {
				return -1;
			}
			const bool ok = type == LUA_TNIL                   ? true
			                : type == LUA_TBOOLEAN             ? Skip(1)
			                : type == LUA_TNUMBER              ? Skip(numberSize)
			                : type == LUA_TSTRING              ? Read(sizeSize, &length) && Skip(length)
			                                                   : false;
			if (!ok) {
				return -1;
			}
		}
		return Read(intSize, &n) ? static_cast<long>(n) : -1;
	}

private:
	const std::string &Dump;
	size_t At = 0;
};

} // namespace

bool ChunkDefinesFunctions(lua_State *l)
{
	std::string dump;
	lua_dump(l, CollectDump, &dump);
	return DumpReader(dump).NestedFunctions() != 0;
}

void HideStringMethods(lua_State *l)
{
	PushStringMetatable(l);
	if (!lua_istable(l, -1)) {
		lua_pop(l, 1);
		return;
	}
	lua_getfield(l, LUA_REGISTRYINDEX, StringMethodsKey);
	const bool hidden = !lua_isnil(l, -1);
	lua_pop(l, 1);
	if (!hidden) {
		lua_getfield(l, -1, "__index");
		lua_setfield(l, LUA_REGISTRYINDEX, StringMethodsKey);
		lua_newtable(l);
		lua_setfield(l, -2, "__index");
	}
	lua_pop(l, 1);
}

void ShowStringMethods(lua_State *l)
{
	lua_getfield(l, LUA_REGISTRYINDEX, StringMethodsKey);
	if (lua_isnil(l, -1)) {
		lua_pop(l, 1);
		return;
	}
	PushStringMetatable(l);
	lua_insert(l, -2);
	lua_setfield(l, -2, "__index");
	lua_pop(l, 1);
	lua_pushnil(l);
	lua_setfield(l, LUA_REGISTRYINDEX, StringMethodsKey);
}

void SetRestrictedEnvironment(lua_State *l, const std::vector<std::string> &names)
{
	lua_newtable(l); // the environment
	lua_newtable(l); // its metatable
	lua_newtable(l); // the allowed names
	for (const std::string &name : names) {
		lua_pushstring(l, name.c_str());
		lua_pushboolean(l, 1);
		lua_rawset(l, -3);
	}
	lua_pushcclosure(l, RestrictedIndex, 1);
	lua_setfield(l, -2, "__index");
	lua_pushcfunction(l, RestrictedNewIndex);
	lua_setfield(l, -2, "__newindex");
	// The environment's own metatable stays out of the file's reach.
	lua_pushboolean(l, 0);
	lua_setfield(l, -2, "__metatable");
	lua_setmetatable(l, -2);
	lua_setfenv(l, -2);
}

void StartInstructionBudget(lua_State *l)
{
	BudgetLeft = RestrictedInstructionBudget;
	RestrictedRunning = true;
	lua_sethook(l, BudgetHook, LUA_MASKCOUNT, BudgetStep);
	HideStringMethods(l);
	Limited.original = lua_getallocf(l, &Limited.data);
	Limited.used = size_t(lua_gc(l, LUA_GCCOUNT, 0)) * 1024 + size_t(lua_gc(l, LUA_GCCOUNTB, 0));
	Limited.limit = Limited.used + RestrictedMemoryBudget;
	lua_setallocf(l, LimitedAlloc, &Limited);
}

void EndInstructionBudget(lua_State *l)
{
	RestrictedRunning = false;
	if (Limited.original) {
		lua_setallocf(l, Limited.original, Limited.data);
		Limited.original = nullptr;
	}
	ShowStringMethods(l);
	// Ctrl-C may have put its own hook in place meanwhile; it is left.
	if (lua_gethook(l) == BudgetHook) {
		lua_sethook(l, nullptr, 0, 0);
	}
}

bool RestrictedRunActive()
{
	return RestrictedRunning;
}

bool RestrictedRunMayRun(const std::string &path, const std::string &running)
{
	if (!EndsWith(path, ".lua") && !EndsWith(path, ".lua.gz")) {
		return false;
	}
	return RealName(path) != RealName(running);
}
