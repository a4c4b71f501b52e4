// The tileset.
#pragma once

// Registers the script functions of the tileset.
void RegisterTilesetScript();
