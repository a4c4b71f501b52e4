// The per-cycle unit actions. There are no units yet to act.
#include "orders/actions.h"

void HandleUnitActions()
{
}
