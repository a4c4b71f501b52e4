// The map editor's state, start and end, its loop and its saving.
#include "editor/editor.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include <guichan.hpp>

#include "editor/editor_edit.h"
#include "editor/editor_screen.h"
#include "editor/editor_slider.h"
#include "game/game.h"
#include "game/map_files.h"
#include "kestrovan/iolib.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/mainloop.h"
#include "map/map.h"
#include "network/commands.h"
#include "network/netgame.h"
#include "sound/music.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "unit/unittype.h"
#include "video/cursor.h"
#include "video/events.h"
#include "video/graphic.h"
#include "video/video.h"

// Runs the map editor as a loop of its own over the game's Map, Players and unit types.
// StartEditor chooses between a map file and a blank 64 x 64 map, then calls EditorMainLoop, which
// builds the widget layer and lets CEditor::Init load or create the map at the start of each pass.
// A pass draws and polls events until Editor.Running becomes 0; RestartRequested then decides
// between another pass and the way out. Only after the loop does StartEditor tear down the game,
// players and dialogs. EditorSaveMap writes the same Map object below the data path.
CEditor Editor;

namespace {

void Ignore() {}
void IgnoreKey(unsigned, unsigned) {}

// The editor's input record; the dialogs and menus opened in the editor
// stack over it and put it back when they close.
const EventCallbacks EditorCallbacks = {
	EditorButtonPressed, EditorButtonReleased, EditorMouseMoved, Ignore,
	EditorKeyPressed,    EditorKeyReleased,    IgnoreKey,        NetworkReceive,
};

// The map file of the editor: the current map path. A new map has none.
constexpr size_t MapPathBytes = 1024;

// The new map's fields: every one the tileset's slot 80, nothing on it.
constexpr int NewMapTile = 80;

// Map.Info must already hold the width and height, because Map.Create and the field loop work from
// them. CreatePlayer takes no slot number, so the order of calls matters: PlayerMax - 1 empty
// players first, the neutral one last.
void CreateNewMap()
{
	InitUnitTypes(1);
	InitPlayers();
	for (int i = 0; i < PlayerMax - 1; ++i) {
		CreatePlayer(PlayerNobody);
		Map.Info.PlayerType[i] = PlayerNobody;
	}
	CreatePlayer(PlayerNeutral);
	Map.Info.PlayerType[PlayerNumNeutral] = PlayerNeutral;
	Map.Info.PlayerSide[PlayerNumNeutral] = 0;
	Players[PlayerNumNeutral].Race = 0;
	if (Map.Create()) {
		const CTileset &tileset = Map.Tileset;
		// Both tables are indexed by the same slot, so both must reach it. With a tileset of 80
		// entries or fewer, each field gets tile 0 and flags 0, hence cost 1.
		const bool known = NewMapTile < static_cast<int>(tileset.Table.size()) &&
		                   NewMapTile < static_cast<int>(tileset.FlagsTable.size());
		const int n = Map.Info.MapWidth * Map.Info.MapHeight;
		for (int i = 0; i < n; ++i) {
			CMapField &field = Map.Fields[i];
			field.Tile = field.SeenTile = known ? tileset.Table[NewMapTile] : 0;
			field.Flags = known ? tileset.FlagsTable[NewMapTile] : 0;
			// The cost is a power of two taken from the speed bits of the flags: masked bits of 3
			// give 1 << 3 = 8.
			field.Cost = 1 << (field.Flags & FieldSpeedMask);
		}
	}
	GameSettings.Resources = -1;
	CreateGame(nullptr, &Map);
}

// The palette's types, by identifier; an unknown one is left out.
void ResolveShownTypes()
{
	Editor.ShownTypes.clear();
	// Starts from 0 and grows to the largest width and height among the listed icons. A type
	// without an icon graphic stays in the palette but adds nothing to the size.
	UnitIconWidth = UnitIconHeight = 0;
	for (const std::string &ident : Editor.UnitTypes) {
		CUnitType *type = UnitTypeByIdent(ident);
		if (!type) {
			fprintf(stderr, "Editor: unknown unit type '%s' left out of the palette\n",
			        ident.c_str());
			continue;
		}
		Editor.ShownTypes.push_back(type);
		if (const CIcon *icon = type->Icon.Icon) {
			if (icon->G) {
				UnitIconWidth = std::max(UnitIconWidth, icon->G->Width);
				UnitIconHeight = std::max(UnitIconHeight, icon->G->Height);
			}
		}
	}
	const int count = static_cast<int>(Editor.ShownTypes.size());
	const int perPage = UnitPaletteIconsPerPage();
	// The list may have become shorter than the old position. With 25 types and 10 a page the
	// position falls back to 20; with 20 types the first formula gives 20, which is past the end,
	// so the second gives 19 / 10 * 10 = 10. An empty list ends at 0.
	if (Editor.FirstShownIcon >= count || Editor.FirstShownIcon < 0) {
		Editor.FirstShownIcon = perPage > 0 ? (count / perPage) * perPage : 0;
		if (Editor.FirstShownIcon >= count) {
			Editor.FirstShownIcon = std::max(0, count - 1) / std::max(1, perPage) * perPage;
		}
	}
}

// A name the editor may write under the data path: relative, and never
// climbing out of it.
bool SafeMapName(const std::string &name)
{
	if (name.empty() || name[0] == '/') {
		return false;
	}
	size_t start = 0;
	// The test is <= so that the empty piece after a trailing slash is handled too; the last piece
	// sets start to size + 1, which ends the loop.
	while (start <= name.size()) {
		size_t end = name.find('/', start);
		if (end == std::string::npos) {
			end = name.size();
		}
		// Compares whole pieces between slashes: "maps/../x" is refused at its second piece, while
		// "a..b" passes.
		if (name.compare(start, end - start, "..") == 0) {
			return false;
		}
		start = end + 1;
	}
	return true;
}

// SetEditorSelectIcon(name), SetEditorUnitsIcon(name),
// SetEditorStartUnit(identifier): one text into the setting the closure
// holds.
int VsfSetEditorText(lua_State *l)
{
	LuaCheckArgs(l, 1);
	*static_cast<std::string *>(lua_touserdata(l, lua_upvalueindex(1))) = ScriptToString(l, 1);
	return 0;
}

} // namespace

