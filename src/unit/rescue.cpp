// Rescuing units. There are no rescuable units yet.
#include "unit/unit.h"

void RescueUnits()
{
}
