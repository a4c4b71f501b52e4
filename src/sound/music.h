// The music-finished notice.
#pragma once

// Set by game creation and never cleared; until then the end of a track
// calls no script.
extern bool MusicCallbackEnabled;

// Turns a pending music-finished notice into the script's MusicStopped
// call; once a frame from the game and editor loops.
void CheckMusicFinished(bool force);
