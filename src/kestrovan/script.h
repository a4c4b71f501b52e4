// The one script state and the conventions every script function follows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kestrovan/script_number.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

// The process's one script state; created by InitScriptHost, never closed.
extern lua_State *Lua;
// The script file ScriptRunFile is running now (restored when it ends).
extern std::string CurrentLuaPath;
// 1 while the start script runs.
extern int InStartScript;

// Standard argument failure: "file:line: msg" on standard output, then the
// script error msg. Used by every script function.
#define LuaError(L, msg) LuaErrorAt((L), __FILE__, __LINE__, (msg))
// The standard check of a script function's argument count.
#define LuaCheckArgs(L, n)                                                    \
  do {                                                                        \
    if (lua_gettop(L) != (n)) LuaError((L), "incorrect argument");            \
  } while (0)

[[noreturn]] void LuaErrorAt(lua_State *l, const char *file, int line, const char *msg);

// Creates the script state: the standard libraries, the bound interface,
// the core's script functions, then registerModules (every module's), then
// the core's late ones.
void InitScriptHost(void (*registerModules)());
int ScriptCall(int narg, bool clear);
void ScriptHandleError(int status);
int ScriptRunFile(const std::string &file);
// As ScriptRunFile, but a script error anywhere inside the run (also in a
// file it runs in turn) does not end the program: 0 on success, -1 with the
// message in *error when the file cannot be read or an error stopped it.
// What the file changed before the error stays as it was left. With a
// list of allowed names the file runs restricted (script_restricted.h):
// it reads only those globals, and its instruction budget is limited.
int ScriptRunFileProtected(const std::string &file, std::string *error,
                           const std::vector<std::string> *allowed = nullptr);
int ScriptRunString(const std::string &text);
void ScriptCollectGarbage();
void LoadStartScript();

// Reads a whole file (plain or gzip) into a new buffer the caller frees with
// delete[]; text is null and size 0 when it cannot be opened or read, or
// holds more than 64 MB.
void ReadWholeFile(const std::string &file, char **text, int *size);

// Argument conversions; each insists on the exact script type.
const char *ScriptToString(lua_State *l, int index);
// ScriptNumberTo<int>: truncated, NaN 0, saturated at the int range.
int ScriptToNumber(lua_State *l, int index);
// An unsigned 32-bit value (a seed, a hash, a cycle count): the number
// truncated toward zero and taken modulo 2^32, so a value written as signed
// or as unsigned reads back as the same bits.
uint32_t ScriptToUnsigned(lua_State *l, int index);
int ScriptToBoolean(lua_State *l, int index);

// Registers the engine core's own script functions (before the modules').
void RegisterCoreScriptFunctions(lua_State *l);
// Registers LoadMap and SyncRand (after the modules').
void RegisterLateCoreScriptFunctions(lua_State *l);
// Registers the expression builders Add ... If.
void RegisterExpressionScriptFunctions(lua_State *l);
