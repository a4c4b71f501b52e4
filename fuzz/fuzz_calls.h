// Random calls of script functions with random argument types and values,
// as the script-function targets make them.
//
// Input: a list of calls. Each call is one byte choosing the function (0xFF
// ends a part of the input, such as a file's calls), one byte giving the
// number of arguments, then each argument: a byte of its kind and the bytes
// of its value. With KESTROVAN_FUZZ_PRINT set, every call is printed as
// script text on standard error, to turn a found input into a script.
#pragma once

#include "fuzz_support.h"

struct lua_State;

// The functions the calls choose from, by their global names, and the words
// and numbers their arguments take, so that the calls get past the
// functions' first checks.
struct FuzzCallTable {
	const char *const *functions;
	unsigned numFunctions;
	const char *const *words;
	unsigned numWords;
	// At most this many arguments to a call.
	unsigned maxArgs;
};

// Whether KESTROVAN_FUZZ_PRINT is set; read once at start-up.
bool FuzzPrintCalls();

// Runs calls until the input ends or, when stopAtEnd, it says the part
// ends.
void RunFuzzCalls(lua_State *l, const FuzzCallTable &table, FuzzBytes &in, bool stopAtEnd);

// Prints a line of script text when printing.
void FuzzPrintLine(const char *text);
