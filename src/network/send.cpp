// The send functions. Every game is local for now: the command runs at once.
#include "network/send.h"

#include "orders/commands.h"

void SendCommandDismiss(CUnit &unit)
{
	CommandDismiss(unit);
}
