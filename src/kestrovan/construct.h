// Constructions.
#pragma once

// Registers the script functions of constructions.
void RegisterConstructionScript();
