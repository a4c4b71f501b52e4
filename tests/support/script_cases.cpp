// Tables of script chunks and what they give, run as test cases.
#include "support/script_cases.h"

#include <string>

#include <gtest/gtest.h>

#include "kestrovan/script.h"
#include "support/test_support.h"

// Runs each chunk between two lines of script: the first clears the global result, so that a chunk
// setting nothing gives "nil" and not the last case's value, the second turns it into text.
void RunScriptCases(const ScriptCase *begin, const ScriptCase *end)
{
	lua_State *l = EnsureScriptHost();
	for (const ScriptCase *c = begin; c != end; ++c) {
		const std::string err = RunScriptProtected(l, std::string("result = nil\n") + c->chunk +
		                                                  "\nresult = tostring(result)");
		// The closing tostring never ran here, so result is not read.
		if (!err.empty()) {
			EXPECT_NE(std::string::npos, err.find(c->expected)) << c->chunk << ": " << err;
			continue;
		}
		lua_getglobal(l, "result");
		EXPECT_STREQ(c->expected, lua_tostring(l, -1)) << c->chunk;
		lua_pop(l, 1);
	}
}

std::string RunScriptPrinting(lua_State *l, const std::string &chunk, std::string &printed)
{
	// Capture ends after failing chunks too, since errors come back as text.
	testing::internal::CaptureStdout();
	const std::string err = RunScriptProtected(l, chunk);
	printed = testing::internal::GetCapturedStdout();
	return err;
}
