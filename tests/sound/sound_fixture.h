// Fixtures of the sound tests: samples made in memory, WAV files written
// for the loaders, and the sound server open on SDL's dummy driver with its
// callback paused, so that a test mixes the device's buffers itself.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "sound/sample.h"
#include "sound/sound_server.h"

// A whole sample of the form holding the bytes.
inline CSampleWav *MakeTestSample(int bits, int channels, uint32_t rate,
                                  const std::vector<unsigned char> &data)
{
	CSampleWav *sample = new CSampleWav;
	sample->Channels = static_cast<unsigned char>(channels);
	sample->SampleSize = static_cast<unsigned char>(bits);
	sample->BitsPerSample = static_cast<uint16_t>(bits);
	sample->Frequency = rate;
	sample->Buffer = data;
	sample->Len = static_cast<uint32_t>(data.size());
	return sample;
}

// Bytes of a repeatable pattern that differs from frame to frame.
inline std::vector<unsigned char> PatternBytes(size_t count, unsigned seed)
{
	std::vector<unsigned char> bytes(count);
	uint32_t x = seed * 2654435761u + 1;
	for (unsigned char &b : bytes) {
		x = x * 1103515245u + 12345u;
		b = static_cast<unsigned char>(x >> 16);
	}
	return bytes;
}

// A plain PCM WAV file of the bytes.
inline void WriteTestWav(const std::string &path, int bits, int channels, uint32_t rate,
                         const std::vector<unsigned char> &data)
{
	auto word = [](std::string &s, uint32_t v, int bytes) {
		for (int i = 0; i < bytes; ++i) {
			s += static_cast<char>((v >> (8 * i)) & 0xFF);
		}
	};
	std::string file = "RIFF";
	word(file, static_cast<uint32_t>(36 + data.size()), 4);
	file += "WAVEfmt ";
	word(file, 16, 4);
	word(file, 1, 2);
	word(file, static_cast<uint32_t>(channels), 2);
	word(file, rate, 4);
	word(file, rate * channels * bits / 8, 4);
	word(file, static_cast<uint32_t>(channels * bits / 8), 2);
	word(file, static_cast<uint32_t>(bits), 2);
	file += "data";
	word(file, static_cast<uint32_t>(data.size()), 4);
	file.append(data.begin(), data.end());
	FILE *f = fopen(path.c_str(), "wb");
	ASSERT_NE(nullptr, f);
	fwrite(file.data(), 1, file.size(), f);
	fclose(f);
}

// Opens the sound server on SDL's dummy driver unless the environment
// names another; 0 on success.
inline int OpenTestSoundServer()
{
	setenv("SDL_AUDIODRIVER", "dummy", 0);
	return InitSoundServer();
}

// The sound server open but not mixing on its own: the test calls the
// mixer. Effects and music on, both volumes 255.
class PausedSoundServer
{
public:
	PausedSoundServer()
	{
		Open = OpenTestSoundServer() == 0;
		SDL_PauseAudio(1);
		// A callback under way finishes before the lock is had; none follows.
		SDL_LockAudio();
		SDL_UnlockAudio();
		SetEffectsEnabled(true);
		SetEffectsVolume(255);
		SetMusicSwitch(true);
		SetMusicVolume(255);
	}
	~PausedSoundServer()
	{
		ShutdownSoundServer();
		SetEffectsVolume(128);
		SetMusicVolume(128);
	}
	PausedSoundServer(const PausedSoundServer &) = delete;
	PausedSoundServer &operator=(const PausedSoundServer &) = delete;

	// The device's next frames (stereo values), as a callback of that size
	// gives them.
	std::vector<int16_t> Mix(int frames) const
	{
		std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
		SDL_LockAudio();
		MixerCallback(nullptr, reinterpret_cast<uint8_t *>(out.data()), frames * 4);
		SDL_UnlockAudio();
		return out;
	}

	bool Open;
};
