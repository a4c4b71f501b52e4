// Sounds: the sound server and music.
#pragma once

#include <string>

// Registers the script functions of sounds.
void RegisterSoundScript();
// Game set-up: the unit sounds' hook, the unit types' sound names resolved
// to sounds, and the game-sound table with the distance scale (only while
// the audio device is open).
void LoadUnitSounds();
void MapUnitTypeSounds();
void InitGameSounds();

class CUnit;
class CSound;
// The unit's voice of a kind (7: a transporter docking); silent for now.
void PlayUnitSound(const CUnit &unit, int voice);
// Plays a sound at the unit's place; silent for now.
void PlayUnitSoundObject(const CUnit &unit, CSound *sound);
// Installs the music-finished notice; only after the device opened.
void InitMusicHook();
// 0 when the track starts; -1 when it cannot be played.
int PlayMusic(const char *file);
// Ends the current track without any notice.
void StopMusic();
class Missile;
// The sound with that name, or null; none are defined yet.
CSound *FindSoundByName(const std::string &name);
// Plays a sound at the missile's place; silent for now.
void PlayMissileSound(const Missile &missile, CSound *sound);
