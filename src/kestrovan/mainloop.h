// The game main loop and the game cycle.
#pragma once

// Synchronised: game cycles since the game started.
extern unsigned long GameCycle;
// While set no game cycle runs; frames still do.
extern char GamePaused;
// The map-scrolling speed factor (-scrollspd), default 4.
extern int ScrollSpeed;
