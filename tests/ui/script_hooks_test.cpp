// The "HandleCommandKey" and "HandleCheats" hooks: what they are given,
// their answers, the script stack left as it was, and a hook that answers
// anything but one boolean.
#include <string>

#include <unistd.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include "kestrovan/script.h"
#include "support/test_support.h"
#include "ui/input.h"
#include "ui/script_hooks.h"
#include "video/events.h"

namespace {

class ScriptHooks : public ::testing::Test
{
protected:
	void SetUp() override
	{
		l = EnsureScriptHost();
		if (KeyNames.empty()) {
			FillKeyNames();
		}
		KeyModifiers = 0;
		// An earlier test may have loaded the demo's scripts, which define
		// both hooks.
		ClearHooks();
	}
	void TearDown() override
	{
		KeyModifiers = 0;
		ClearHooks();
	}
	void ClearHooks() { RunScriptProtected(l, "HandleCommandKey = nil HandleCheats = nil Given = nil"); }
	std::string Given()
	{
		lua_getglobal(l, "Given");
		const std::string s = lua_isstring(l, -1) ? std::string(lua_tostring(l, -1), lua_strlen(l, -1)) : "<none>";
		lua_pop(l, 1);
		return s;
	}
	lua_State *l = nullptr;
};

TEST_F(ScriptHooks, TheCommandKeyHookGetsTheKeysNameAndModifiersAndAnswers)
{
	struct Case {
		const char *Hook; // the function's body, or null for no function
		unsigned Key;
		int Modifiers;
		bool Used;
		const char *Given;
	};
	const Case cases[] = {
		{nullptr, SDLK_x, 0, false, "<none>"},
		{"return false", SDLK_x, 0, false, "x false false false"},
		{"return true", SDLK_F5, ModifierControl | ModifierShift, true, "f5 true false true"},
		{"return key == 'kp_0'", SDLK_KP0, ModifierAlt | ModifierDoublePress, true, "kp_0 false true false"},
		{"return true", SDLK_HOME, ModifierSuper, true, "home false false false"},
	};
	for (const Case &c : cases) {
		ASSERT_EQ("", RunScriptProtected(l, "Given = nil HandleCommandKey = nil"));
		if (c.Hook) {
			ASSERT_EQ("", RunScriptProtected(l, std::string("function HandleCommandKey(key, ctrl, alt, shift) "
			                                                "Given = key .. ' ' .. tostring(ctrl) .. ' ' .. "
			                                                "tostring(alt) .. ' ' .. tostring(shift) ") +
			                                        c.Hook + " end"));
		}
		// Whatever lies on the stack stays there.
		lua_pushstring(l, "below");
		const int top = lua_gettop(l);
		KeyModifiers = c.Modifiers;
		EXPECT_EQ(c.Used, CallCommandKeyHook(c.Key)) << c.Given;
		EXPECT_EQ(top, lua_gettop(l)) << c.Given;
		EXPECT_STREQ("below", lua_tostring(l, -1));
		lua_pop(l, 1);
		EXPECT_EQ(c.Given, Given());
	}
}

TEST_F(ScriptHooks, TheCheatsHookGetsTheTextAndAnswers)
{
	EXPECT_FALSE(CallCheatsHook("gold"));
	ASSERT_EQ("", RunScriptProtected(l, "function HandleCheats(text) Given = text return text == 'gold' end"));
	for (const std::string &text : {std::string("gold"), std::string(), std::string("a\0b", 3)}) {
		const int top = lua_gettop(l);
		EXPECT_EQ(text == "gold", CallCheatsHook(text));
		EXPECT_EQ(top, lua_gettop(l));
		EXPECT_EQ(text, Given());
	}
}

// A hook that answers a number, nothing or two values: the message on
// standard output after the engine's file and line, and the script error
// that ends the program.
TEST_F(ScriptHooks, AHookThatAnswersAnythingButOneBooleanIsAScriptError)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	struct Case {
		const char *Answer;
		bool Cheats;
		const char *Message;
	};
	const Case cases[] = {
		{"return 1", false, "HandleCommandKey must return a boolean"},
		{"", false, "HandleCommandKey must return a boolean"},
		{"return true, true", false, "HandleCommandKey must return a boolean"},
		{"return 'yes'", true, "HandleCheats must return a boolean"},
		{"", true, "HandleCheats must return a boolean"},
	};
	for (const Case &c : cases) {
		ASSERT_EQ("", RunScriptProtected(l, std::string("function HandleCommandKey() ") + c.Answer +
		                                        " end function HandleCheats() " + c.Answer + " end"));
		// Standard output joins standard error, which the check reads.
		EXPECT_EXIT(
			{
				dup2(2, 1);
				c.Cheats ? CallCheatsHook("x") : CallCommandKeyHook(SDLK_x);
			},
			::testing::ExitedWithCode(1),
			std::string("script_hooks\\.cpp:[0-9]+: ") + c.Message + "\n(.*\n)?" + c.Message)
			<< c.Answer;
	}
}

} // namespace
