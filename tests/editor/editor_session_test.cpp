// The map editor run as the menus run it: new and loaded maps, the
// screen's buttons and keys, the per-unit dialogs, saving (read back by
// Python and loaded as a game), hostile names and the restart.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include <SDL.h>
#include <guichan.hpp>
#include <gtest/gtest.h>

#include "editor/editor.h"
#include "editor/editor_edit.h"
#include "editor/editor_layout.h"
#include "editor/editor_screen.h"
#include "editor/editor_slider.h"
#include "editor/editor_terrain.h"
#include "game/game.h"
#include "kestrovan/iolib.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "map/map.h"
#include "support/editor_session.h"
#include "support/test_support.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "ui/menu_screen.h"
#include "ui/widget_hotkeys.h"
#include "unit/unit.h"
#include "unit/unittype.h"

namespace {

const char *const CoastScript = "LoadTileModels('scripts/tilesets/coast.lua')";

std::string ReadFile(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

bool Exists(const std::string &path)
{
	return std::ifstream(path).good();
}

// What a Python program prints; "python failed" when it did not run.
std::string Python(const std::string &program)
{
	const std::string dir = MakeTempDir();
	const std::string script = dir + "/check.py", out = dir + "/out.txt";
	std::ofstream(script) << program;
	if (std::system(("python3 '" + script + "' > '" + out + "'").c_str()) != 0) {
		return "python failed";
	}
	return ReadFile(out);
}

void CopyFixture(const std::string &data, const char *name)
{
	const std::string from = std::string(KESTROVAN_SOURCE_DIR "/tests/editor/fixtures/") + name;
	std::ofstream(data + "/maps/" + name, std::ios::binary) << ReadFile(from);
}

// A square map of the coast tileset, grass all over, one person.
void WriteSquareMap(const std::string &data, int size)
{
	const std::string name = "sq" + std::to_string(size);
	std::ofstream(data + "/maps/" + name + ".kvp")
		<< "DefinePlayerTypes(\"person\", \"nobody\")\n"
		<< "PresentMap(\"square\", 1, " << size << ", " << size << ", 1)\n"
		<< "DefineMapSetup(GetCurrentLuaPath()..\"/" << name << ".kvs\")\n";
	std::ofstream setup(data + "/maps/" + name + ".kvs");
	setup << "LoadTileModels(\"scripts/tilesets/coast.lua\")\n";
	for (int y = 0; y < size; ++y) {
		for (int x = 0; x < size; ++x) {
			setup << "SetTile(48, " << x << ", " << y << ")\n";
		}
	}
}

int FrameOf(int slot)
{
	return Map.Tileset.Table[slot];
}

void HoverRect(const EditorRect &r)
{
	EditorMouseMoved(r.X + r.W / 2, r.Y + r.H / 2);
}

void ClickRect(const EditorRect &r, unsigned button = 1)
{
	ClickAt(r.X + r.W / 2, r.Y + r.H / 2, button);
}

void ClickTilePalette(int index)
{
	for (const TilePaletteEntry &entry : TilePaletteEntries()) {
		if (entry.Index == index) {
			ClickRect(entry.Rect);
			return;
		}
	}
	ADD_FAILURE() << "no palette entry " << index;
}

// The palette cell showing ShownTypes[index] (on the first page).
void ClickUnitPalette(int index)
{
	ClickRect(UnitPaletteCells().at(index));
}

struct Placed {
	std::string Type;
	int Player, X, Y;
	bool operator<(const Placed &o) const
	{
		return std::tie(Type, Player, X, Y) < std::tie(o.Type, o.Player, o.X, o.Y);
	}
	bool operator==(const Placed &o) const
	{
		return std::tie(Type, Player, X, Y) == std::tie(o.Type, o.Player, o.X, o.Y);
	}
};

std::set<Placed> UnitsNow()
{
	std::set<Placed> units;
	for (int i = 0; i < NumUnits; ++i) {
		units.insert({Units[i]->Type->Ident, Units[i]->Player->Index, Units[i]->X, Units[i]->Y});
	}
	return units;
}

CUnit *UnitAt(const std::string &ident, int x, int y)
{
	for (int i = 0; i < NumUnits; ++i) {
		if (Units[i]->Type->Ident == ident && Units[i]->X == x && Units[i]->Y == y) {
			return Units[i];
		}
	}
	return nullptr;
}

// The dialog on top of the editor: its widget at a point of the dialog.
template <typename W>
W *DialogWidget(int x, int y)
{
	gcn::Container *top = dynamic_cast<gcn::Container *>(Gui->getTop());
	return top ? dynamic_cast<W *>(top->getWidgetAt(x, y)) : nullptr;
}

void PressDialogButton(int x, int y)
{
	HotKeyButton *button = DialogWidget<HotKeyButton>(x, y);
	ASSERT_TRUE(button);
	button->onHotKeyDown();
	button->onHotKeyUp();
}

// Opens the resource dialog of the unit at field (x, y), types the text
// and presses OK.
void EditResources(int x, int y, const std::string &text)
{
	ClickField(x, y, 3);
	gcn::TextField *field = DialogWidget<gcn::TextField>(45, 50);
	ASSERT_TRUE(field) << "no resource dialog";
	field->setText(text);
	PressDialogButton(28, 92);
}

const char *const RoundTripScript = R"(
  LoadTileModels('scripts/tilesets/coast.lua')
  Editor.UnitTypes:clear()
  for _, ident in ipairs({"unit-hall", "unit-worker", "unit-gold-mine", "unit-fighter"}) do
    Editor.UnitTypes:push_back(ident)
  end
  SetEditorSelectIcon("icon-move")
  SetEditorUnitsIcon("icon-build"))";

} // namespace

