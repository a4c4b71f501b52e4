// Frame pacing. The least that start-up and the speed script functions
// need until the event pump is built.
#include "video/events.h"

int VideoSyncSpeed = 100;

void SetVideoSync()
{
}
