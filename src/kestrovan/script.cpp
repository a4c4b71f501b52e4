// The script host: the one script state, protected calls, running files.
#include "kestrovan/script.h"

#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cerrno>
#include <unistd.h>

#include "kestrovan/iolib.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/script_restricted.h"
#include "bindings/bindings.h"

lua_State *Lua = nullptr;
std::string CurrentLuaPath;
int InStartScript = 0;

void LuaErrorAt(lua_State *l, const char *file, int line, const char *msg)
{
	printf("%s:%d: %s\n", file, line, msg);
	fflush(stdout);
	luaL_error(l, "%s", msg);
	abort(); // luaL_error does not return
}

/*----------------------------------------------------------------------------
--  Argument conversions
----------------------------------------------------------------------------*/

const char *ScriptToString(lua_State *l, int index)
{
	if (lua_type(l, index) != LUA_TSTRING) {
		luaL_typerror(l, index, lua_typename(l, LUA_TSTRING));
	}
	return lua_tostring(l, index);
}

int ScriptToNumber(lua_State *l, int index)
{
	if (lua_type(l, index) != LUA_TNUMBER) {
		luaL_typerror(l, index, lua_typename(l, LUA_TNUMBER));
	}
	return ScriptNumberTo<int>(lua_tonumber(l, index));
}

uint32_t ScriptToUnsigned(lua_State *l, int index)
{
	if (lua_type(l, index) != LUA_TNUMBER) {
		luaL_typerror(l, index, lua_typename(l, LUA_TNUMBER));
	}
	const double value = std::trunc(lua_tonumber(l, index));
	if (!std::isfinite(value)) {
		return 0;
	}
	// fmod keeps the sign of value; a negative remainder wraps once.
	double wrapped = std::fmod(value, 4294967296.0);
	if (wrapped < 0) {
		wrapped += 4294967296.0;
	}
	return static_cast<uint32_t>(wrapped);
}

int ScriptToBoolean(lua_State *l, int index)
{
	if (lua_type(l, index) != LUA_TBOOLEAN) {
		luaL_typerror(l, index, lua_typename(l, LUA_TBOOLEAN));
	}
	return lua_toboolean(l, index) ? 1 : 0;
}

/*----------------------------------------------------------------------------
--  Protected calls
----------------------------------------------------------------------------*/

// Appends the call stack to an error message when the debug library is open.
static int ScriptTraceback(lua_State *l)
{
	lua_getglobal(l, "debug");
	if (!lua_istable(l, -1)) {
		lua_pop(l, 1);
		return 1;
	}
	lua_getfield(l, -1, "traceback");
	if (!lua_isfunction(l, -1)) {
		lua_pop(l, 2);
		return 1;
	}
	lua_pushvalue(l, 1);
	lua_pushinteger(l, 2);
	lua_call(l, 2, 1);
	return 1;
}

// Ctrl-C ends the program as closing the window does, with the usual
// message and status 0; the menus run inside a script call, so this is the
// way most interrupts take.
static void ScriptInterruptHook(lua_State *l, lua_Debug *)
{
	lua_sethook(l, nullptr, 0, 0);
	Exit(0);
}

// Ctrl-C during a script call: the next hook event ends the program on the
// main thread; a second Ctrl-C ends the process by the default action.
static void ScriptInterruptSignal(int)
{
	signal(SIGINT, SIG_DFL);
	lua_sethook(Lua, ScriptInterruptHook, LUA_MASKCALL | LUA_MASKRET | LUA_MASKCOUNT, 1);
}

// Above 0 while ScriptRunFileProtected runs: script errors go back to it
// instead of ending the program.
static int ErrorsReturnDepth = 0;

void ScriptHandleError(int status)
{
	if (status == 0) {
		return;
	}
	if (ErrorsReturnDepth > 0) {
		// Raised again from here, with the message still on top of the
		// stack, until the protected run's own call catches it. Every caller
		// on the way has put back what it changed before calling this.
		lua_error(Lua);
	}
	const char *msg = lua_tostring(Lua, -1);
	fprintf(stderr, "%s\n", msg ? msg : "(error with no message)");
	fflush(stderr);
	exit(1);
}

// The protected call of ScriptCall; the status, with the message on top of
// the stack when it is not 0.
static int ScriptCallStatus(int narg, bool clear)
{
	const int base = lua_gettop(Lua) - narg;
	lua_pushcfunction(Lua, ScriptTraceback);
	lua_insert(Lua, base);
	// A call made from inside another (a script that runs Load) puts back the
	// handler it found, so Ctrl-C still interrupts the outer script.
	void (*const previous)(int) = signal(SIGINT, ScriptInterruptSignal);
	const int status = lua_pcall(Lua, narg, clear ? 0 : LUA_MULTRET, base);
	signal(SIGINT, previous == SIG_ERR ? SIG_DFL : previous);
	lua_remove(Lua, base);
	return status;
}

int ScriptCall(int narg, bool clear)
{
	ScriptHandleError(ScriptCallStatus(narg, clear));
	return 0;
}

/*----------------------------------------------------------------------------
--  Running files and texts
----------------------------------------------------------------------------*/

// The most a script file may hold. The text is held whole and its size
// counted in an int; no game's script, map or saved game comes near it, but
// a small gzip file may unpack to gigabytes.
static const size_t MaxScriptFileSize = size_t(64) << 20;

