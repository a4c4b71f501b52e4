// The map object: creating and freeing the fields, the map's file name.
#include "map/map.h"

#include <cstdio>
#include <cstring>

#include "kestrovan/script.h"
#include "ui/interface.h"
#include "unit/unit_cache.h"

CMap Map;
int TilePixelWidth = 16;
int TilePixelHeight = 16;
bool RevealMapOnStart = false;
bool ReplayRevealMap = false;

void CMapInfo::Clear()
{
	Description.clear();
	Filename.clear();
	MapWidth = 0;
	MapHeight = 0;
	for (int i = 0; i < PlayerMax; ++i) {
		PlayerType[i] = 0;
		PlayerSide[i] = 0;
	}
	MapUID = 0;
}

bool CMap::Create()
{
	delete[] Fields;
	Fields = nullptr;
	if (Info.MapWidth < 1 || Info.MapWidth > MaxMapWidth || Info.MapHeight < 1 ||
	    Info.MapHeight > MaxMapHeight) {
		fprintf(stderr, "Invalid map size: %d x %d\n", Info.MapWidth, Info.MapHeight);
		return false;
	}
	// Value-initialised: every member zero, every unit list empty.
	Fields = new CMapField[Info.MapWidth * Info.MapHeight]();
	InitUnitCache();
	return true;
}

void CMap::Clean()
{
	delete[] Fields; // the unit lists go with their fields
	Fields = nullptr;
	Info.Clear();
	NoFogOfWar = false;
	Tileset.Clear();
	memset(TileModelsFileName, 0, sizeof(TileModelsFileName));
	TileGraphic = nullptr; // the tileset frees the image itself
	OpaqueTiles.Clear();
	RevealMapOnStart = false;
	ReplayRevealMap = false;
	UI.Minimap.Destroy();
}

void CMap::ResetSeenTiles()
{
	if (!Fields) {
		return;
	}
	const int n = Info.MapWidth * Info.MapHeight;
	for (int i = 0; i < n; ++i) {
		Fields[i].SeenTile = Fields[i].Tile;
	}
	if (Tileset.TileTypeTable.empty()) {
		return;
	}
	for (int x = 0; x < Info.MapWidth; ++x) {
		for (int y = 0; y < Info.MapHeight; ++y) {
			FixWallTile(x, y);
			FixSeenWallTile(x, y);
		}
	}
}

namespace {

bool EndsWith(const std::string &text, const char *suffix)
{
	const size_t n = strlen(suffix);
	return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

} // namespace

bool IsMapPresentationName(const std::string &name)
{
	return EndsWith(name, ".kvp") || EndsWith(name, ".kvp.gz");
}

int LoadMapPresentation(const std::string &name)
{
	// The name may come from a network peer: check it before it is used.
	if (!IsMapPresentationName(name)) {
		fprintf(stderr, "Unrecognized map format\n");
		return -1;
	}
	// The setup file is the presentation file with the ".kvp" of its
	// extension turned into ".kvs"; a ".gz" after it stays.
	std::string setup = name;
	const size_t at = EndsWith(name, ".gz") ? name.size() - 7 : name.size() - 4;
	setup.replace(at, 4, ".kvs");
	Map.Info.Filename = setup;
	return ScriptRunFile(name);
}

