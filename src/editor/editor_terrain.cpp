// Terrain transitions around painted tiles.
#include "editor/editor_terrain.h"

#include <climits>
#include <cstdlib>
#include <deque>

#include "map/map.h"
#include "map/tileset.h"
#include "ui/interface.h"

namespace {

// Which corners each of the 16 patterns of a mixed group gives the base
// terrain (bit 8 top-left, 4 top-right, 2 bottom-left, 1 bottom-right); the
// others show the mixed terrain. Patterns 14 and 15 are all base.
const int PatternBaseCorners[16] = {8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15, 15};
// The pattern for a set of base corners; a set no pattern has (none, all)
// gives pattern 0.
const int PatternOfBaseCorners[16] = {0, 7, 3, 11, 1, 9, 5, 13, 0, 8, 4, 12, 2, 10, 6, 0};

// The corners of (x, y) that touch its neighbour in one direction, and
// where they go in the neighbour: the neighbour above takes this tile's
// top pair as its bottom pair, and so on.
struct Touch {
	int Direction;
	int Dx, Dy;
	int Back;          // the direction leading back from the neighbour
	int From[2], To[2]; // corners of this tile, corners of the neighbour
};
const Touch Touches[] = {
	{FixUp, 0, -1, FixDown, {0, 1}, {2, 3}},
	{FixDown, 0, 1, FixUp, {2, 3}, {0, 1}},
	{FixLeft, -1, 0, FixRight, {0, 2}, {1, 3}},
	{FixRight, 1, 0, FixLeft, {1, 3}, {0, 2}},
};

// While set, fields change without their minimap pixels: a large change
// draws the whole minimap once at its end instead.
int MinimapHeld = 0;

Quad SetCorner(Quad q, int c, int terrain)
{
	const int shift = 8 * (3 - c);
	return (q & ~(Quad(0xFF) << shift)) | (Quad(terrain & 0xFF) << shift);
}

} // namespace

TerrainGroups::TerrainGroups(const CTileset &tileset) : Tileset(tileset)
{
	const int slots = std::min<int>(tileset.NumTiles, tileset.Tiles.size());
	for (int s = 0; s < slots;) {
		const TileInfo &info = tileset.Tiles[s];
		All.push_back({s, info.BaseTerrain, info.MixTerrain});
		s += info.MixTerrain ? 256 : 16;
	}
	int largest = 0;
	for (int s = 0; s < slots && s < static_cast<int>(tileset.Table.size()); ++s) {
		largest = std::max<int>(largest, tileset.Table[s]);
	}
	SlotOfFrame.assign(largest + 1, -1);
	for (int s = 0; s < slots && s < static_cast<int>(tileset.Table.size()); ++s) {
		int &slot = SlotOfFrame[tileset.Table[s]];
		if (slot == -1) {
			slot = s;
		}
	}
	Neighbours.resize(256);
	for (const Group &g : All) {
		Terrains = std::max({Terrains, g.Base + 1, g.Mixed + 1});
	}
	for (size_t g = 0; g < All.size(); ++g) {
		if (All[g].Mixed) {
			Neighbours[All[g].Base].push_back(static_cast<int>(g));
			if (All[g].Mixed != All[g].Base) {
				Neighbours[All[g].Mixed].push_back(static_cast<int>(g));
			}
		}
	}
}

Quad TerrainGroups::QuadOfFrame(int frame) const
{
	if (frame < 0 || frame >= static_cast<int>(SlotOfFrame.size()) || SlotOfFrame[frame] < 0) {
		return 0;
	}
	const int slot = SlotOfFrame[frame];
	const TileInfo &info = Tileset.Tiles[slot];
	const int base = info.BaseTerrain;
	const int mixed = info.MixTerrain;
	// The slot's place in its group: mixed groups start a multiple of 16
	// slots before it, and the pattern is the row inside the group.
	int pattern = 14;
	if (mixed) {
		for (const Group &g : All) {
			if (g.Mixed && slot >= g.Start && slot < g.Start + 256) {
				pattern = (slot - g.Start) / 16;
				break;
			}
		}
	}
	if (!mixed || pattern >= 14) {
		return MakeQuad(base, base, base, base);
	}
	const int bits = PatternBaseCorners[pattern];
	Quad q = 0;
	for (int c = 0; c < 4; ++c) {
		q = SetCorner(q, c, (bits & (8 >> c)) ? base : mixed);
	}
	return q;
}

