// Music on SDL's dummy device, mixing in its own thread: the end of a
// streamed track reaches MusicStopped once, on the main thread, and only
// once a game has started; forced checks, stops, switches and files that
// cannot play.
#include <gtest/gtest.h>

#include <thread>

#include <SDL.h>

#include "game/game.h"
#include "kestrovan/script.h"
#include "sound/music.h"
#include "sound/sound_fixture.h"
#include "sound/sound_server.h"
#include "support/test_support.h"

namespace {

int Stops = 0;
std::thread::id StopThread;

int RecordMusicStop(lua_State *)
{
	++Stops;
	StopThread = std::this_thread::get_id();
	return 0;
}

class Music : public ::testing::Test
{
protected:
	void SetUp() override
	{
		l = EnsureScriptHost();
		lua_register(l, "RecordMusicStop", RecordMusicStop);
		ASSERT_EQ("", RunScriptProtected(l, "function MusicStopped() RecordMusicStop() end"));
		savedCallback = MusicCallbackEnabled;
		MusicCallbackEnabled = true;
		Stops = 0;
		open = OpenTestSoundServer() == 0;
		InitMusicHook();
		SetMusicEnabled(true);
		dir = MakeTempDir();
		// A twentieth of a second, and ten seconds.
		shortTrack = dir + "/short.wav";
		WriteTestWav(shortTrack, 16, 1, 22050, PatternBytes(2 * 1102, 1));
		longTrack = dir + "/long.wav";
		WriteTestWav(longTrack, 8, 1, 8000, PatternBytes(80000, 2));
	}
	void TearDown() override
	{
		StopMusic();
		ShutdownSoundServer();
		MusicCallbackEnabled = savedCallback;
		RunScriptProtected(l, "MusicStopped = nil");
		EXPECT_EQ(0, system(("rm -rf " + dir).c_str()));
	}

	// Frames of about 5 ms, each with the loop's music check, until a
	// MusicStopped call or the limit.
	void Frames(int count)
	{
		for (int i = 0; i < count && Stops == 0; ++i) {
			CheckMusicFinished(false);
			SDL_Delay(5);
		}
	}
	// Waits for the mixer to reach the end of the track.
	void WaitForTheEnd()
	{
		for (int i = 0; i < 1000 && IsMusicStreamActive(); ++i) {
			SDL_Delay(5);
		}
		ASSERT_FALSE(IsMusicStreamActive());
	}

	lua_State *l = nullptr;
	bool savedCallback = false;
	bool open = false;
	std::string dir, shortTrack, longTrack;
};

TEST_F(Music, AnEndedTrackCallsMusicStoppedOnceOnTheMainThread)
{
	ASSERT_TRUE(open);
	ASSERT_EQ(0, PlayMusic(shortTrack));
	EXPECT_TRUE(IsMusicStreamActive());
	Frames(1000);
	EXPECT_EQ(1, Stops);
	EXPECT_EQ(std::this_thread::get_id(), StopThread);
	EXPECT_FALSE(IsMusicStreamActive());
	Stops = 0;
	for (int i = 0; i < 20; ++i) {
		CheckMusicFinished(false);
		SDL_Delay(5);
	}
	EXPECT_EQ(0, Stops);
}

TEST_F(Music, BeforeTheFirstGameTheNoticeIsDropped)
{
	ASSERT_TRUE(open);
	MusicCallbackEnabled = false;
	ASSERT_EQ(0, PlayMusic(shortTrack));
	WaitForTheEnd();
	CheckMusicFinished(false);
	MusicCallbackEnabled = true;
	Frames(20);
	EXPECT_EQ(0, Stops);
}

// The end of a track raises its notice while the stream still shows as
// playing: a frame that finds the track stopped finds the notice too.
bool ActiveAtTheNotice = false;
int Notices = 0;
void RecordTheNotice()
{
	ActiveAtTheNotice = IsMusicStreamActive();
	++Notices;
}

TEST_F(Music, TheNoticeIsRaisedBeforeTheTrackShowsStopped)
{
	ASSERT_TRUE(open);
	Notices = 0;
	SetMusicEndHandler(RecordTheNotice);
	ASSERT_EQ(0, PlayMusic(shortTrack));
	WaitForTheEnd();
	EXPECT_EQ(1, Notices);
	EXPECT_TRUE(ActiveAtTheNotice);
	InitMusicHook();
}

// A track that ended in the menus after a game is not heard of in the
// next game: its set-up drops the notice nobody took.
TEST_F(Music, BetweenGamesTheNoticeIsDropped)
{
	ASSERT_TRUE(open);
	ASSERT_EQ(0, PlayMusic(shortTrack));
	WaitForTheEnd();
	ASSERT_EQ("", RunScriptProtected(l, "function SinglePlayerTriggers() end"));
	InitModules();
	Frames(20);
	EXPECT_EQ(0, Stops);
	EndGameCleanup();
	RunScriptProtected(l, "SinglePlayerTriggers = nil");
}

TEST_F(Music, StoppingSwitchingOffAndBadFilesCallNoScript)
{
	ASSERT_TRUE(open);
	ASSERT_EQ(0, PlayMusic(longTrack));
	// A file that cannot play leaves the track playing.
	EXPECT_EQ(-1, PlayMusic(dir + "/missing.wav"));
	EXPECT_TRUE(IsMusicStreamActive());
	StopMusic();
	EXPECT_FALSE(IsMusicStreamActive());
	Frames(20);
	EXPECT_EQ(0, Stops);

	ASSERT_EQ(0, PlayMusic(longTrack));
	SetMusicEnabled(false);
	EXPECT_FALSE(IsMusicStreamActive());
	EXPECT_EQ(-1, PlayMusic(longTrack));
	EXPECT_FALSE(IsMusicStreamActive());
	Frames(20);
	EXPECT_EQ(0, Stops);
	// Switched on again, a forced check asks the script for music at once.
	SetMusicEnabled(true);
	CheckMusicFinished(true);
	EXPECT_EQ(1, Stops);
}

TEST_F(Music, WithoutMusicStoppedTheMusicStops)
{
	ASSERT_TRUE(open);
	ASSERT_EQ("", RunScriptProtected(l, "MusicStopped = nil"));
	ASSERT_EQ(0, PlayMusic(longTrack));
	testing::internal::CaptureStderr();
	CheckMusicFinished(true);
	EXPECT_EQ("No MusicStopped function in Lua\n", testing::internal::GetCapturedStderr());
	EXPECT_FALSE(IsMusicStreamActive());
}

TEST(MusicSilent, WithoutADeviceNoTrackPlays)
{
	ShutdownSoundServer();
	EXPECT_EQ(-1, PlayMusic(KESTROVAN_SOURCE_DIR "/data/music/demo.wav"));
	EXPECT_EQ(-1, PlayMusicFromSample(nullptr));
	EXPECT_FALSE(IsMusicStreamActive());
}

} // namespace
