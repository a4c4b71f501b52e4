// Triggers.
#pragma once

// Registers the script functions of triggers.
void RegisterTriggerScriptFunctions();

// One step of the trigger walk; every frame, paused or not.
void RunTriggersCycle();