int TerrainGroups::TransitionDistance(int a, int b, int *first) const
{
	*first = -1;
	a &= 0xFF;
	b &= 0xFF;
	if (a >= Terrains || b >= Terrains) {
		return INT_MAX;
	}
	const size_t pair = static_cast<size_t>(a) * Terrains + b;
	if (KnownDistance.empty()) {
		KnownDistance.assign(static_cast<size_t>(Terrains) * Terrains, -2);
		KnownFirst.assign(KnownDistance.size(), -1);
	}
	if (KnownDistance[pair] != -2) {
		*first = KnownFirst[pair];
		return KnownDistance[pair];
	}
	// Steps from every terrain to b through the mixed groups, breadth
	// first: the same distances a search of every path would find, without
	// its cost on a tileset of many terrains.
	std::vector<int> steps(256, INT_MAX);
	std::deque<int> queue;
	steps[b] = 0;
	queue.push_back(b);
	while (!queue.empty()) {
		const int t = queue.front();
		queue.pop_front();
		for (int g : Neighbours[t]) {
			const int other = All[g].Base == t ? All[g].Mixed : All[g].Base;
			if (steps[other] == INT_MAX) {
				steps[other] = steps[t] + 1;
				queue.push_back(other);
			}
		}
	}
	// Each group holding a leads to its other terrain; a group joining a
	// and b directly is distance 0, one terrain between them 1, and so on.
	// The first group in slot order wins a tie.
	int best = INT_MAX;
	for (int g : Neighbours[a]) {
		const int other = All[g].Base == a ? All[g].Mixed : All[g].Base;
		if (steps[other] < best) {
			best = steps[other];
			*first = g;
		}
	}
	KnownDistance[pair] = best;
	KnownFirst[pair] = *first;
	return best;
}

int TerrainGroups::SolidTile(int terrain) const
{
	int any = -1;
	for (const Group &g : All) {
		if (g.Mixed || g.Base != terrain) {
			continue;
		}
		if (g.Start < static_cast<int>(Tileset.Table.size()) && Tileset.Table[g.Start] != 0) {
			return g.Start;
		}
		if (any == -1) {
			any = g.Start;
		}
	}
	return any;
}

int TerrainGroups::MixedGroupOf(int a, int b) const
{
	for (int g : Neighbours[a & 0xFF]) {
		if ((All[g].Base == a && All[g].Mixed == b) || (All[g].Base == b && All[g].Mixed == a)) {
			return g;
		}
	}
	return -1;
}

int TerrainGroups::TileForQuad(Quad fixed, Quad wanted) const
{
	int c = 0, e = 0;
	for (int i = 0; i < 4; ++i) {
		const int t = QuadCorner(fixed, i);
		if (t && !c) {
			c = t;
		} else if (t && t != c && !e) {
			e = t;
		}
	}
	if (!c) {
		// Nothing to keep: the solid tile of what is wanted.
		for (int i = 0; i < 4 && !c; ++i) {
			c = QuadCorner(wanted, i);
		}
		return c ? SolidTile(c) : -1;
	}
	if (e) {
		// Two terrains stay: every other wanted corner becomes the nearer.
		for (int i = 0; i < 4; ++i) {
			const int t = QuadCorner(wanted, i);
			if (t != c && t != e) {
				int group;
				const int toC = TransitionDistance(c, t, &group);
				const int toE = TransitionDistance(e, t, &group);
				wanted = SetCorner(wanted, i, toC < toE ? c : e);
			}
		}
	} else {
		for (int i = 0; i < 4 && !e; ++i) {
			const int t = QuadCorner(wanted, i);
			if (t && t != c) {
				e = t;
			}
		}
		if (!e) {
			return SolidTile(c);
		}
	}
	int group = MixedGroupOf(c, e);
	int reference = 0;
	if (group != -1) {
		reference = All[group].Base;
	} else {
		// No way at all from c to e: the field keeps its tile. Giving it c
		// instead would hand c on to its neighbours in turn, and one painted
		// field of a terrain without transitions would flood the map.
		if (TransitionDistance(c, e, &group) == INT_MAX || group == -1) {
			return -1;
		}
		reference = All[group].Mixed == c ? e : c;
	}
	int bits = 0;
	for (int i = 0; i < 4; ++i) {
		if (QuadCorner(wanted, i) == reference) {
			bits |= 8 >> i;
		}
	}
	return All[group].Start + 16 * PatternOfBaseCorners[bits];
}

