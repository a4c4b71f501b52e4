// Music and the music-finished notice. The mixer notices the end of a
// track in the audio thread; the notice is a flag under its own mutex that
// the main thread takes once a frame, so every script call happens there,
// with no lock held.
#include "sound/music.h"

#include <cstdio>

#include <SDL.h>

#include "kestrovan/iolib.h"
#include "kestrovan/script.h"
#include "sound/sample.h"
#include "sound/sound_server.h"

bool MusicCallbackEnabled = false;

namespace {

bool MusicFinished = false;     // set by the audio thread, taken by the main
SDL_mutex *MusicFinishedMutex = nullptr;

// The music end handler: runs in the audio thread.
void MusicFinishedHook()
{
	SDL_mutexP(MusicFinishedMutex);
	MusicFinished = true;
	SDL_mutexV(MusicFinishedMutex);
}

} // namespace

int PlayMusic(const std::string &file)
{
	if (!IsAudioOpen() || !IsMusicEnabled()) {
		return -1;
	}
	char path[4096];
	FindDataFile(file.c_str(), path, sizeof(path));
	CSample *sample = LoadWav(path, LoadWavStream);
	if (!sample) {
		return -1;
	}
	StopMusic();
	StartMusicStream(sample);
	return 0;
}

int PlayMusicFromSample(CSample *sample)
{
	if (!sample) {
		return -1;
	}
	StopMusic();
	StartMusicStream(sample);
	return 0;
}

void StopMusic()
{
	EndMusicStream();
}

void SetMusicEnabled(bool enabled)
{
	SetMusicSwitch(enabled);
	if (!enabled) {
		StopMusic();
	}
}

void InitMusicHook()
{
	if (!MusicFinishedMutex) {
		MusicFinishedMutex = SDL_CreateMutex();
	}
	SDL_mutexP(MusicFinishedMutex);
	MusicFinished = false;
	SDL_mutexV(MusicFinishedMutex);
	SetMusicEndHandler(MusicFinishedHook);
}

void DropMusicNotice()
{
	if (MusicFinishedMutex) {
		SDL_mutexP(MusicFinishedMutex);
		MusicFinished = false;
		SDL_mutexV(MusicFinishedMutex);
	}
}

void CheckMusicFinished(bool force)
{
	bool finished = false;
	if (MusicFinishedMutex) {
		SDL_mutexP(MusicFinishedMutex);
		finished = MusicFinished;
		MusicFinished = false;
		SDL_mutexV(MusicFinishedMutex);
	}
	if (!finished && !force) {
		return;
	}
	// Before the first game, with the device closed or music off, the
	// notice is dropped.
	if (!IsAudioOpen() || !IsMusicEnabled() || !MusicCallbackEnabled || !Lua) {
		return;
	}
	lua_getglobal(Lua, "MusicStopped");
	if (!lua_isfunction(Lua, -1)) {
		lua_pop(Lua, 1);
		fprintf(stderr, "No MusicStopped function in Lua\n");
		fflush(stderr);
		StopMusic();
		return;
	}
	ScriptCall(0, true);
}