TEST(MapEditor, ANewMapIsSixtyFourSquareOfTileEightyAndSavesPlainAndCompressed)
{
	const std::string data = MakeEditorDataDir();
	int plain = 1, gz = 1;
	const std::string printed = RunEditorSession(data, nullptr, CoastScript, {[&] {
		EXPECT_EQ(64, Map.Info.MapWidth);
		EXPECT_EQ(64, Map.Info.MapHeight);
		for (int i = 0; i < 64 * 64; ++i) {
			ASSERT_EQ(FrameOf(80), Map.Fields[i].Tile) << i;
		}
		for (int i = 0; i < PlayerMax - 1; ++i) {
			EXPECT_EQ(PlayerNobody, Players[i].Type) << i;
			EXPECT_EQ(PlayerNobody, Map.Info.PlayerType[i]) << i;
		}
		EXPECT_EQ(PlayerNeutral, Players[15].Type);
		EXPECT_EQ(PlayerNeutral, Map.Info.PlayerType[15]);
		EXPECT_EQ(15, Editor.ChosenPlayer);
		EXPECT_EQ(EditorEditing, Editor.Running);
		plain = EditorSaveMap("maps/new.kvp");
		gz = EditorSaveMap("maps/new.kvp.gz");
	}});
	EXPECT_EQ(0, plain);
	EXPECT_EQ(0, gz);
	EXPECT_EQ(std::string::npos, printed.find("Cannot save map"));
	// Both read back by Python, the compressed one with its gzip module.
	const std::string check = Python(
		"import gzip, re\n"
		"d = '" + data + "/maps/'\n"
		"for name, opener in (('new.kvs', open), ('new.kvs.gz', gzip.open)):\n"
		"    text = opener(d + name, 'rt').read()\n"
		"    tiles = re.findall(r'SetTile\\(\\s*(\\d+), (\\d+), (\\d+)\\)', text)\n"
		"    print(name, len(tiles), sorted(set(t[0] for t in tiles)),\n"
		"          len(set((t[1], t[2]) for t in tiles)))\n"
		"for name, opener in (('new.kvp', open), ('new.kvp.gz', gzip.open)):\n"
		"    text = opener(d + name, 'rt').read()\n"
		"    print(name, re.search(r'PresentMap\\(.*\\)', text).group(0),\n"
		"          re.search(r'DefinePlayerTypes\\(.*\\)', text).group(0))\n");
	EXPECT_EQ("new.kvs 4096 ['80'] 4096\n"
	          "new.kvs.gz 4096 ['80'] 4096\n"
	          "new.kvp PresentMap(\"\", 0, 64, 64, 1) DefinePlayerTypes(\"nobody\", \"nobody\")\n"
	          "new.kvp.gz PresentMap(\"\", 0, 64, 64, 1) DefinePlayerTypes(\"nobody\", \"nobody\")\n",
	          check);
	EXPECT_EQ(EditorNotRunning, Editor.Running);
	EXPECT_FALSE(Map.Fields) << "the editor's map goes when it ends";
}

