// The music-finished notice.
#pragma once

// Turns a pending music-finished notice into the script's MusicStopped
// call; once a frame from the game and editor loops.
void CheckMusicFinished(bool force);
