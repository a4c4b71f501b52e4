// The user interface.
#pragma once

// Registers the script functions of the user interface.
void UserInterfaceScriptRegister();
