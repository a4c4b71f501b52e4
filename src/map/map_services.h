// What the map uses of parts built after it: the walls' tile choice and the
// minimap. The stand-ins in map_services.cpp are weak and give way to the
// owners' definitions.
#pragma once

// CMinimap::Destroy of UI.Minimap: frees the minimap's surfaces and tables.
void DestroyMinimap();