// A name too long for the map path opens a new map; a start script that
// clears TerrainEditable saves no tiles, and the editor sets it again when
// it ends.
TEST(MapEditor, ALongNameOpensANewMapAndTerrainEditableComesBack)
{
	const std::string data = MakeEditorDataDir();
	const std::string longName = "maps/" + std::string(1019, 'a') + ".kvp";
	ASSERT_EQ(1028u, longName.size());
	int saved = 1;
	RunEditorSession(data, longName.c_str(),
	                 std::string(CoastScript) + "\nEditor.TerrainEditable = false", {[&] {
		EXPECT_EQ(64, Map.Info.MapWidth);
		EXPECT_TRUE(CurrentMapPath.empty());
		EXPECT_FALSE(Editor.TerrainEditable);
		saved = EditorSaveMap("maps/no-tiles.kvp");
	}});
	EXPECT_EQ(0, saved);
	EXPECT_TRUE(Editor.TerrainEditable);
	const std::string setup = ReadFile(data + "/maps/no-tiles.kvs");
	EXPECT_NE(std::string::npos, setup.find("LoadTileModels(\"scripts/tilesets/coast.lua\")"));
	EXPECT_EQ(std::string::npos, setup.find("SetTile("));
}

TEST(MapEditor, ScriptFunctionsTakeExactlyOneText)
{
	lua_State *l = EnsureScriptHost();
	for (const char *call : {"SetEditorStartUnit('a', 'b')", "SetEditorSelectIcon()",
	                         "SetEditorUnitsIcon('a', 'b')"}) {
		EXPECT_NE(std::string::npos, RunScriptProtected(l, call).find("incorrect argument")) << call;
	}
	EXPECT_EQ("", RunScriptProtected(l, "SetEditorStartUnit('unit-hall') SetEditorSelectIcon('i1') "
	                                    "SetEditorUnitsIcon('i2')"));
	EXPECT_EQ("unit-hall", Editor.StartUnitIdent);
	EXPECT_EQ("i1", Editor.SelectIcon.Name);
	EXPECT_EQ("i2", Editor.UnitsIcon.Name);
	Editor.StartUnitIdent.clear();
	Editor.SelectIcon = IconConfig();
	Editor.UnitsIcon = IconConfig();
}

