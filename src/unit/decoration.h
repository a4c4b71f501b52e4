// Decorations.
#pragma once

// Registers the script functions of decorations.
void DecorationScriptRegister();
