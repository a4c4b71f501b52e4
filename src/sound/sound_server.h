// The sound server: the audio device, the 32 effect channels and the one
// music stream, mixed in the audio library's callback thread.
//
// Threads: MixerCallback runs in the audio thread with the audio lock held.
// The main thread changes the channels and the music stream only under the
// same lock (every function here takes it where it needs it); switches and
// volumes are single values the mixer reads as they stand. A channel's end
// handler runs with the audio lock held, in the audio thread when the data
// ran out and in the main thread when StopChannel ended it: it must not
// wait for the main thread, and it must not touch the script state.
#pragma once

#include <cstdint>
#include <string>

class CSample;

constexpr int MaxChannels = 32;

// Holds the audio lock while it lives, for a caller whose several changes
// (a sample started, then its volume, stereo and end handler set) must
// reach the mixer together. The lock is recursive: the functions below may
// be called while it is held.
class SoundServerLock
{
public:
	SoundServerLock();
	~SoundServerLock();
	SoundServerLock(const SoundServerLock &) = delete;
	SoundServerLock &operator=(const SoundServerLock &) = delete;
};

// Opens the device and starts mixing; 0 on success, 1 when there is no
// device ("Couldn't open audio: ..." on standard error; the engine then
// runs silent and every play request fails quietly).
int InitSoundServer();
// Closes the device; channels still playing end (their end handlers run).
void ShutdownSoundServer();
bool IsAudioOpen();

// Starts the sample on a free channel at the effects volume, centred; the
// channel number, or -1 when the device is closed, effects are off, the
// sample is null or all channels play. The channel does not own the sample.
int PlaySample(CSample *sample);
// Ends a playing channel at once (its end handler runs); other numbers and
// free channels are ignored.
void StopChannel(int channel);
// -1 for a channel outside 0-31; a negative volume only asks; otherwise
// sets min(volume, 255). The channel's volume.
int SetChannelVolume(int channel, int volume);
// -1 for a channel outside 0-31; a value outside -128..127 only asks. The
// channel's stereo position.
int SetChannelStereo(int channel, int stereo);
// Called with the channel number when the channel ends; channels 0-31.
void SetChannelEndHandler(int channel, void (*handler)(int channel));
// The channel's sample; null outside 0-31.
CSample *ChannelSample(int channel);

void SetEffectsVolume(int volume); // clamped to 0-255
int GetEffectsVolume();
void SetEffectsEnabled(bool enabled);
bool IsEffectsEnabled();

// A whole sample of the data file, or null after "Can't load the sound
// `<path>'" on standard error.
CSample *LoadSample(const std::string &name);
// LoadSample, then PlaySample; -1 when it cannot be loaded or played (the
// sample is freed then). A sample that plays is never freed.
int PlaySampleFile(const std::string &name);

// The music stream, mixed while music is on and a stream is active.
// MusicStopped's path (sound/music.h) is built on these.
void SetMusicVolume(int volume); // clamped to 0-255
int GetMusicVolume();
bool IsMusicEnabled();
// The switch alone; SetMusicEnabled (sound/music.h) also stops the track.
void SetMusicSwitch(bool enabled);
bool IsMusicStreamActive();
// Called in the audio thread when a stream's data has ended.
void SetMusicEndHandler(void (*handler)());
// Under the audio lock: the sample (owned from now on) becomes the active
// stream in place of none, or the stream is deleted and forgotten.
void StartMusicStream(CSample *sample);
void EndMusicStream();

// The device's callback: mixes length bytes of output into stream.
void MixerCallback(void *userdata, uint8_t *stream, int length);