TEST(MapEditor, BoundMembersCopyVectorsAndKeepTheStartUnit)
{
	lua_State *l = EnsureScriptHost();
	EXPECT_EQ("", RunScriptProtected(l, R"(
	  local types = vector_string_()
	  types:push_back("unit-worker")
	  Editor.UnitTypes = types
	  types:push_back("unit-fighter")
	  assert(Editor.UnitTypes:size() == 1, "the editor's list is a copy")
	  Editor.UnitTypes:push_back("unit-archer")
	  Editor.StartUnit = "unit-hall"
	  assert(EditorSaveMap(nil) == -1)
	  Editor.WriteCompressedMaps = false
	  Editor.TerrainEditable = false)"));
	EXPECT_EQ((std::vector<std::string>{"unit-worker", "unit-archer"}), Editor.UnitTypes);
	EXPECT_EQ(nullptr, Editor.StartUnit);
	EXPECT_FALSE(Editor.WriteCompressedMaps);
	EXPECT_FALSE(Editor.TerrainEditable);
	Editor = CEditor();
}

// Names that climb out of the data path or start at the root are refused
// before anything is written; unknown palette types are left out with a
// warning.
TEST(MapEditor, HostileNamesAndUnknownTypesAreRefused)
{
	const std::string data = MakeEditorDataDir();
	const std::string outside = MakeTempDir();
	const std::string names[] = {"../x.kvp", "a/../../x.kvp", "maps/../../x.kvp", "..",
	                             outside + "/x.kvp", "/x.kvp", "maps/no-extension"};
	std::vector<int> results;
	std::vector<size_t> shown;
	testing::internal::CaptureStderr();
	const std::string printed = RunEditorSession(
		data, nullptr,
		std::string(CoastScript) + "\nEditor.UnitTypes:clear()"
		                           "\nEditor.UnitTypes:push_back('unit-nothing')"
		                           "\nEditor.UnitTypes:push_back('unit-worker')",
		{[&] {
			for (const std::string &name : names) {
				results.push_back(EditorSaveMap(name.c_str()));
			}
			shown.push_back(Editor.ShownTypes.size());
			EXPECT_EQ("unit-worker", Editor.ShownTypes.at(0)->Ident);
		}});
	const std::string errors = testing::internal::GetCapturedStderr();
	EXPECT_EQ(std::vector<int>(std::size(names), -1), results);
	EXPECT_EQ(std::vector<size_t>{1}, shown);
	EXPECT_NE(std::string::npos, errors.find("unit-nothing"));
	size_t messages = 0;
	for (size_t at = printed.find("Cannot save map\n"); at != std::string::npos;
	     at = printed.find("Cannot save map\n", at + 1)) {
		++messages;
	}
	EXPECT_EQ(std::size(names), messages);
	for (const std::string &file : {data + "/../x.kvp", data + "/../x.kvs", outside + "/x.kvp",
	                                 outside + "/x.kvs", std::string("/x.kvp")}) {
		EXPECT_FALSE(Exists(file)) << file;
	}
}

// A save that the disk cannot hold is a failed save, though every write
// into the writer's buffer went well.
TEST(MapEditor, AMapTheDiskCannotHoldIsNotSaved)
{
	if (access("/dev/full", W_OK) != 0) {
		GTEST_SKIP() << "no /dev/full to write to";
	}
	const std::string data = MakeEditorDataDir();
	for (const char *full : {"/maps/full.kvp", "/maps/setup.kvs.gz"}) {
		ASSERT_EQ(symlink("/dev/full", (data + full).c_str()), 0) << full;
	}
	std::vector<int> results;
	testing::internal::CaptureStderr();
	const std::string printed = RunEditorSession(data, nullptr, CoastScript, {[&] {
		for (const char *name : {"maps/full.kvp", "maps/setup.kvp.gz", "maps/fine.kvp"}) {
			results.push_back(EditorSaveMap(name));
		}
	}});
	testing::internal::GetCapturedStderr();
	EXPECT_EQ((std::vector<int>{-1, -1, 0}), results);
	EXPECT_EQ(0u, printed.find("Cannot save map\nCannot save map\n")) << printed;
	EXPECT_EQ(std::string::npos, printed.find("Cannot save map", 32)) << printed;
}

// Every edit of the round trip through the editor's own handlers, saved
// twice alike, and loaded as a game with the same fields and units.
TEST(MapEditor, EditsSurviveSavingAndLoadAsAGame)
{
	const std::string data = MakeEditorDataDir();
	CopyFixture(data, "two-players.kvp");
	CopyFixture(data, "two-players.kvs");
	std::set<Placed> placed;
	std::vector<int> frames;
	std::string first, second;
	std::vector<std::string> statuses;
	RunEditorSession(data, "maps/two-players.kvp", RoundTripScript, {
		[&] {
			ASSERT_EQ(16, Map.Info.MapWidth);
			EXPECT_EQ(0, Editor.ChosenPlayer) << "the first player that is somebody";
			// Tile mode, the grass with variants, a 3 x 3 brush at the edge.
			HoverRect(ModeButtonHit(EditorTileButton));
			statuses.push_back(UI.StatusLine.Get());
			ClickRect(ModeButtonHit(EditorTileButton));
			ASSERT_EQ(EditorEditTile, Editor.Mode);
			ClickTilePalette(4);
			ClickRect(BrushTextHit(2));
			EXPECT_EQ(4, Tools.ChosenTile);
			EXPECT_EQ(3, Tools.BrushSize);
			ClickField(14, 0);
			for (int y = 0; y < 16; ++y) {
				for (int x = 0; x < 16; ++x) {
					const bool brushed = x >= 14 && y <= 2;
					EXPECT_EQ(FrameOf(brushed ? 80 : 48), Map.Field(x, y)->Tile) << x << "," << y;
				}
			}
			// Brush 1, mirrored to all four sides: the corners turn dirt.
			ClickRect(BrushTextHit(0));
			ClickTilePalette(3);
			TypeKey('m', ModifierControl);
			statuses.push_back(UI.StatusLine.Get());
			TypeKey('m', ModifierControl);
			statuses.push_back(UI.StatusLine.Get());
			ClickField(0, 0);
			for (const auto &corner : {std::make_pair(0, 0), {15, 0}, {0, 15}, {15, 15}}) {
				EXPECT_EQ(FrameOf(64), Map.Field(corner.first, corner.second)->Tile);
			}
			EXPECT_EQ(FrameOf(80), Map.Field(14, 0)->Tile);
			TypeKey('m', ModifierControl);
			statuses.push_back(UI.StatusLine.Get());
		},
		[&] {
			// Unit mode: workers of both players; a Nobody player is not chosen.
			HoverRect(ModeButtonHit(EditorUnitButton));
			statuses.push_back(UI.StatusLine.Get());
			ClickRect(ModeButtonHit(EditorUnitButton));
			ASSERT_EQ(EditorEditUnit, Editor.Mode);
			ClickRect(PlayerButtonRect(2));
			EXPECT_EQ(0, Editor.ChosenPlayer);
			ClickRect(PlayerButtonRect(1));
			EXPECT_EQ(1, Editor.ChosenPlayer);
			ClickUnitPalette(1);
			EXPECT_EQ(1, Editor.ChosenIcon);
			ClickField(5, 5);
			ClickRect(PlayerButtonRect(0));
			ClickUnitPalette(1);
			ClickField(6, 6);
			// Held, the button places once a field.
			int sx, sy;
			ScreenOfField(8, 8, &sx, &sy);
			EditorMouseMoved(sx, sy);
			MouseButtons |= 1 << 1;
			EditorButtonPressed(1);
			EditorMouseMoved(sx + 1, sy);
			EditorMouseMoved(sx + TilePixelWidth, sy);
			MouseButtons &= ~(1 << 1);
			EditorButtonReleased(1);
			EXPECT_TRUE(UnitAt("unit-worker", 8, 8));
			EXPECT_TRUE(UnitAt("unit-worker", 9, 8));
			// The 2 x 2 hall mirrored at each edge: two sides, then four.
			ClickUnitPalette(0);
			TypeKey('m', ModifierControl);
			ClickField(0, 10);
			TypeKey('m', ModifierControl);
			ClickField(4, 0);
			TypeKey('m', ModifierControl);
			for (const auto &at : {std::make_pair(0, 10), {14, 10}, {4, 0}, {10, 0}, {4, 14}, {10, 14}}) {
				EXPECT_TRUE(UnitAt("unit-hall", at.first, at.second)) << at.first << "," << at.second;
			}
			// A mine for player 0, handed to the neutral player with "0".
			ClickUnitPalette(2);
			ClickField(6, 10);
			ASSERT_TRUE(UnitAt("unit-gold-mine", 6, 10));
			EXPECT_EQ(30000, UnitAt("unit-gold-mine", 6, 10)->ResourcesHeld);
			ClickRect(ModeButtonHit(EditorSelectButton));
			int mx, my;
			ScreenOfField(6, 10, &mx, &my);
			EditorMouseMoved(mx, my);
			TypeKey('0');
			statuses.push_back(UI.StatusLine.Get());
			EXPECT_EQ(15, UnitAt("unit-gold-mine", 6, 10)->Player->Index);
			// A start location for player 0.
			ClickRect(ModeButtonHit(EditorStartButton));
			ClickRect(PlayerButtonRect(0));
			ClickField(3, 12);
			EXPECT_EQ(3, Players[0].StartX);
			EXPECT_EQ(12, Players[0].StartY);
		},
		[&] {
			// The resource dialog of the mine, the AI dialog of a worker.
			ClickRect(ModeButtonHit(EditorSelectButton));
			const struct {
				const char *text;
				int amount;
			} amounts[] = {{"250", 250}, {"abc", 0}, {"-5", 0}, {"99999999999", 2147483647},
			               {"250", 250}};
			for (const auto &a : amounts) {
				UI.StatusLine.Clear();
				EditResources(6, 10, a.text);
				EXPECT_EQ(a.amount, UnitAt("unit-gold-mine", 6, 10)->ResourcesHeld) << a.text;
				const bool clamped = a.text[0] == '-' || a.amount == 2147483647;
				EXPECT_EQ(clamped, !UI.StatusLine.Get().empty()) << a.text;
			}
			CUnit *worker = UnitAt("unit-worker", 5, 5);
			ASSERT_TRUE(worker);
			const unsigned before = worker->Active;
			ClickField(5, 5, 3);
			gcn::CheckBox *active = DialogWidget<gcn::CheckBox>(104, 38);
			ASSERT_TRUE(active) << "no AI dialog";
			EXPECT_EQ(before != 0, active->isSelected());
			active->setSelected(!before);
			PressDialogButton(28, 92);
			EXPECT_EQ(!before, worker->Active);
			// Cancel changes nothing.
			ClickField(5, 5, 3);
			DialogWidget<gcn::CheckBox>(104, 38)->setSelected(before);
			PressDialogButton(158, 92);
			EXPECT_EQ(!before, worker->Active);
		},
		[&] {
			// Deleted with Delete over it.
			int sx, sy;
			ScreenOfField(9, 8, &sx, &sy);
			EditorMouseMoved(sx, sy);
			TypeKey(SDLK_DELETE);
			EXPECT_FALSE(UnitAt("unit-worker", 9, 8));
			placed = UnitsNow();
			for (int i = 0; i < 16 * 16; ++i) {
				frames.push_back(Map.Fields[i].Tile);
			}
			ASSERT_EQ(0, EditorSaveMap("maps/edited.kvp"));
			first = ReadFile(data + "/maps/edited.kvs") + ReadFile(data + "/maps/edited.kvp");
			ASSERT_EQ(0, EditorSaveMap("maps/edited.kvp"));
			second = ReadFile(data + "/maps/edited.kvs") + ReadFile(data + "/maps/edited.kvp");
		},
	});
	EXPECT_EQ((std::vector<std::string>{"Tile mode", "Mirror editing enabled: 2-side",
	                                    "Mirror editing enabled: 4-side",
	                                    "Mirror editing disabled", "Unit mode", "Unit owner modified"}),
	          statuses);
	EXPECT_EQ(first, second);
	EXPECT_EQ(10u, placed.size()); // three workers, six halls, the mine

	// Loaded as a game: the same fields, units, resources and start.
	const std::string savedLib = KestrovanLibPath;
	KestrovanLibPath = data;
	Map.Info.Clear();
	CreateGame("maps/edited.kvp", &Map);
	KestrovanLibPath = savedLib;
	std::vector<int> loaded;
	for (int i = 0; i < Map.Info.MapWidth * Map.Info.MapHeight; ++i) {
		loaded.push_back(Map.Fields[i].Tile);
	}
	EXPECT_EQ(frames, loaded);
	EXPECT_EQ(placed, UnitsNow());
	ASSERT_TRUE(UnitAt("unit-gold-mine", 6, 10));
	EXPECT_EQ(250, UnitAt("unit-gold-mine", 6, 10)->ResourcesHeld);
	EXPECT_EQ(3, Players[0].StartX);
	EXPECT_EQ(12, Players[0].StartY);
	EXPECT_EQ(PlayerPerson, Players[0].Type);
	EXPECT_EQ(PlayerComputer, Players[1].Type);
	EndGameCleanup();
	CleanPlayers();
}

// Units the editor takes off the map itself (all of them for a random map,
// the site an on-top unit replaces) are let go by the cursor and the
// dialogs: the keys and the click that act on the unit under the cursor
// find none until the pointer moves again.
TEST(MapEditor, NoKeyOrClickActsOnAUnitTheEditorRemoved)
{
	const std::string data = MakeEditorDataDir();
	WriteSquareMap(data, 16);
	const std::string script = std::string(CoastScript) + R"(
	  DefineUnitType("unit-mine-works", {
	    Name = "Mine Works", Image = {"file", "units/gold-mine.png", "size", {64, 64}},
	    Animations = "animations-building", Icon = "icon-gold-mine",
	    HitPoints = 100, TileSize = {2, 2}, BoxSize = {63, 63}, Type = "land", Building = true,
	    BuildingRules = {{"ontop", {Type = "unit-gold-mine", ReplaceOnBuild = true}}}})
	  Editor.UnitTypes:clear()
	  Editor.UnitTypes:push_back("unit-mine-works"))";
	const struct {
		const char *Name;
		void (*Act)();
	} actions[] = {
		{"Delete", [] { TypeKey(SDLK_DELETE); }},
		{"key 1", [] { TypeKey('1'); }},
		{"key 0", [] { TypeKey('0'); }},
		// The button alone: the pointer stays where it rested.
		{"right click", [] {
			 MouseButtons |= 1u << 3;
			 EditorButtonPressed(3);
			 MouseButtons &= ~(1u << 3);
			 EditorButtonReleased(3);
		 }},
	};
	const struct {
		const char *Name;
		void (*Remove)();
	} removals[] = {
		// A mine for player 0 under the pointer, then a random map.
		{"random map", [] {
			 Editor.Mode = EditorSelecting;
			 EditorPlaceUnit(4, 4, *UnitTypeByIdent("unit-gold-mine"), Players[0]);
			 int sx, sy;
			 ScreenOfField(4, 4, &sx, &sy);
			 EditorMouseMoved(sx, sy);
			 ASSERT_TRUE(UnitUnderCursor);
			 TypeKey('r', ModifierControl);
		 }},
		// The works placed over the mine under the pointer takes its place.
		{"on-top unit", [] {
			 for (CUnit *unit : std::vector<CUnit *>(Units, Units + NumUnits)) {
				 EditorRemoveUnit(*unit);
			 }
			 EditorPlaceUnit(4, 4, *UnitTypeByIdent("unit-gold-mine"), Players[0]);
			 ClickRect(ModeButtonHit(EditorUnitButton));
			 ClickUnitPalette(0);
			 int sx, sy;
			 ScreenOfField(4, 4, &sx, &sy);
			 EditorMouseMoved(sx, sy);
			 ASSERT_TRUE(UnitUnderCursor);
			 ClickAt(sx, sy);
			 ASSERT_TRUE(UnitAt("unit-mine-works", 4, 4));
			 ASSERT_FALSE(UnitAt("unit-gold-mine", 4, 4));
		 }},
	};
	std::vector<std::function<void()>> steps;
	for (const auto &removal : removals) {
		for (const auto &action : actions) {
			steps.push_back([&removal, &action] {
				SCOPED_TRACE(std::string(removal.Name) + ", then " + action.Name);
				srand(7);
				removal.Remove();
				const std::set<Placed> before = UnitsNow();
				UI.StatusLine.Clear();
				action.Act();
				EXPECT_EQ(before, UnitsNow());
				EXPECT_EQ("", UI.StatusLine.Get());
				EXPECT_TRUE(MenuStack.empty()) << "a dialog opened";
				for (int i = 0; i < NumUnits; ++i) {
					EXPECT_TRUE(Units[i]->Type);
				}
			});
		}
	}
	RunEditorSession(data, "maps/sq16.kvp", script, steps);
}

