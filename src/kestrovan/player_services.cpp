// Stand-ins for services of the user interface, which is built after the
// players. They are weak, so the owning module's definitions take their
// place at link time.
#include "kestrovan/player_services.h"

#define STAND_IN __attribute__((weak))

STAND_IN void SetMessageEvent(int, int, const char *, ...)
{
}

STAND_IN void AddMinimapEvent(int, int)
{
}
