// Frame pacing: the game speed and the frame timing derived from it.
#pragma once

// The game speed in percent; 100 means 30 game cycles a second. Never
// negative.
extern int VideoSyncSpeed;

// Recomputes the frame timing from VideoSyncSpeed.
void SetVideoSync();
