// The per-cycle unit actions. There are no units yet to act.
#include "orders/actions.h"

uint32_t SyncHash;

void HandleUnitActions()
{
}
