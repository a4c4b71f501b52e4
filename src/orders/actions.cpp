// The per-cycle unit actions.
#include "orders/actions.h"

unsigned SyncHash;
