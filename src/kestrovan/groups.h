// Control groups.
#pragma once

// Game start and end: every control group empty.
void InitUnitGroups();
void CleanUnitGroups();

// Registers the script functions of control groups.
void GroupScriptRegister();
