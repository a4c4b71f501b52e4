// The game main loop. The least that start-up and the core script functions
// need until the loop is built.
#include "kestrovan/mainloop.h"

unsigned long GameCycle;
char GamePaused;
int ScrollSpeed = 4;
