// Files from other people that run as scripts (saved games): a restricted
// environment and an instruction budget.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct lua_State;

// The most instructions a restricted run may take: far more than any file
// the engine writes needs, far less than a minute of running.
constexpr long RestrictedInstructionBudget = 200000000;

// Gives the function on top of the stack an environment in which only the
// named globals can be read (nil for every other name); its assignments go
// into the global table, but never replace a function or an object of the
// bindings, and define no function.
void SetRestrictedEnvironment(lua_State *l, const std::vector<std::string> &names);

// The most memory a restricted run may take beyond what the state held
// when it started; an allocation past it fails ("not enough memory").
constexpr size_t RestrictedMemoryBudget = size_t(512) << 20;

// Whether the chunk on top of the stack defines a function anywhere in its
// text (a function kept in a table would run later, outside the budget).
// Files the engine writes for restricted runs define none.
bool ChunkDefinesFunctions(lua_State *l);

// Between these two, a run that takes more than RestrictedInstructionBudget
// instructions fails with a script error saying that it runs too long, and
// one that takes more than RestrictedMemoryBudget fails for lack of memory.
// The methods of strings ("x"):rep(...) and the like, whose time no
// instruction count sees, are out of reach meanwhile.
void StartInstructionBudget(lua_State *l);
void EndInstructionBudget(lua_State *l);

// Gives the methods of strings back, and takes them away again, around a
// script the restricted run calls that runs in the normal environment.
void ShowStringMethods(lua_State *l);
void HideStringMethods(lua_State *l);

// Whether a restricted run is going on (between the two above).
bool RestrictedRunActive();

// Whether a restricted run may go on to run the script file path in the
// normal environment (as the tile models a saved game names run): only a
// Lua script (".lua" or ".lua.gz"), never the running file itself, so no
// other kind of file is read as a script and the file cannot run itself
// unrestricted.
bool RestrictedRunMayRun(const std::string &path, const std::string &running);
