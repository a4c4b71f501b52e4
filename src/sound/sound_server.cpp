// The sound server. The audio library is started here, apart from the
// video, so that a machine without a sound device still runs, silent.
#include "sound/sound_server.h"

#include <cstdio>
#include <cstring>

#include <SDL.h>

bool SoundEnabled = false;

namespace {

// Signed 16-bit stereo at 44100 Hz, 1024 frames per callback. Nothing is
// mixed yet: the device gets silence.
void FillAudio(void *, Uint8 *stream, int len)
{
	memset(stream, 0, static_cast<size_t>(len));
}

} // namespace

int InitSoundServer()
{
	if (SoundEnabled) {
		return 0;
	}
	if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
		fprintf(stderr, "Couldn't initialize the audio: %s\n", SDL_GetError());
		return -1;
	}
	SDL_AudioSpec wanted;
	memset(&wanted, 0, sizeof(wanted));
	wanted.freq = 44100;
	wanted.format = AUDIO_S16SYS;
	wanted.channels = 2;
	wanted.samples = 1024;
	wanted.callback = FillAudio;
	if (SDL_OpenAudio(&wanted, nullptr) < 0) {
		fprintf(stderr, "Couldn't open the audio device: %s\n", SDL_GetError());
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
		return -1;
	}
	SDL_PauseAudio(0);
	SoundEnabled = true;
	return 0;
}

// For now false: nothing is mixed yet, so the game sounds are never set up.
bool IsAudioOpen()
{
	return false;
}

void QuitSoundServer()
{
	if (!SoundEnabled) {
		return;
	}
	SDL_CloseAudio();
	SDL_QuitSubSystem(SDL_INIT_AUDIO);
	SoundEnabled = false;
}
