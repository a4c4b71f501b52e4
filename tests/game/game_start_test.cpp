// The names the starters use for their files.
#include <cstdlib>

#include <gtest/gtest.h>

#include "game/game.h"
#include "kestrovan/kestrovan.h"

namespace {

TEST(ExpandPath, TildeMeansTheUsersDirectoryElseTheDataPath)
{
	const char *home = getenv("HOME");
	const std::string savedHome = home ? home : "";
	const std::string savedGame = GameName;
	const std::string savedLib = KestrovanLibPath;
	KestrovanLibPath = "data";
	const struct {
		bool home;
		const char *game;
		const char *name;
		const char *expected;
	} cases[] = {
		{true, "mygame", "~save1.sav", "./home/mygame/save1.sav"},
		{false, "mygame", "~save1.sav", "mygame/save1.sav"},
		{true, "", "~save1.sav", "/save1.sav"},
		{true, "mygame", "maps/demo.kvp", "data/maps/demo.kvp"},
		{false, "mygame", "logs/x.log", "data/logs/x.log"},
	};
	for (const auto &c : cases) {
		if (c.home) {
			setenv("HOME", "/somewhere", 1);
		} else {
			unsetenv("HOME");
		}
		GameName = c.game;
		EXPECT_EQ(ExpandPath(c.name), c.expected) << c.name;
	}
	// A long name is never cut short.
	const std::string longName(5000, 'a');
	EXPECT_EQ(ExpandPath(longName), "data/" + longName);

	if (home) {
		setenv("HOME", savedHome.c_str(), 1);
	} else {
		unsetenv("HOME");
	}
	GameName = savedGame;
	KestrovanLibPath = savedLib;
}

} // namespace
