// Sounds: the sound server and music.
#pragma once

// Registers the script functions of sounds.
void RegisterSoundScript();
// Installs the music-finished notice; only after the device opened.
void InitMusicHook();
// 0 when the track starts; -1 when it cannot be played.
int PlayMusic(const char *file);
// Ends the current track without any notice.
void StopMusic();
