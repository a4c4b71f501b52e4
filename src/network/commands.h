// The command log and replay.
#pragma once

// Registers the script functions of the command log and replay.
void RegisterCommandsScript();
