// The command line's effect on the settings that scripts cannot read back.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/ai.h"
#include "editor/editor.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/options.h"
#include "network/commands.h"
#include "network/network.h"
#include "video/events.h"
#include "video/video.h"

namespace {

// Everything the options may touch, back to the program's start values.
void ResetSettings()
{
	SetStartupDefaults();
	Video.Width = Video.Height = Video.Depth = 0;
	Video.FullScreen = VideoForceFullScreen = false;
	Editor.Running = EditorNotRunning;
	CommandLogOff = false;
	NetworkPort = 6660;
	NetworkLag = 10;
	NetworkUpdateRate = 5;
	AiSleepSetting = 0;
	VideoSyncSpeed = 100;
	ScrollSpeed = 4;
	CommandLineMapName = nullptr;
	ServerHostPreset.clear();
}

// The settings keep pointers into the arguments (as into argv), so the
// caller keeps args alive while it reads them.
void Parse(std::vector<std::string> &args)
{
	args.insert(args.begin(), "kestrovan");
	std::vector<char *> argv;
	for (std::string &arg : args) {
		argv.push_back(&arg[0]);
	}
	testing::internal::CaptureStdout();
	ParseHandheldOptions(static_cast<int>(argv.size()), argv.data());
	ParseStandardOptions(static_cast<int>(argv.size()), argv.data());
	testing::internal::GetCapturedStdout();
}

} // namespace

TEST(Options, StandardOptionsSetTheirSettings)
{
	ResetSettings();
	std::vector<std::string> args = {"-v", "3", "-D", "32", "-F", "-e", "-l", "-P", "7000", "-L", "4", "-U", "2",
	       "-s", "12", "-S", "abc", "-n", "host", "-c", "start.lua", "-E", "ed.lua",
	       "maps\\one.kvp", "second"};
	Parse(args);
	EXPECT_EQ(1024, Video.Width);
	EXPECT_EQ(768, Video.Height);
	EXPECT_EQ(32, Video.Depth);
	EXPECT_TRUE(Video.FullScreen);
	EXPECT_TRUE(VideoForceFullScreen);
	EXPECT_EQ(EditorCommandLine, Editor.Running);
	EXPECT_TRUE(CommandLogOff);
	EXPECT_EQ(7000, NetworkPort);
	EXPECT_EQ(4, NetworkLag);
	EXPECT_EQ(2, NetworkUpdateRate);
	EXPECT_EQ(12, AiSleepSetting);
	EXPECT_EQ(0, VideoSyncSpeed); // text that is no number reads 0
	EXPECT_EQ("host", ServerHostPreset);
	EXPECT_STREQ("start.lua", StartScriptName);
	EXPECT_STREQ("ed.lua", EditorStartScript);
	ASSERT_NE(nullptr, CommandLineMapName);
	EXPECT_STREQ("maps/one.kvp", CommandLineMapName);
	ResetSettings();
}

TEST(Options, WindowModeAndModeZeroAndUsageStop)
{
	const struct {
		std::vector<std::string> args;
		int width;
		bool fullScreen;
		bool forced;
		std::string libPath;
	} cases[] = {
		{{"-W"}, 0, false, true, "data"},
		{{"-v", "0"}, 0, false, false, "data"},
		{{"-v", "1"}, 640, false, false, "data"},
		{{"-v", "5", "-F", "-W"}, 1600, false, true, "data"},
		// The usage stops parsing: later options are not read.
		{{"-h", "-d", "other", "-v", "2"}, 0, false, false, "data"},
		{{"-d", "a\\b", "-x", "-v", "2"}, 0, false, false, "a/b"},
		// The handheld options and their numbers are invisible here.
		{{"-scrollspd", "2", "-v", "2"}, 800, false, false, "data"},
	};
	for (const auto &c : cases) {
		ResetSettings();
		std::vector<std::string> args = c.args;
		Parse(args);
		EXPECT_EQ(c.width, Video.Width) << c.args[0];
		EXPECT_EQ(c.fullScreen, Video.FullScreen) << c.args[0];
		EXPECT_EQ(c.forced, VideoForceFullScreen) << c.args[0];
		EXPECT_EQ(c.libPath, KestrovanLibPath) << c.args[0];
	}
	ResetSettings();
}

TEST(Options, NumbersSaturateInsteadOfOverflowing)
{
	EXPECT_EQ(0, ParseOptionNumber("x"));
	EXPECT_EQ(-12, ParseOptionNumber("-12abc"));
	EXPECT_EQ(2147483647, ParseOptionNumber("99999999999999999999"));
	EXPECT_EQ(-2147483647 - 1, ParseOptionNumber("-99999999999"));
	ResetSettings();
	std::vector<std::string> args = {"-scrollspd", "99999999999"};
	Parse(args);
	EXPECT_EQ(2147483647, ScrollSpeed);
	ResetSettings();
}
