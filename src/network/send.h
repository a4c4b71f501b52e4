// The send functions: every command a person gives passes through one of
// them, so that in a network game every host runs it in the same cycle.
// Until network play and the command log are there, every game is local
// and a command runs at once.
#pragma once

class CUnit;

// The unit is dismissed: it dies, or its construction is cancelled.
void SendCommandDismiss(CUnit &unit);
