// The map.
#pragma once

// Registers the script functions of the map.
void RegisterMapScript();
