// The sound server. The audio library is started here, apart from the
// video, so that a machine without a sound device still runs, silent.
#include "sound/sound_server.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

#include <SDL.h>

#include "kestrovan/iolib.h"
#include "sound/mixer.h"
#include "sound/sample.h"

namespace {

// One effect channel. Changed under the audio lock only.
struct SoundChannel {
	CSample *Sample = nullptr; // not owned (unless the end handler frees it)
	unsigned char Volume = 0;  // 0-255
	signed char Stereo = 0;    // -128 left only .. 127 right, 0 centre
	bool Playing = false;
	uint32_t Point = 0;        // byte position in the sample's data
	uint32_t Phase = 0;        // rate conversion's fraction of a frame
	int NextFree = 0;          // while free: the next free channel
	void (*EndHandler)(int channel) = nullptr;
};

SoundChannel Channels[MaxChannels];
// The first free channel; MaxChannels when every channel plays.
int NextFreeChannel = 0;

bool AudioOpen = false;
// Read by the mixer without the lock.
std::atomic<bool> EffectsEnabled{true};
std::atomic<int> EffectsVolume{128};
std::atomic<bool> MusicEnabled{true};
std::atomic<int> MusicVolume{128};

// The music stream, owned while it plays; changed under the audio lock.
// The main thread reads the flag without it.
CSample *MusicStream = nullptr;
std::atomic<bool> MusicActive{false};
void (*MusicEndHandler)() = nullptr;
// Stream bytes read but not yet converted (at most a frame's worth is left
// between callbacks), and the conversion's fraction of a frame.
std::vector<unsigned char> MusicInput;
size_t MusicCarry = 0;
uint32_t MusicPhase = 0;

// Kept between callbacks; they grow with the largest callback seen.
std::vector<int32_t> MixBuffer;
std::vector<int16_t> ConvertBuffer;

bool ValidChannel(int channel)
{
	return channel >= 0 && channel < MaxChannels;
}

// Every channel free, linked in number order.
void ResetChannels()
{
	for (int i = 0; i < MaxChannels; ++i) {
		Channels[i] = SoundChannel();
		Channels[i].NextFree = i + 1;
	}
	NextFreeChannel = 0;
}

// The channel's end: its handler runs, then it goes back on the free list.
void EndChannel(int channel)
{
	SoundChannel &ch = Channels[channel];
	if (ch.EndHandler) {
		ch.EndHandler(channel);
	}
	ch.NextFree = NextFreeChannel;
	NextFreeChannel = channel;
	ch.Playing = false;
	ch.Sample = nullptr;
	ch.EndHandler = nullptr;
}

// Forgets the stream without any notice; under the audio lock.
void DropMusicStream()
{
	MusicActive = false;
	delete MusicStream;
	MusicStream = nullptr;
	MusicCarry = 0;
	MusicPhase = 0;
}

// One channel's pass over this callback's frames.
void MixChannel(int channel, int frames)
{
	SoundChannel &ch = Channels[channel];
	const CSample &sample = *ch.Sample;
	const uint32_t frameBytes = static_cast<uint32_t>(sample.FrameBytes());
	if (frameBytes == 0 || ch.Point >= sample.Len || sample.Len - ch.Point < frameBytes) {
		EndChannel(channel);
		return;
	}
	const uint32_t inFrames = (sample.Len - ch.Point) / frameBytes;
	uint32_t consumed;
	const int written = ConvertToOutput(sample, sample.Buffer.data() + sample.Pos + ch.Point,
	                                    inFrames, ch.Phase, ConvertBuffer.data(), frames, &consumed);
	MixEffectFrames(ConvertBuffer.data(), written, EffectsVolume * ch.Volume / 255, ch.Stereo,
	                MixBuffer.data());
	ch.Point += consumed * frameBytes;
	if (sample.Len - ch.Point < frameBytes) {
		EndChannel(channel);
	}
}

// The music's pass: reads what the conversion needs, keeps what it does not
// step over for the next callback, and ends the stream when its data ran
// out before the callback was full.
void MixMusic(int frames)
{
	CSample &stream = *MusicStream;
	const size_t frameBytes = static_cast<size_t>(stream.FrameBytes());
	if (frameBytes == 0) {
		DropMusicStream();
		return;
	}
	const size_t need = InputFramesFor(stream.Frequency, MusicPhase, frames) * frameBytes;
	if (MusicInput.size() < need) {
		MusicInput.resize(need);
	}
	while (MusicCarry < need) {
		const int got = stream.Read(MusicInput.data() + MusicCarry, static_cast<int>(need - MusicCarry));
		if (got <= 0) {
			break;
		}
		MusicCarry += static_cast<size_t>(got);
	}
	uint32_t consumed;
	const int written = ConvertToOutput(stream, MusicInput.data(),
	                                    static_cast<uint32_t>(MusicCarry / frameBytes), MusicPhase,
	                                    ConvertBuffer.data(), frames, &consumed);
	MixMusicFrames(ConvertBuffer.data(), written, MusicVolume, MixBuffer.data());
	const size_t used = consumed * frameBytes;
	memmove(MusicInput.data(), MusicInput.data() + used, MusicCarry - used);
	MusicCarry -= used;
	if (written < frames) {
		// The notice first: whoever sees the stream ended finds it waiting.
		if (MusicEndHandler) {
			MusicEndHandler();
		}
		DropMusicStream();
	}
}

} // namespace

