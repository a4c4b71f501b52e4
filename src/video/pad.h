// The handheld's pad settings.
#pragma once

extern int DpadAcceleration; // -dpadacc, default 1
extern int DpadMaxVelocity;  // -dpadmaxv, default 2097152
extern int PadKeyMap;        // -keymap, 0-3 (a negative number keeps its sign)