// The script runs first because it can set the icon names and StartUnitIdent, which are read
// further down. Unit identifiers are resolved only after the game has been created.
void CEditor::Init()
{
	char path[4096];
	FindDataFile(EditorStartScript, path, sizeof(path));
	if (ResolveReadableName(path, sizeof(path))) {
		ShowLoadingText("Script %s", path);
		ScriptRunFile(path);
		ScriptCollectGarbage();
	}

	ThisPlayer = &Players[0];
	// Raised just for the creation of the game below and lowered right after it. ReplayRevealMap,
	// in contrast, stays on until StartEditor clears it.
	RevealMapOnStart = true;
	Map.NoFogOfWar = true;
	if (CurrentMapPath.empty()) {
		CreateNewMap();
	} else {
		CreateGame(CurrentMapPath.c_str(), &Map);
	}
	ReplayRevealMap = true;
	RevealMapOnStart = false;

	// Takes the lowest slot in use. On a new map the other slots are PlayerNobody, so the choice
	// stays with the neutral player.
	ChosenPlayer = PlayerNumNeutral;
	for (int i = 0; i < PlayerMax; ++i) {
		if (Map.Info.PlayerType[i] != PlayerNobody) {
			ChosenPlayer = i;
			break;
		}
	}

	StartUnit = StartUnitIdent.empty() ? nullptr : UnitTypeByIdent(StartUnitIdent);
	SelectIcon.Load();
	UnitsIcon.Load();
	ResolveShownTypes();

	SetCallbacks(&EditorCallbacks);
	// These are indexes into ShownTypes, which has just been rebuilt, so values from an earlier
	// pass could point at another type.
	IconUnderCursor = ChosenIcon = -1;
}

bool EditorIsEditing()
{
	return Editor.Running == EditorEditing;
}

