// Files from other people that run as scripts (saved games): a restricted
// environment and an instruction budget.
#pragma once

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

// Between these two, a run that takes more than RestrictedInstructionBudget
// instructions fails with a script error saying that it runs too long.
void StartInstructionBudget(lua_State *l);
void EndInstructionBudget(lua_State *l);
