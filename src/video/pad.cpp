// The handheld's pad settings.
#include "video/pad.h"

int DpadAcceleration = 1;
int DpadMaxVelocity = 2097152;
int PadKeyMap = 0;