SoundServerLock::SoundServerLock()
{
	SDL_LockAudio();
}

SoundServerLock::~SoundServerLock()
{
	SDL_UnlockAudio();
}

/*----------------------------------------------------------------------------
--  The device
----------------------------------------------------------------------------*/

int InitSoundServer()
{
	if (AudioOpen) {
		return 0;
	}
	if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
		fprintf(stderr, "Couldn't open audio: %s\n", SDL_GetError());
		return 1;
	}
	SDL_AudioSpec wanted;
	memset(&wanted, 0, sizeof(wanted));
	wanted.freq = MixFrequency;
	wanted.format = AUDIO_S16LSB;
	wanted.channels = 2;
	wanted.samples = MixFramesPerCallback;
	wanted.callback = MixerCallback;
	// Without an obtained form the library converts to the device's own.
	if (SDL_OpenAudio(&wanted, nullptr) < 0) {
		fprintf(stderr, "Couldn't open audio: %s\n", SDL_GetError());
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
		return 1;
	}
	ResetChannels();
	AudioOpen = true;
	SDL_PauseAudio(0);
	return 0;
}

void ShutdownSoundServer()
{
	if (!AudioOpen) {
		return;
	}
	// Closing waits for the audio thread; nothing mixes afterwards.
	SDL_CloseAudio();
	AudioOpen = false;
	for (int i = 0; i < MaxChannels; ++i) {
		if (Channels[i].Playing) {
			EndChannel(i);
		}
	}
	DropMusicStream();
	SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool IsAudioOpen()
{
	return AudioOpen;
}

/*----------------------------------------------------------------------------
--  Channels
----------------------------------------------------------------------------*/

int PlaySample(CSample *sample)
{
	SoundServerLock lock;
	if (!AudioOpen || !EffectsEnabled || !sample || NextFreeChannel == MaxChannels) {
		return -1;
	}
	const int channel = NextFreeChannel;
	SoundChannel &ch = Channels[channel];
	NextFreeChannel = ch.NextFree;
	ch.Sample = sample;
	ch.EndHandler = nullptr;
	ch.Volume = static_cast<unsigned char>(EffectsVolume.load());
	ch.Playing = true;
	ch.Stereo = 0;
	ch.Point = 0;
	ch.Phase = 0;
	return channel;
}

void StopChannel(int channel)
{
	SoundServerLock lock;
	if (ValidChannel(channel) && Channels[channel].Playing) {
		EndChannel(channel);
	}
}

int SetChannelVolume(int channel, int volume)
{
	if (!ValidChannel(channel)) {
		return -1;
	}
	if (volume < 0) {
		return Channels[channel].Volume;
	}
	SoundServerLock lock;
	Channels[channel].Volume = static_cast<unsigned char>(std::min(volume, 255));
	return Channels[channel].Volume;
}

int SetChannelStereo(int channel, int stereo)
{
	if (!ValidChannel(channel)) {
		return -1;
	}
	if (stereo < -128 || stereo > 127) {
		return Channels[channel].Stereo;
	}
	SoundServerLock lock;
	Channels[channel].Stereo = static_cast<signed char>(stereo);
	return Channels[channel].Stereo;
}

void SetChannelEndHandler(int channel, void (*handler)(int channel))
{
	if (!ValidChannel(channel)) {
		return;
	}
	SoundServerLock lock;
	Channels[channel].EndHandler = handler;
}

CSample *ChannelSample(int channel)
{
	if (!ValidChannel(channel)) {
		return nullptr;
	}
	SoundServerLock lock;
	return Channels[channel].Sample;
}

void SetEffectsVolume(int volume)
{
	EffectsVolume = std::clamp(volume, 0, 255);
}

int GetEffectsVolume()
{
	return EffectsVolume;
}

void SetEffectsEnabled(bool enabled)
{
	EffectsEnabled = enabled;
}

bool IsEffectsEnabled()
{
	return EffectsEnabled;
}

CSample *LoadSample(const std::string &name)
{
	char path[4096];
	FindDataFile(name.c_str(), path, sizeof(path));
	CSample *sample = LoadWav(path, LoadWavWhole);
	if (!sample) {
		fprintf(stderr, "Can't load the sound `%s'\n", path);
	}
	return sample;
}

int PlaySampleFile(const std::string &name)
{
	CSample *sample = LoadSample(name);
	if (!sample) {
		return -1;
	}
	const int channel = PlaySample(sample);
	if (channel == -1) {
		delete sample;
	}
	return channel;
}

/*----------------------------------------------------------------------------
--  The music stream
----------------------------------------------------------------------------*/

void SetMusicVolume(int volume)
{
	MusicVolume = std::clamp(volume, 0, 255);
}

int GetMusicVolume()
{
	return MusicVolume;
}

bool IsMusicEnabled()
{
	return MusicEnabled;
}

void SetMusicSwitch(bool enabled)
{
	MusicEnabled = enabled;
}

bool IsMusicStreamActive()
{
	return MusicActive;
}

void SetMusicEndHandler(void (*handler)())
{
	SoundServerLock lock;
	MusicEndHandler = handler;
}

void StartMusicStream(CSample *sample)
{
	SoundServerLock lock;
	DropMusicStream();
	MusicStream = sample;
	MusicActive = sample != nullptr;
}

void EndMusicStream()
{
	SoundServerLock lock;
	DropMusicStream();
}

/*----------------------------------------------------------------------------
--  Mixing
----------------------------------------------------------------------------*/

void MixerCallback(void *, uint8_t *stream, int length)
{
	memset(stream, 0, static_cast<size_t>(std::max(length, 0)));
	const int values = std::max(length, 0) / 4 * 2;
	const int frames = values / 2;
	if (MixBuffer.size() < static_cast<size_t>(values)) {
		MixBuffer.resize(values);
		ConvertBuffer.resize(values);
	}
	std::fill(MixBuffer.begin(), MixBuffer.begin() + values, 0);

	// With effects off the channels keep their places until they come back.
	if (EffectsEnabled) {
		for (int i = 0; i < MaxChannels; ++i) {
			if (Channels[i].Playing && Channels[i].Sample) {
				MixChannel(i, frames);
			}
		}
	}
	if (MusicEnabled && MusicActive && MusicStream) {
		MixMusic(frames);
	}
	ClipMix(MixBuffer.data(), values, reinterpret_cast<int16_t *>(stream));
}
