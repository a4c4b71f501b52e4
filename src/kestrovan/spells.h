// Spells.
#pragma once

// Registers the script functions of spells.
void SpellScriptRegister();
