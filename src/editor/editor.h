// The map editor: its state object, the loop that runs it, and the map
// writer it saves through.
#pragma once

#include <string>
#include <vector>

#include "ui/icons.h"

class CUnitType;

// Editor.Running values.
enum EditorRunningState {
	EditorNotRunning = 0,
	EditorStarted = 1,
	EditorCommandLine = 2, // -e: the menu script starts the editor
	EditorEditing = 4,
};

// What a click on the map does.
enum EditorModes {
	EditorSelecting = 0,
	EditorEditTile = 1,
	EditorEditUnit = 2,
	EditorSetStartLocation = 3,
};

// The one editor object. Display-only state: nothing here takes part in a
// game; the map and units it edits are the game's own.
class CEditor
{
public:
	// Resolves what the start script named, makes the new map or loads the
	// map of CurrentMapPath and installs the editor's input.
	void Init();

	std::vector<std::string> UnitTypes; // identifiers offered in the unit palette
	std::vector<CUnitType *> ShownTypes; // UnitTypes resolved at each start
	bool TerrainEditable = true;         // tile mode is offered, tiles are saved
	IconConfig SelectIcon;
	IconConfig UnitsIcon;
	std::string StartUnitIdent; // empty: none
	const CUnitType *StartUnit = nullptr; // drawn at start locations
	int FirstShownIcon = 0;  // ShownTypes index of the palette's first icon
	int IconUnderCursor = -1;
	int ChosenIcon = -1;
	int PlayerUnderCursor = -1;
	int ChosenPlayer = 15;
	bool RestartRequested = false; // reload the start script when the loop ends
	bool WriteCompressedMaps = true; // kept for scripts
	int Running = EditorNotRunning;
	int Mode = EditorSelecting;
};

extern CEditor Editor;

// Registers the script functions of the map editor.
void EditorScriptRegister();

// Whether the editor is editing a map now (its state 4).
bool EditorIsEditing();

// Runs the editor on the map file (null or a name too long for the map
// path: a new 64 x 64 map) until the user leaves it, then cleans up.
void StartEditor(const char *filename);
// The editor's loop; StartEditor's middle.
void EditorMainLoop();
// Saves the edited map under the data path: 0, or -1 after "Cannot save
// map". A name that is absolute or climbs out with ".." is refused.
int EditorSaveMap(const char *file);
