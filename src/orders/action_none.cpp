// The handlers of the codes that carry no action: "action-none", and every
// code past the last action.
#include "orders/actions.h"

void HandleActionNone(CUnit &)
{
}

void HandleActionNotWritten(CUnit &)
{
}
