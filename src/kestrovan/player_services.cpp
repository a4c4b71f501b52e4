// Stand-ins for the message line and the minimap of the user interface. They
// are weak, so the interface's definitions take their place at link time.
#include "kestrovan/player_services.h"

#define STAND_IN __attribute__((weak))

STAND_IN void SetMessageEvent(int, int, const char *, ...)
{
}

STAND_IN void AddMinimapEvent(int, int)
{
}
