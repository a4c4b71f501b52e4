// Without an audio device the sound server reports it and the engine goes
// on silent; the screen is not affected.
#include <gtest/gtest.h>

#include <cstdlib>

#include "sound/sound_server.h"
#include "video/video_support.h"

namespace {

TEST(SoundServer, NoDeviceMeansSilentNotFatal)
{
	EnsureScreen();
	struct Case {
		const char *Driver;
		int Result;
	};
	const Case cases[] = {{"no-such-driver", 1}, {"dummy", 0}};
	for (const Case &c : cases) {
		setenv("SDL_AUDIODRIVER", c.Driver, 1);
		EXPECT_EQ(c.Result, InitSoundServer()) << c.Driver;
		EXPECT_EQ(c.Result == 0, IsAudioOpen());
		ShutdownSoundServer();
		EXPECT_FALSE(IsAudioOpen());
	}
	setenv("SDL_AUDIODRIVER", "dummy", 1);
	EXPECT_NE(nullptr, ScreenSurface);
}

} // namespace
