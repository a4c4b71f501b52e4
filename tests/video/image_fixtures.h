// The PNG files of png_fixtures.py, written once per test process.
#pragma once

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "support/test_support.h"

inline std::string ImageFixtureDir()
{
	static std::string dir;
	if (dir.empty()) {
		dir = MakeTempDir();
		const std::string cmd = "python3 " KESTROVAN_SOURCE_DIR "/tests/video/png_fixtures.py " + dir;
		EXPECT_EQ(0, std::system(cmd.c_str()));
	}
	return dir;
}

inline std::string ImageFixture(const std::string &name)
{
	return ImageFixtureDir() + "/" + name;
}
