// The message list: repeats folded, long texts broken into lines that fit
// the map area without splitting a character, the hold and the scroll, the
// events the centring key visits, and the notices drawn and echoed.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "kestrovan/player.h"
#include "support/test_font.h"
#include "support/test_screen.h"
#include "ui/game_screen.h"
#include "ui/interface.h"
#include "ui/messages.h"
#include "video/events.h"
#include "video/font.h"
#include "video/video.h"

namespace {

// Every glyph 3 pixels wide: a character takes 4 pixels, any byte from 32
// to 255 has a cell.
constexpr int CharPixels = 4;

struct MessagesTest : testing::Test {
	void SetUp() override
	{
		OpenTestScreen();
		FillTestScreen(0);
		CFont *font = CFont::New("game", TestGlyphImage(16, 14, 6, 7, [](int) { return 3; }));
		font->Load();
		CFontColor::New("white")->Colors[1] = CColor(255, 255, 255);
		SetDefaultTextColors("white", "white");
		LoadFonts();
		savedArea = UI.MapArea;
		SetArea(0, 10, 1000, 230);
		FrameCounter = 0;
		CleanMessages();
	}
	void TearDown() override
	{
		CleanMessages();
		UI.MapArea = savedArea;
		CleanFonts();
	}
	static void SetArea(int x, int y, int endX, int endY)
	{
		UI.MapArea.X = x;
		UI.MapArea.Y = y;
		UI.MapArea.EndX = endX;
		UI.MapArea.EndY = endY;
	}
	static std::string Lines()
	{
		std::string all;
		for (int i = 0; i < MessagesCount; ++i) {
			all += std::string(i ? "|" : "") + Messages[i];
		}
		return all;
	}
	decltype(UI.MapArea) savedArea;
};

bool IsCharStart(unsigned char c)
{
	return (c & 0xC0) != 0x80;
}

TEST_F(MessagesTest, RepeatsFoldIntoOneLineAndANotice)
{
	testing::internal::CaptureStdout();
	SetMessage("%s", "gold mine exhausted");
	SetMessage("%s", "gold mine exhausted");
	SetMessage("%s", "gold mine exhausted");
	SetMessage("%s", "under attack");
	const std::string echoed = testing::internal::GetCapturedStdout();
	EXPECT_EQ("gold mine exhausted|Last message repeated ~<3~> times|under attack", Lines());
	// Every notice is echoed, repeats too: the black-box tests read them.
	EXPECT_EQ("gold mine exhausted\ngold mine exhausted\ngold mine exhausted\nunder attack\n", echoed);
	// A fifth line drops the oldest and holds the list again.
	FrameCounter = 40;
	testing::internal::CaptureStdout();
	SetMessage("%s", "four");
	SetMessage("%s", "five");
	testing::internal::GetCapturedStdout();
	EXPECT_EQ("Last message repeated ~<3~> times|under attack|four|five", Lines());
	EXPECT_EQ(100, MessagesFrameTimeout);
}

TEST_F(MessagesTest, LongTextsBreakIntoLinesThatFitWithEveryCharacterWhole)
{
	testing::internal::CaptureStdout();
	// Wide enough for 127 characters: cut by bytes.
	SetMessage("%s", std::string(300, 'x').c_str());
	EXPECT_EQ(3, MessagesCount);
	EXPECT_EQ(127u, strlen(Messages[0]));
	EXPECT_EQ(127u, strlen(Messages[1]));
	EXPECT_EQ(46u, strlen(Messages[2]));
	CleanMessages();
	// A long text with a blank ends its first line at the blank.
	SetMessage("%s", (std::string(100, 'a') + " " + std::string(100, 'b')).c_str());
	EXPECT_EQ(std::string(100, 'a') + "|" + std::string(100, 'b'), Lines());
	CleanMessages();
	// A narrow area breaks by width, a whole character at a time.
	SetArea(0, 10, 60, 230);
	std::string text;
	for (int i = 0; i < 20; ++i) {
		text += i % 3 ? "\xC3\xA9" : "z";
	}
	SetMessage("%s", text.c_str());
	testing::internal::GetCapturedStdout();
	std::string joined;
	for (int i = 0; i < MessagesCount; ++i) {
		const std::string line = Messages[i];
		ASSERT_FALSE(line.empty());
		EXPECT_TRUE(IsCharStart(line[0])) << i;
		EXPECT_LT(GameFont->Width(line) + 8, 60) << line;
		joined += line;
	}
	// Only the last four lines are left; they end the text exactly.
	EXPECT_EQ(text.substr(text.size() - joined.size()), joined);
	EXPECT_TRUE(IsCharStart(text[text.size() - joined.size()]));
}

TEST_F(MessagesTest, TheFirstLineHoldsSixtyFramesThenScrollsOff)
{
	testing::internal::CaptureStdout();
	SetMessage("%s", "one");
	SetMessage("%s", "two");
	testing::internal::GetCapturedStdout();
	const int height = GameFont->Height() + 1;
	for (FrameCounter = 1; FrameCounter <= 60; ++FrameCounter) {
		UpdateMessages();
	}
	EXPECT_EQ(0, MessagesScrollY);
	EXPECT_EQ(2, MessagesCount);
	for (; FrameCounter < 60 + height; ++FrameCounter) {
		UpdateMessages();
	}
	EXPECT_EQ(height - 1, MessagesScrollY);
	UpdateMessages(); // frame 60 + line height
	EXPECT_EQ("two", Lines());
	EXPECT_EQ(0, MessagesScrollY);
	// The next line holds 60 frames from when the one before began to scroll.
	EXPECT_EQ(60 + height + 60 - height, MessagesFrameTimeout);
}

TEST_F(MessagesTest, EventsAreVisitedNewestFirstThenFromTheOldest)
{
	UI.NumViewports = 1;
	UI.SelectedViewport = &UI.Viewports[0];
	testing::internal::CaptureStdout();
	for (int i = 1; i <= 5; ++i) {
		SetMessageEvent(i, 2 * i, "event %d", i);
	}
	// A message without a field keeps the four events.
	SetMessageEvent(-1, -1, "%s", "no field");
	EXPECT_EQ(4, MessagesEventCount);
	EXPECT_STREQ("event 2", MessagesEvent[0].Text);
	const char *expected[] = {"event 5", "event 2", "event 3"};
	for (const char *event : expected) {
		CenterOnMessage();
		EXPECT_EQ(std::string("~<Event: ") + event + "~>", Messages[MessagesCount - 1]);
	}
	testing::internal::GetCapturedStdout();
	UI.SelectedViewport = nullptr;
	UI.NumViewports = 0;
}

TEST_F(MessagesTest, ANoticeIsDrawnOverTheMapAndEchoed)
{
	CPlayer &player = Players[0];
	ThisPlayer = &player;
	testing::internal::CaptureStdout();
	player.ShowNotice(0, 3, 4, "%s", "the mine is empty");
	const std::string echoed = testing::internal::GetCapturedStdout();
	ThisPlayer = nullptr;
	EXPECT_NE(std::string::npos, echoed.find("the mine is empty"));
	DrawMessages();
	// The glyphs are drawn at the top of the map area.
	EXPECT_FALSE(PixelsNotEqual(0).empty());
	for (const auto &[x, y, pixel] : PixelsNotEqual(0)) {
		EXPECT_GE(y, UI.MapArea.Y);
		EXPECT_LT(y, UI.MapArea.Y + GameFont->Height());
	}
}

} // namespace