void ReadWholeFile(const std::string &file, char **text, int *size)
{
	*text = nullptr;
	*size = 0;
	CFileStream fp;
	if (fp.Open(file.c_str(), CL_OPEN_READ) == -1) {
		fprintf(stderr, "Can't open file '%s': %s\n", file.c_str(), strerror(errno));
		return;
	}
	size_t capacity = 10000;
	size_t count = 0;
	char *buf = new (std::nothrow) char[capacity];
	if (!buf) {
		fprintf(stderr, "Out of memory\n");
		FatalExit(-1);
	}
	for (;;) {
		const int read = fp.Read(buf + count, capacity - count);
		if (read < 0) {
			// A damaged stream is a failure, never data.
			fprintf(stderr, "Can't read file '%s'\n", file.c_str());
			delete[] buf;
			fp.Close();
			return;
		}
		count += read;
		if (count > MaxScriptFileSize) {
			fprintf(stderr, "Can't read file '%s': more than %d MB\n", file.c_str(),
			        int(MaxScriptFileSize >> 20));
			delete[] buf;
			fp.Close();
			return;
		}
		if (count < capacity) {
			break;
		}
		char *bigger = new (std::nothrow) char[capacity * 2];
		if (!bigger) {
			fprintf(stderr, "Out of memory\n");
			FatalExit(-1);
		}
		memcpy(bigger, buf, capacity);
		delete[] buf;
		buf = bigger;
		capacity *= 2;
	}
	fp.Close();
	*text = buf;
	*size = static_cast<int>(count);
}

// Loads and runs the file with CurrentLuaPath set to it, and puts the path
// back. False when the file cannot be read; else *status is the run's, with
// the message on top of the stack when it is not 0.
static bool RunFileStatus(const std::string &file, int *status,
                          const std::vector<std::string> *allowed = nullptr)
{
	const std::string previous = CurrentLuaPath;
	CurrentLuaPath = file;
	char *buf;
	int size;
	ReadWholeFile(file, &buf, &size);
	if (!buf) {
		CurrentLuaPath = previous;
		return false;
	}
	*status = luaL_loadbuffer(Lua, buf, size, file.c_str());
	delete[] buf;
	if (*status == 0 && allowed && ChunkDefinesFunctions(Lua)) {
		lua_pop(Lua, 1);
		lua_pushfstring(Lua, "%s: no function can be defined here", file.c_str());
		*status = LUA_ERRRUN;
	}
	if (*status == 0) {
		if (allowed) {
			SetRestrictedEnvironment(Lua, *allowed);
			StartInstructionBudget(Lua);
		}
		*status = ScriptCallStatus(0, true);
		if (allowed) {
			EndInstructionBudget(Lua);
		}
	}
	CurrentLuaPath = previous;
	return true;
}

int ScriptRunFile(const std::string &file)
{
	int status;
	if (!RunFileStatus(file, &status)) {
		return -1;
	}
	ScriptHandleError(status);
	return 0;
}

int ScriptRunFileProtected(const std::string &file, std::string *error,
                           const std::vector<std::string> *allowed)
{
	++ErrorsReturnDepth;
	int status = 0;
	const bool read = RunFileStatus(file, &status, allowed);
	--ErrorsReturnDepth;
	if (!read) {
		*error = "Can't read file '" + file + "'";
		return -1;
	}
	if (status != 0) {
		const char *msg = lua_tostring(Lua, -1);
		*error = msg ? msg : "(error with no message)";
		lua_pop(Lua, 1);
		return -1;
	}
	return 0;
}

int ScriptRunString(const std::string &text)
{
	const int status = luaL_loadbuffer(Lua, text.data(), text.size(), text.c_str());
	if (status == 0) {
		ScriptCall(0, true);
	} else {
		ScriptHandleError(status);
	}
	return 0;
}

void ScriptCollectGarbage()
{
	lua_gc(Lua, LUA_GCCOLLECT, 0);
}

void LoadStartScript()
{
	InStartScript = 1;
	char buf[4096];
	FindDataFile(StartScriptName, buf, sizeof(buf));
	static const char hint[] = "Maybe you need to specify another gamepath with '-d /path/to/datadir'?\n";
	if (!ResolveReadableName(buf, sizeof(buf))) {
		fputs(hint, stdout);
		FatalExit(-1);
	}
	ShowLoadingText("Script %s\n", buf);
	// A start script that opens but cannot be read (a damaged gzip stream)
	// ends start-up like a missing one: without it no game is defined.
	if (ScriptRunFile(buf) != 0) {
		fputs(hint, stdout);
		FatalExit(-1);
	}
	InStartScript = 0;
	ScriptCollectGarbage();
}

/*----------------------------------------------------------------------------
--  Creating the script state
----------------------------------------------------------------------------*/

void InitScriptHost(void (*registerModules)())
{
	Lua = luaL_newstate();

	// The standard libraries: base (with coroutines), table, string, math and
	// debug; io, os and package stay closed.
	static const luaL_Reg libs[] = {
		{"", luaopen_base},         {LUA_TABLIBNAME, luaopen_table},
		{LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math},
		{LUA_DBLIBNAME, luaopen_debug},
	};
	for (const luaL_Reg &lib : libs) {
		lua_pushcfunction(Lua, lib.func);
		lua_pushstring(Lua, lib.name);
		lua_call(Lua, 1, 0);
	}

	OpenScriptApiBindings(Lua);
	lua_settop(Lua, 0);

	RegisterCoreScriptFunctions(Lua);
	RegisterExpressionScriptFunctions(Lua);
	if (registerModules) {
		registerModules();
	}
	RegisterLateCoreScriptFunctions(Lua);
}
