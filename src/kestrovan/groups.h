// Control groups.
#pragma once

// Registers the script functions of control groups.
void GroupScriptRegister();