TEST(MapEditor, TheSliderPagesThePaletteAndAnEmptyPageDividesNothing)
{
	CUnitType type;
	Editor.ShownTypes.assign(25, &type);
	UnitIconWidth = UnitIconHeight = 32;
	ASSERT_EQ(12, UnitPaletteIconsPerPage());
	std::vector<int> firsts;
	for (double v : {0.5, 0.34, 0.33, 1.0, 0.0}) {
		PageUnitPalette(v);
		firsts.push_back(Editor.FirstShownIcon);
	}
	EXPECT_EQ((std::vector<int>{12, 12, 0, 24, 0}), firsts);
	// Icons wider than the palette: no page, nothing changes.
	UnitIconWidth = 300;
	EXPECT_EQ(0, UnitPaletteIconsPerPage());
	Editor.FirstShownIcon = 3;
	PageUnitPalette(0.9);
	EXPECT_EQ(3, Editor.FirstShownIcon);
	Editor.ShownTypes.clear();
	UnitIconWidth = 32;
	PageUnitPalette(0.9);
	EXPECT_EQ(3, Editor.FirstShownIcon);
	Editor = CEditor();
	UnitIconWidth = UnitIconHeight = 0;
}

// One seed, one map: the four quarters mirror each other, the mines too,
// and the map loads as a game. On the smallest maps no mine fits.
TEST(MapEditor, RandomMapsAreSymmetricAndRepeatTheirSeed)
{
	const std::string data = MakeEditorDataDir();
	for (int size : {64, 32, 16, 8, 4}) {
		SCOPED_TRACE(size);
		WriteSquareMap(data, size);
		const std::string map = "maps/sq" + std::to_string(size) + ".kvp";
		std::vector<int> once, again;
		std::set<Placed> mines;
		RunEditorSession(data, map.c_str(), CoastScript, {[&] {
			srand(43);
			TypeKey('r', ModifierControl);
			for (int i = 0; i < size * size; ++i) {
				once.push_back(Map.Fields[i].Tile);
			}
			mines = UnitsNow();
			srand(43);
			EditorCreateRandomMap();
			for (int i = 0; i < size * size; ++i) {
				again.push_back(Map.Fields[i].Tile);
			}
			EXPECT_EQ(mines, UnitsNow());
			const TerrainGroups groups(Map.Tileset);
			for (int y = 0; y < size; ++y) {
				for (int x = 0; x < size; ++x) {
					const Quad q = groups.QuadOfFrame(Map.Field(x, y)->Tile);
					const Quad h = groups.QuadOfFrame(Map.Field(size - 1 - x, y)->Tile);
					const Quad v = groups.QuadOfFrame(Map.Field(x, size - 1 - y)->Tile);
					ASSERT_NE(0u, q);
					// Mirrored left to right: top-left is the other's top-right.
					EXPECT_EQ(MakeQuad(QuadCorner(h, 1), QuadCorner(h, 0), QuadCorner(h, 3),
					                   QuadCorner(h, 2)), q) << x << "," << y;
					EXPECT_EQ(MakeQuad(QuadCorner(v, 2), QuadCorner(v, 3), QuadCorner(v, 0),
					                   QuadCorner(v, 1)), q) << x << "," << y;
				}
			}
			EXPECT_LE(mines.size(), 20u);
			for (int i = 0; i < NumUnits; ++i) {
				const CUnit &mine = *Units[i];
				EXPECT_EQ("unit-gold-mine", mine.Type->Ident);
				EXPECT_EQ(50000, mine.ResourcesHeld);
				EXPECT_EQ(15, mine.Player->Index);
				EXPECT_TRUE(UnitAt("unit-gold-mine", size - mine.X - 2, mine.Y));
				EXPECT_TRUE(UnitAt("unit-gold-mine", mine.X, size - mine.Y - 2));
			}
			ASSERT_EQ(0, EditorSaveMap("maps/random.kvp"));
		}});
		EXPECT_EQ(once, again);
		if (size >= 16) {
			EXPECT_FALSE(mines.empty());
		} else if (size == 4) {
			EXPECT_TRUE(mines.size() <= 4u);
		}
		const std::string savedLib = KestrovanLibPath;
		KestrovanLibPath = data;
		Map.Info.Clear();
		CreateGame("maps/random.kvp", &Map);
		KestrovanLibPath = savedLib;
		EXPECT_EQ(mines, UnitsNow());
		EndGameCleanup();
		CleanPlayers();
	}
}

