// The sound server: the audio device and the mixer.
#pragma once

// Opens the audio device; 0 on success, -1 when there is none (the engine
// then runs silent).
int InitSoundServer();
void QuitSoundServer();
extern bool SoundEnabled;
// Whether the audio device is open.
bool IsAudioOpen();
