// Sounds. Until the mixer plays music no track ever starts, so there is
// nothing to stop.
#include "sound/sound.h"

#include "kestrovan/script.h"

void RegisterSoundScript()
{
}

// For now there are no sounds to resolve or set up.
void LoadUnitSounds()
{
}

void MapUnitTypeSounds()
{
}

void InitGameSounds()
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

// No sound plays yet.
void PlayUnitSound(const CUnit &, int)
{
}

void PlayUnitSoundObject(const CUnit &, CSound *)
{
}

CSound *FindSoundByName(const std::string &)
{
	return nullptr;
}

void PlayMissileSound(const Missile &, CSound *)
{
}
