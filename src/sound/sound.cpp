// Sounds. Until the mixer is built no audio device opens, so the engine
// runs silent: music never starts and there is nothing to stop.
#include "sound/sound.h"

#include "kestrovan/script.h"

void RegisterSoundScript()
{
}

int InitSoundServer()
{
	return 1;
}

void ShutdownSoundServer()
{
}

void InitMusicHook()
{
}

int PlayMusic(const char *)
{
	return -1;
}

void StopMusic()
{
}
