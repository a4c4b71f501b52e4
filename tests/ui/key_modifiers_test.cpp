// The keys every screen handles first: the modifiers' bits and the
// screenshot's numbered files.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "kestrovan/mainloop.h"
#include "support/test_support.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "ui/key_modifiers.h"
#include "ui/messages.h"
#include "ui/menu_keys.h"
#include "video/video_support.h"

namespace {

// Runs in a fresh working directory of its own.
class Screenshots : public ::testing::Test
{
protected:
	void SetUp() override
	{
		EnsureScreen();
		// Messages are broken into lines as wide as the map area.
		UI.MapArea = CMapArea();
		// The end coordinates are inclusive, hence the last pixel and not the width.
		UI.MapArea.EndX = Video.Width - 1;
		UI.MapArea.EndY = Video.Height - 1;
		char buf[4096];
		ASSERT_NE(nullptr, getcwd(buf, sizeof(buf)));
		saved = buf;
		// The screenshots get relative names, so an empty folder makes the numbering start at 01.
		// TearDown goes back to the saved one.
		ASSERT_EQ(0, chdir(MakeTempDir().c_str()));
	}
	void TearDown() override
	{
		// GameRunning, the messages and the map area are global and would carry over into later
		// tests.
		GameRunning = false;
		CleanMessages();
		UI.MapArea = CMapArea();
		EXPECT_EQ(0, chdir(saved.c_str()));
	}
	static bool Exists(const std::string &name)
	{
		struct stat st;
		// lstat looks at the name itself, so even a link that leads nowhere counts as existing.
		return lstat(name.c_str(), &st) == 0;
	}
	static std::string Head(const std::string &name)
	{
		std::ifstream in(name, std::ios::binary);
		std::string head(8, '\0');
		in.read(&head[0], 8);
		// A missing file or one shorter than 8 bytes gives an empty string, which never equals the
		// signature.
		return in ? head : "";
	}
	// The lines the message list shows now; the list is emptied.
	static std::vector<std::string> Said()
	{
		// The lines are copied first, since the next call empties the list.
		std::vector<std::string> lines(Messages, Messages + MessagesCount);
		CleanMessages();
		return lines;
	}
	std::string saved;
};

// The eight bytes that begin a PNG file, the same number that Head reads.
const std::string PngSignature = "\x89PNG\r\n\x1a\n";

} // namespace

TEST_F(Screenshots, PrintAndSysReqWriteTheNextFreeNumberAndSaySo)
{
	GameRunning = true;
	// A compressed twin takes its name too.
	std::ofstream("screen02.png.gz") << "x";
	CleanMessages();
	// The first press takes 01, the second skips 02 because of the compressed file and takes 03,
	// and the third takes 04.
	EXPECT_TRUE(HandleKeyModifiersDown(SDLK_PRINT, 0));
	EXPECT_EQ(std::vector<std::string>{"Screenshot made."}, Said());
	EXPECT_TRUE(HandleKeyModifiersDown(SDLK_SYSREQ, 0));
	EXPECT_EQ(std::vector<std::string>{"Screenshot made."}, Said());
	EXPECT_EQ(PngSignature, Head("screen01.png"));
	EXPECT_FALSE(Exists("screen02.png"));
	EXPECT_EQ(PngSignature, Head("screen03.png"));
	// Outside a game nothing is said.
	GameRunning = false;
	EXPECT_TRUE(HandleKeyModifiersDown(SDLK_PRINT, 0));
	EXPECT_TRUE(Said().empty());
	EXPECT_EQ(PngSignature, Head("screen04.png"));
	EXPECT_FALSE(HandleKeyModifiersDown(SDLK_a, 'a'));
	// Only the press of the key is consumed, not its release.
	EXPECT_FALSE(HandleKeyModifiersUp(SDLK_PRINT, 0));
}

