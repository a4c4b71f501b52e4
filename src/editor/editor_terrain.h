// Terrain transitions: every tile described by the terrains at its four
// corners, painted tiles blended into their neighbours through the
// tileset's mixed groups, and the random map built from the same pieces.
#pragma once

#include <vector>

class CTileset;

// The four corner terrains of a tile in one value: top-left in the highest
// byte, then top-right, bottom-left, bottom-right in the lowest.
using Quad = unsigned;

inline Quad MakeQuad(int topLeft, int topRight, int bottomLeft, int bottomRight)
{
	return (Quad(topLeft & 0xFF) << 24) | (Quad(topRight & 0xFF) << 16) |
	       (Quad(bottomLeft & 0xFF) << 8) | Quad(bottomRight & 0xFF);
}
// Corner c: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
inline int QuadCorner(Quad q, int c)
{
	return (q >> (8 * (3 - c))) & 0xFF;
}

// Directions of the neighbour fixing.
enum : int {
	FixUp = 8,
	FixDown = 4,
	FixLeft = 2,
	FixRight = 1,
	FixAll = FixUp | FixDown | FixLeft | FixRight,
};

// The tileset seen as groups: solid groups of 16 slots, mixed groups of
// 256 (16 corner patterns of 16 variants), in slot order, and which slot
// shows each graphic frame. Built from the tileset when an edit starts.
class TerrainGroups
{
public:
	explicit TerrainGroups(const CTileset &tileset);

	struct Group {
		int Start;
		int Base;
		int Mixed; // 0 for a solid group
	};

	// The corners of the tile the frame shows; 0 when no slot shows it.
	Quad QuadOfFrame(int frame) const;
	// The fewest intermediate terrains between a and b through the mixed
	// groups; *first receives the first group of such a path (-1 when
	// none). Unreachable: the largest int.
	int TransitionDistance(int a, int b, int *first) const;
	// The slot of a tile showing the wanted corners while the corners
	// fixed holds (its non-zero bytes) stay. -1 when no group leads from
	// the fixed terrain to the wanted one, or nothing is fixed or wanted.
	int TileForQuad(Quad fixed, Quad wanted) const;
	// The first slot of the first solid group of the terrain that shows a
	// picture (of any, when none does); -1 without such a group.
	int SolidTile(int terrain) const;
	// Group index of the mixed group joining a and b either way; -1 none.
	int MixedGroupOf(int a, int b) const;

	const std::vector<Group> &Groups() const { return All; }

private:
	const CTileset &Tileset;
	std::vector<Group> All;
	std::vector<int> SlotOfFrame; // frame -> first slot showing it, -1 none
	std::vector<std::vector<int>> Neighbours; // terrain -> groups holding it
	// Distances and first groups already asked for, per pair of terrains
	// (a * Terrains + b); -2 not yet known.
	int Terrains = 0;
	mutable std::vector<int> KnownDistance;
	mutable std::vector<int> KnownFirst;
};

// While one lives, changed fields leave the minimap as it is; the last one
// to go draws the minimap's terrain again.
struct MinimapHold {
	MinimapHold();
	~MinimapHold();
	MinimapHold(const MinimapHold &) = delete;
	MinimapHold &operator=(const MinimapHold &) = delete;
};

// Sets field (x, y) to the slot's graphic (tile and seen tile) and its
// flags (the speed class and unit bits stay), and updates the minimap
// (unless a MinimapHold lives).
void EditorSetField(int x, int y, int slot);
// Blends the neighbours of (x, y) in the flagged directions into it, and
// theirs in turn where they changed, in waves outwards; (x, y) itself
// stays. The waiting fields are kept on the heap: any map size is safe.
void EditorFixNeighbours(const TerrainGroups &groups, int x, int y, int directions);
// Sets the square from (x - size/2, y - size/2) to (x + size/2, y + size/2),
// clipped to the map, to the slot, blending all around.
void EditorFillSquare(int x, int y, int slot, int size);
// count squares of the slot, each at most maxSize wide, mirrored into the
// four quarters, from the system's ordinary generator.
void EditorRandomPatches(int slot, int count, int maxSize);
// Replaces the map with a random one: water, patches of the other
// terrains, gold mines mirrored in the four quarters. What the tileset or
// the unit types lack is left out.
void EditorCreateRandomMap();
