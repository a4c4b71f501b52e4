// The path finder.
#pragma once

// Registers the script functions of the path finder.
void RegisterPathfinderScript();
