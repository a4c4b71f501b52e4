// The mixer, driven callback by callback on a paused device: what a known
// sample gives at every rate, form, volume and stereo position, computed
// here from the sample's bytes; music at its volume and its end; channels
// running out, effects switched off and on, clipping, and channel numbers
// that do not exist.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "sound/music.h"
#include "sound/sample.h"
#include "sound/sound_server.h"
#include "sound/sound_fixture.h"
#include "support/test_support.h"

namespace {

// One channel's value of an input frame as signed 16-bit.
int InputValue(const std::vector<unsigned char> &data, int bits, int channels, uint64_t frame,
               int side)
{
	const int bytes = bits / 8;
	const size_t at = static_cast<size_t>(frame) * channels * bytes + (channels == 2 ? side * bytes : 0);
	if (bits == 8) {
		return (data[at] - 128) * 256;
	}
	return static_cast<int16_t>(data[at] | data[at + 1] << 8);
}

// The input frame behind output frame k: the input's frames last
// 44100 / rate output frames each.
uint64_t SourceFrame(uint64_t k, uint32_t rate)
{
	return k * rate / 44100;
}

// Output frames until the input of n frames is used up.
uint64_t OutputFrames(uint64_t n, uint32_t rate)
{
	return (n * 44100 + rate - 1) / rate;
}

// Callback sizes a device might ask for, in turn: the mix buffer grows and
// shrinks between them.
const int CallbackFrames[] = {1024, 1000, 4096, 1024, 3};

struct Form {
	int Bits, Channels;
};
struct Level {
	int Effects, Volume, Stereo;
};

TEST(Mixer, EverySampleRateAndFormGivesTheSamplesAtItsVolumeAndStereo)
{
	PausedSoundServer server;
	ASSERT_TRUE(server.Open);
	const uint32_t rates[] = {1000, 8000, 11025, 16000, 22050, 32000, 44100, 48000, 96000};
	const Form forms[] = {{8, 1}, {8, 2}, {16, 1}, {16, 2}};
	const Level levels[] = {{255, 255, 0}, {255, 200, 127}, {200, 100, -128}, {128, 255, -50}};
	int run = 0;
	for (uint32_t rate : rates) {
		for (const Form &form : forms) {
			const Level &level = levels[run++ % 4];
			SCOPED_TRACE(testing::Message() << rate << " Hz, " << form.Bits << " bits, "
			                                << form.Channels << " channels, volume " << level.Volume
			                                << ", stereo " << level.Stereo);
			const uint64_t inFrames = 700;
			const std::vector<unsigned char> data =
				PatternBytes(inFrames * form.Channels * form.Bits / 8, run);
			std::unique_ptr<CSample> sample(MakeTestSample(form.Bits, form.Channels, rate, data));
			SetEffectsVolume(level.Effects);
			const int channel = PlaySample(sample.get());
			ASSERT_NE(-1, channel);
			SetChannelVolume(channel, level.Volume);
			SetChannelStereo(channel, level.Stereo);

			const int v = level.Effects * level.Volume / 255;
			const int gainLeft = level.Stereo >= 0 ? 128 - level.Stereo : 128;
			const int gainRight = level.Stereo >= 0 ? 128 : 128 + level.Stereo;
			const uint64_t total = OutputFrames(inFrames, rate);
			uint64_t k = 0;
			int mismatches = 0;
			for (int call = 0; k <= total; ++call) {
				ASSERT_EQ(sample.get(), ChannelSample(channel)) << "ended early at frame " << k;
				const int frames = CallbackFrames[call % 5];
				const std::vector<int16_t> out = server.Mix(frames);
				for (int f = 0; f < frames; ++f, ++k) {
					int left = 0, right = 0;
					if (k < total) {
						const uint64_t i = SourceFrame(k, rate);
						left = InputValue(data, form.Bits, form.Channels, i, 0) * v * gainLeft / 65280;
						right = InputValue(data, form.Bits, form.Channels, i, 1) * v * gainRight / 65280;
					}
					if ((out[2 * f] != left || out[2 * f + 1] != right) && ++mismatches <= 3) {
						ADD_FAILURE() << "frame " << k << ": " << out[2 * f] << "," << out[2 * f + 1]
						              << " wanted " << left << "," << right;
					}
				}
				// The channel ends in the callback that used its last frame.
				if (k >= total) {
					break;
				}
			}
			EXPECT_EQ(nullptr, ChannelSample(channel));
			EXPECT_EQ(0, mismatches);
		}
	}
}

int MusicEnded = 0;

TEST(Mixer, MusicPlaysAtHalfItsVolumeAndEndsOnceWhereItsDataEnds)
{
	PausedSoundServer server;
	ASSERT_TRUE(server.Open);
	SetMusicEndHandler([] { ++MusicEnded; });
	const std::string dir = MakeTempDir();
	struct Case {
		uint32_t Rate;
		Form Shape;
		uint64_t Frames;
		bool Stream;
		int Volume;
	};
	// 2048 frames at 44100 end exactly with a callback: the end is noticed
	// in the next one.
	const Case cases[] = {{22050, {16, 2}, 1500, true, 255}, {8000, {8, 1}, 900, true, 100},
	                      {48000, {16, 1}, 2500, true, 200}, {44100, {8, 2}, 2048, false, 255},
	                      {11025, {16, 2}, 600, false, 77}};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.Rate << " Hz, stream " << c.Stream);
		const std::vector<unsigned char> data =
			PatternBytes(c.Frames * c.Shape.Channels * c.Shape.Bits / 8, c.Rate);
		CSample *sample;
		if (c.Stream) {
			const std::string path = dir + "/music.wav";
			WriteTestWav(path, c.Shape.Bits, c.Shape.Channels, c.Rate, data);
			sample = LoadWav(path.c_str(), LoadWavStream);
		} else {
			sample = MakeTestSample(c.Shape.Bits, c.Shape.Channels, c.Rate, data);
		}
		ASSERT_NE(nullptr, sample);
		SetMusicVolume(c.Volume);
		MusicEnded = 0;
		ASSERT_EQ(0, PlayMusicFromSample(sample));
		const uint64_t total = OutputFrames(c.Frames, c.Rate);
		uint64_t k = 0;
		int mismatches = 0;
		while (IsMusicStreamActive()) {
			ASSERT_EQ(0, MusicEnded);
			ASSERT_LT(k, total + 2048) << "the music does not end";
			const std::vector<int16_t> out = server.Mix(1024);
			for (int f = 0; f < 1024; ++f, ++k) {
				for (int side = 0; side < 2; ++side) {
					int want = 0;
					if (k < total) {
						want = c.Volume *
						       InputValue(data, c.Shape.Bits, c.Shape.Channels, SourceFrame(k, c.Rate), side) /
						       510;
					}
					if (out[2 * f + side] != want && ++mismatches <= 3) {
						ADD_FAILURE() << "frame " << k << " side " << side << ": " << out[2 * f + side]
						              << " wanted " << want;
					}
				}
			}
		}
		EXPECT_EQ(0, mismatches);
		EXPECT_EQ(1, MusicEnded);
		// Noticed in the callback that ran out, not later.
		EXPECT_LE(k, total + 1024);
		server.Mix(1024);
		EXPECT_EQ(1, MusicEnded);
	}
	SetMusicEndHandler(nullptr);
	EXPECT_EQ(0, system(("rm -rf " + dir).c_str()));
}