void EditorSetField(int x, int y, int slot)
{
	const CTileset &tileset = Map.Tileset;
	if (!Map.IsOnMap(x, y) || slot < 0 || slot >= static_cast<int>(tileset.Table.size()) ||
	    slot >= static_cast<int>(tileset.FlagsTable.size())) {
		return;
	}
	// The speed class and the unit-presence bits belong to what stands
	// here, not to the terrain.
	constexpr unsigned short Kept = 0xF007;
	CMapField &field = *Map.Field(x, y);
	field.Tile = field.SeenTile = tileset.Table[slot];
	field.Flags = (field.Flags & Kept) | (tileset.FlagsTable[slot] & ~Kept);
	field.Cost = 1 << (field.Flags & FieldSpeedMask);
	if (!MinimapHeld) {
		UI.Minimap.UpdateField(x, y);
	}
}

MinimapHold::MinimapHold()
{
	++MinimapHeld;
}

MinimapHold::~MinimapHold()
{
	if (--MinimapHeld == 0) {
		UI.Minimap.UpdateTerrain();
	}
}

void EditorFixNeighbours(const TerrainGroups &groups, int x, int y, int directions)
{
	// The blending spreads in waves: each field blends its flagged
	// neighbours (up, down, left, right), and the changed ones blend theirs
	// after every field of the wave before. Followed depth first, a path
	// of blended fields would come round to fields not yet blended to the
	// painted one and eat into it (water painted into grass would become
	// coast). The field the fixing starts from keeps its tile. The waiting
	// fields are kept on the heap, not the call stack.
	struct Pending {
		int X, Y;
		int Directions;
	};
	std::deque<Pending> waiting;
	waiting.push_back({x, y, directions});
	while (!waiting.empty()) {
		const Pending top = waiting.front();
		waiting.pop_front();
		if (!Map.IsOnMap(top.X, top.Y)) {
			continue;
		}
		if (Map.IsWallField(top.X, top.Y)) {
			Map.FixWallTile(top.X, top.Y);
			Map.FixWallNeighbors(top.X, top.Y);
			continue;
		}
		Pending changed[4];
		int count = 0;
		for (const Touch &touch : Touches) {
			const int nx = top.X + touch.Dx, ny = top.Y + touch.Dy;
			if (!(top.Directions & touch.Direction) || !Map.IsOnMap(nx, ny) || (nx == x && ny == y)) {
				continue;
			}
			const Quad here = groups.QuadOfFrame(Map.Field(top.X, top.Y)->Tile);
			const Quad before = groups.QuadOfFrame(Map.Field(nx, ny)->Tile);
			Quad wanted = before;
			Quad fixed = 0;
			for (int i = 0; i < 2; ++i) {
				const int t = QuadCorner(here, touch.From[i]);
				wanted = SetCorner(wanted, touch.To[i], t);
				fixed = SetCorner(fixed, touch.To[i], t);
			}
			if (wanted == before) {
				continue;
			}
			const int slot = groups.TileForQuad(fixed, wanted);
			if (slot < 0) {
				continue;
			}
			EditorSetField(nx, ny, slot);
			changed[count++] = {nx, ny, FixAll & ~touch.Back};
		}
		for (int i = 0; i < count; ++i) {
			waiting.push_back(changed[i]);
		}
	}
}

void EditorFillSquare(int x, int y, int slot, int size)
{
	const MinimapHold hold;
	const TerrainGroups groups(Map.Tileset);
	const int x1 = std::max(0, x - size / 2), y1 = std::max(0, y - size / 2);
	const int x2 = std::min(Map.Info.MapWidth - 1, x + size / 2);
	const int y2 = std::min(Map.Info.MapHeight - 1, y + size / 2);
	for (int fy = y1; fy <= y2; ++fy) {
		for (int fx = x1; fx <= x2; ++fx) {
			EditorSetField(fx, fy, slot);
			EditorFixNeighbours(groups, fx, fy, FixAll);
		}
	}
}

void EditorRandomPatches(int slot, int count, int maxSize)
{
	const int w = Map.Info.MapWidth, h = Map.Info.MapHeight;
	// A map of one field each way has no half to choose from.
	const int halfW = std::max(1, w / 2), halfH = std::max(1, h / 2);
	for (int i = 0; i < count; ++i) {
		const int x = rand() % halfW;
		const int y = rand() % halfH;
		const int size = rand() % maxSize + 1;
		EditorFillSquare(x, y, slot, size);
		EditorFillSquare(w - x - 1, y, slot, size);
		EditorFillSquare(x, h - y - 1, slot, size);
		EditorFillSquare(w - x - 1, h - y - 1, slot, size);
	}
}