// Saves the command-log switch, the input callbacks and the top widget, replaces them for the
// whole run, restarts included, and puts them back at the end. The widgets belong to the local
// pointers; EditorContainer and EditorSlider only borrow them.
void EditorMainLoop()
{
	const bool logOff = CommandLogOff;
	CommandLogOff = true;
	const EventCallbacks *previousCallbacks = GetCallbacks();
	SetCallbacks(&EditorCallbacks);
	gcn::Widget *previousTop = Gui ? Gui->getTop() : nullptr;
	std::unique_ptr<gcn::Container> container(new gcn::Container());
	container->setDimension(gcn::Rectangle(0, 0, Video.Width, Video.Height));
	container->setOpaque(false);
	if (Gui) {
		Gui->setTop(container.get());
	}
	EditorContainer = container.get();

	// Declared before the slider, so it is destroyed after it and the slider never holds a dead
	// listener.
	std::unique_ptr<EditorSliderListener> listener(new EditorSliderListener());
	std::unique_ptr<gcn::Slider> slider(new gcn::Slider(0.0, 1.0));
	slider->setWidth(176);
	slider->setHeight(16);
	slider->setBaseColor(gcn::Color(38, 38, 78));
	slider->setForegroundColor(gcn::Color(200, 200, 120, 255));
	slider->setBackgroundColor(gcn::Color(200, 200, 120, 255));
	slider->setVisible(false);
	slider->addActionListener(listener.get());
	container->add(slider.get(), UI.ButtonPanel.X + 2, UI.ButtonPanel.Y + 4);
	EditorSlider = slider.get();

	for (;;) {
		// Set on each pass before Init: a nonzero Running lets the inner loop start, and the
		// cleared request makes the outer loop end unless a new one comes in.
		Editor.Running = EditorEditing;
		Editor.RestartRequested = false;
		Editor.Init();

		MenusActive = 0;
		SetVideoSync();
		Tools.BrushSize = 1;
		GameCursor = UI.Point.Cursor;
		Editor.Mode = EditorSelecting;
		UI.SelectedViewport = UI.NumViewports > 0 ? &UI.Viewports[0] : nullptr;
		ResetEditorInputState();

		while (Editor.Running) {
			CheckMusicFinished(false);
			UI.Minimap.Update();
			EditorUpdateDisplay();
			if (UI.MouseScroll) {
				ScrollMapView(MouseScrollState, false);
			}
			if (UI.KeyScroll) {
				ScrollMapView(KeyScrollState, (KeyModifiers & ModifierControl) != 0);
				// Painting and placing go on while the button is held.
				int tx, ty;
				// Repeats the press of button 1 once a frame, only in the tile and unit modes; in
				// the other modes a held button does not act again. The tile test comes last and
				// must succeed for a press to be sent.
				if (CursorOn == CursorOnMap && (MouseButtons & (1 << 1)) &&
				    (Editor.Mode == EditorEditTile || Editor.Mode == EditorEditUnit) &&
				    EditorTileUnderCursor(&tx, &ty)) {
					EditorButtonPressed(1);
				}
			}
			PollEventsOneFrame();
		}

		// Leaving here skips the clean-up below, since StartEditor does its own after the loop.
		if (!Editor.RestartRequested) {
			break;
		}
		// A new map starts again at its size; the clean-up forgets it.
		const CMapInfo info = Map.Info;
		CleanGame();
		Map.Info.MapWidth = info.MapWidth;
		Map.Info.MapHeight = info.MapHeight;
		LoadStartScript();
		FontsAndInterfaceInit();
		MenusActive = 1;
		GameCursor = UI.Point.Cursor;
		Video.ClearScreen();
		InvalidateScreen();
	}

	CommandLogOff = logOff;
	SetCallbacks(previousCallbacks);
	if (Gui) {
		Gui->setTop(previousTop);
	}
	// Cleared before the widgets die at the end of the function; the slider's listener tests
	// EditorSlider for null.
	EditorSlider = nullptr;
	EditorContainer = nullptr;
	// Locals are destroyed in reverse order, the slider before the container, so it is taken out
	// first and the container keeps no pointer to a dead widget.
	container->remove(slider.get());
}

void StartEditor(const char *filename)
{
	Map.Info.Clear();
	// The limit counts the closing zero: 1023 characters still fit, 1024 do not.
	if (!filename || strlen(filename) >= MapPathBytes) {
		// No file, or one whose name does not fit: a new map.
		CurrentMapPath.clear();
		Map.Info.Description.clear();
		Map.Info.MapWidth = 64;
		Map.Info.MapHeight = 64;
	} else {
		CurrentMapPath = filename;
	}

	EditorMainLoop();
	Video.ClearScreen();
	InvalidateScreen();

	Editor.TerrainEditable = true;
	ReplayRevealMap = false;
	// Nothing the editor's screen pointed at outlives the map.
	CursorBuilding = nullptr;
	UnitUnderCursor = nullptr;
	GameCursor = UI.Point.Cursor;
	EndGameCleanup();
	CleanPlayers();
	// The dialogs hold bare unit pointers, but clearing them never reads through these, so it can
	// follow the game's clean-up.
	DeleteEditorDialogs();
}

int EditorSaveMap(const char *file)
{
	// The null test must come first, as SafeMapName builds a std::string from the pointer.
	if (!file || !SafeMapName(file)) {
		fprintf(stderr, "Editor: a map is saved under the data path, by a relative name without "
		                "'..': '%s' refused\n",
		        file ? file : "");
		printf("Cannot save map\n");
		return -1;
	}
	const std::string path = KestrovanLibPath + "/" + file;
	if (SaveKestrovanMap(path, &Map, Editor.TerrainEditable) == -1) {
		printf("Cannot save map\n");
		return -1;
	}
	return 0;
}

void EditorScriptRegister()
{
	const struct {
		const char *Name;
		std::string *Target;
	} settings[] = {
		{"SetEditorSelectIcon", &Editor.SelectIcon.Name},
		{"SetEditorUnitsIcon", &Editor.UnitsIcon.Name},
		{"SetEditorStartUnit", &Editor.StartUnitIdent},
	};
	// One C function serves all three names: each closure carries the address of its own string as
	// an upvalue. The addresses stay valid because they lie inside the global Editor.
	for (const auto &setting : settings) {
		lua_pushlightuserdata(Lua, setting.Target);
		lua_pushcclosure(Lua, VsfSetEditorText, 1);
		lua_setglobal(Lua, setting.Name);
	}
}