TEST(Mixer, ChannelsRunOutAndComeBackAndEffectsResumeWhereTheyStood)
{
	PausedSoundServer server;
	ASSERT_TRUE(server.Open);
	std::unique_ptr<CSample> sample(MakeTestSample(16, 2, 44100, PatternBytes(4 * 5000, 3)));
	EXPECT_EQ(-1, PlaySample(nullptr));
	std::vector<int> channels;
	for (int i = 0; i < MaxChannels; ++i) {
		channels.push_back(PlaySample(sample.get()));
		ASSERT_EQ(i, channels.back());
		SetChannelVolume(i, 0);
	}
	EXPECT_EQ(-1, PlaySample(sample.get()));
	StopChannel(17);
	EXPECT_EQ(nullptr, ChannelSample(17));
	EXPECT_EQ(17, PlaySample(sample.get()));
	for (int i = 0; i < MaxChannels; ++i) {
		StopChannel(i);
	}

	// One channel: two callbacks, effects off for two, on again: the third
	// callback of sound continues where the second one stopped.
	const int channel = PlaySample(sample.get());
	SetChannelVolume(channel, 255);
	const std::vector<int16_t> first = server.Mix(1024);
	SetEffectsEnabled(false);
	EXPECT_EQ(-1, PlaySample(sample.get()));
	for (int i = 0; i < 2; ++i) {
		const std::vector<int16_t> off = server.Mix(1024);
		EXPECT_EQ(std::vector<int16_t>(2048, 0), off);
	}
	SetEffectsEnabled(true);
	const std::vector<int16_t> second = server.Mix(1024);
	const std::vector<unsigned char> &data = sample->Buffer;
	for (int side = 0; side < 2; ++side) {
		EXPECT_EQ(InputValue(data, 16, 2, 1024, side) * 255 * 128 / 65280, second[side]);
		EXPECT_EQ(InputValue(data, 16, 2, 0, side) * 255 * 128 / 65280, first[side]);
	}
	StopChannel(channel);
}

TEST(Mixer, LoudChannelsTogetherAreClippedNotWrapped)
{
	PausedSoundServer server;
	ASSERT_TRUE(server.Open);
	// Full scale: the first frame at the top, the second at the bottom.
	std::unique_ptr<CSample> sample(
		MakeTestSample(16, 1, 44100, {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00}));
	for (int i = 0; i < 3; ++i) {
		SetChannelVolume(PlaySample(sample.get()), 255);
	}
	const std::vector<int16_t> out = server.Mix(4);
	EXPECT_EQ((std::vector<int16_t>{32767, 32767, -32768, -32768, 0, 0, 0, 0}), out);
}

TEST(Mixer, ChannelNumbersOutsideTheTableAreNeverUsedAsIndices)
{
	PausedSoundServer server;
	for (int channel : {-1, 32, 1000, INT_MIN, INT_MAX}) {
		SCOPED_TRACE(channel);
		EXPECT_EQ(-1, SetChannelVolume(channel, 10));
		EXPECT_EQ(-1, SetChannelVolume(channel, -1));
		EXPECT_EQ(-1, SetChannelStereo(channel, 10));
		EXPECT_EQ(-1, SetChannelStereo(channel, 500));
		EXPECT_EQ(nullptr, ChannelSample(channel));
		StopChannel(channel);
		SetChannelEndHandler(channel, [](int) {});
	}
	// Values out of range only ask.
	EXPECT_EQ(0, SetChannelVolume(3, -5));
	EXPECT_EQ(255, SetChannelVolume(3, 300));
	EXPECT_EQ(255, SetChannelVolume(3, -1));
	EXPECT_EQ(-128, SetChannelStereo(3, -128));
	EXPECT_EQ(-128, SetChannelStereo(3, 128));
	EXPECT_EQ(127, SetChannelStereo(3, 127));
}

} // namespace