// On the demo's meadow tileset slots 80, 112 and 128 show nothing: those
// patches and the clearing around the mines are left out.
TEST(MapEditor, ARandomMapOnMeadowSkipsTheMissingTiles)
{
	const std::string data = MakeEditorDataDir();
	for (const char *name : {"demo.kvp", "demo.kvs"}) {
		std::ofstream(data + "/maps/" + name, std::ios::binary)
			<< ReadFile(std::string(KESTROVAN_SOURCE_DIR "/data/maps/") + name);
	}
	RunEditorSession(data, "maps/demo.kvp", "", {[&] {
		srand(1);
		TypeKey('r', ModifierControl);
		for (int i = 0; i < Map.Info.MapWidth * Map.Info.MapHeight; ++i) {
			EXPECT_NE(0, Map.Fields[i].Tile) << i;
		}
		for (int i = 0; i < NumUnits; ++i) {
			EXPECT_EQ("unit-gold-mine", Units[i]->Type->Ident);
		}
	}});
}

// The restart: everything cleaned and the start script run again, then
// the editor once more on a new map.
TEST(MapEditor, ARestartCleansAndStartsAgain)
{
	const std::string data = MakeEditorDataDir();
	int runs = 0;
	RunEditorSession(data, nullptr, std::string(CoastScript) + "\nEditorScriptRuns = (EditorScriptRuns or 0) + 1", {
		[&] {
			Editor.Mode = EditorEditUnit;
			EditorPlaceUnit(3, 3, *UnitTypeByIdent("unit-gold-mine"), Players[15]);
			Editor.RestartRequested = true;
			Editor.Running = EditorNotRunning;
		},
		[&] {
			EXPECT_EQ(EditorEditing, Editor.Running);
			EXPECT_EQ(EditorSelecting, Editor.Mode);
			EXPECT_EQ(0, NumUnits);
			EXPECT_EQ(64, Map.Info.MapWidth);
			EXPECT_EQ(FrameOf(80), Map.Fields[0].Tile);
			lua_getglobal(EnsureScriptHost(), "EditorScriptRuns");
			runs = lua_tonumber(EnsureScriptHost(), -1);
			lua_pop(EnsureScriptHost(), 1);
		},
	});
	EXPECT_EQ(2, runs);
}
