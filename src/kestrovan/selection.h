// The selection.
#pragma once

// Registers the script functions of the selection.
void SelectionScriptRegister();
