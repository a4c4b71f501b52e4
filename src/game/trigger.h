// Triggers.
#pragma once

// Registers the script functions of triggers.
void RegisterTriggerScriptFunctions();
