// Sounds: the sound server and music.
#pragma once

// Registers the script functions of sounds.
void RegisterSoundScript();
// Opens the audio device: 0 on success, 1 when there is no sound.
int InitSoundServer();
// Closes the audio device when it is open.
void ShutdownSoundServer();
// Installs the music-finished notice; only after the device opened.
void InitMusicHook();
// 0 when the track starts; -1 when it cannot be played.
int PlayMusic(const char *file);
// Ends the current track without any notice.
void StopMusic();
