// Music: one track at a time streamed from a WAV file, and the notice of
// its end, which reaches the scripts as a call of MusicStopped.
#pragma once

#include <string>

class CSample;

// Set by game creation and never cleared; until then the end of a track
// calls no script.
extern bool MusicCallbackEnabled;

// 0 when the track starts; -1 when the device is closed, music is off or
// the file cannot be read as a WAV stream (the playing track goes on).
int PlayMusic(const std::string &file);
// Makes a loaded sample the track (owned from now on); -1 for null, else 0.
int PlayMusicFromSample(CSample *sample);
// Ends the current track without any notice.
void StopMusic();
// Switches music on or off; off also stops the track.
void SetMusicEnabled(bool enabled);

// Installs the notice of a track's end; once, after the device opened.
void InitMusicHook();
// Drops the notice of a track that ended while nobody asked (in the menus,
// between games): a game that starts hears only of its own tracks.
void DropMusicNotice();
// Turns a pending notice, or any moment when force is set, into the
// script's MusicStopped call; without that function the music stops. Main
// thread only: once a frame from the game and editor loops, and forced
// right after music is switched on.
void CheckMusicFinished(bool force);
