// Icons.
#pragma once

// Registers the script functions of icons.
void IconScriptRegister();