TEST_F(Screenshots, AFailedWriteSaysSoAndAllNinetyNineTakenOverwritesNothing)
{
	GameRunning = true;
	// A free name whose file cannot be written: a folder stands where the
	// writer puts the picture first.
	ASSERT_EQ(0, mkdir("screen01.png.part", 0755));
	// The capture lets the test require that the failure is also reported on the error stream.
	testing::internal::CaptureStderr();
	EXPECT_EQ(-1, TakeScreenshot());
	EXPECT_EQ(std::vector<std::string>{"Screenshot failed."}, Said());
	EXPECT_NE("", testing::internal::GetCapturedStderr());
	// A failed write leaves nothing under the final name.
	EXPECT_FALSE(Exists("screen01.png"));

	// Fills screen01.png to screen99.png with a known word, so that an overwritten file would
	// show.
	for (int n = 1; n <= 99; ++n) {
		char name[32];
		snprintf(name, sizeof(name), "screen%02d.png", n);
		std::ofstream(name) << "kept";
	}
	testing::internal::CaptureStderr();
	// The key counts as handled even when no picture could be written.
	EXPECT_TRUE(HandleKeyModifiersDown(SDLK_PRINT, 0));
	const std::string err = testing::internal::GetCapturedStderr();
	EXPECT_EQ(std::vector<std::string>{"No screenshot written: all 99 names are taken."}, Said());
	EXPECT_NE(std::string::npos, err.find("screen99.png")) << err;
	std::ifstream last("screen99.png");
	std::string text;
	last >> text;
	EXPECT_EQ("kept", text);
}

TEST(KeyModifiers, EachModifierKeyHasItsBitAndOtherKeysNone)
{
	// The bits are global, so the exact comparisons below need a start from 0.
	KeyModifiers = 0;
	const struct {
		SDLKey Key;
		int Bit;
	} cases[] = {
		{SDLK_LSHIFT, ModifierShift}, {SDLK_RSHIFT, ModifierShift}, {SDLK_LCTRL, ModifierControl},
		{SDLK_RCTRL, ModifierControl}, {SDLK_LALT, ModifierAlt},     {SDLK_RALT, ModifierAlt},
		{SDLK_LMETA, ModifierAlt},     {SDLK_RMETA, ModifierAlt},     {SDLK_LSUPER, ModifierSuper},
		{SDLK_RSUPER, ModifierSuper},
	};
	for (const auto &c : cases) {
		EXPECT_TRUE(HandleKeyModifiersDown(c.Key, 0));
		// Equality, not a bit test, shows that no other modifier was set as well. Left and right
		// keys share a bit, and the Meta keys count as Alt.
		EXPECT_EQ(c.Bit, KeyModifiers) << c.Key;
		EXPECT_TRUE(HandleKeyModifiersUp(c.Key, 0));
		EXPECT_EQ(0, KeyModifiers) << c.Key;
	}
	for (const SDLKey key : {SDLK_a, SDLK_SPACE, SDLK_RETURN, SDLK_F10}) {
		EXPECT_FALSE(HandleKeyModifiersDown(key, 0));
		EXPECT_FALSE(HandleKeyModifiersUp(key, 0));
	}
	EXPECT_EQ(0, KeyModifiers);
}

TEST_F(Screenshots, TheMenusKeysReachTheModifiersAndTheScreenshotOncePerPress)
{
	MenuKeyPressed(SDLK_LCTRL, 0);
	EXPECT_EQ(ModifierControl, KeyModifiers);
	// A repeat while the key is held must leave the bit set.
	MenuKeyRepeated(SDLK_LCTRL, 0);
	EXPECT_EQ(ModifierControl, KeyModifiers);
	MenuKeyReleased(SDLK_LCTRL, 0);
	EXPECT_EQ(0, KeyModifiers);
	MenuKeyPressed(SDLK_PRINT, 0);
	// A held key must not go on taking pictures, so screen02.png has to be absent.
	MenuKeyRepeated(SDLK_PRINT, 0);
	EXPECT_TRUE(Exists("screen01.png"));
	EXPECT_FALSE(Exists("screen02.png"));
}
