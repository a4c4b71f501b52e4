// Tables of script chunks and what they give, run as test cases.
#pragma once

#include <cstddef>
#include <string>

struct lua_State;

// Runs a chunk as RunScriptProtected does (its error text, empty on
// success); what it printed on standard output goes into printed.
std::string RunScriptPrinting(lua_State *l, const std::string &chunk, std::string &printed);

// A chunk of script and what it should give.
struct ScriptCase {
	const char *chunk;    // run in the engine's script state
	const char *expected; // the global "result" as text, or a part of the error
};
// Runs each chunk in the engine's script state and compares tostring(result)
// with expected, or, when the chunk fails, finds expected in the error.
void RunScriptCases(const ScriptCase *begin, const ScriptCase *end);
template <size_t N>
void RunScriptCases(const ScriptCase (&cases)[N])
{
	RunScriptCases(cases, cases + N);
}
