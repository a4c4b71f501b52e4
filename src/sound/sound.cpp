// Sounds. Until the mixer plays music no track ever starts, so there is
// nothing to stop.
#include "sound/sound.h"

#include "kestrovan/script.h"

void RegisterSoundScript()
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
