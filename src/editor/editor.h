// The map editor.
#pragma once

// Editor.Running values.
enum EditorRunningState {
	EditorNotRunning = 0,
	EditorStarted = 1,
	EditorCommandLine = 2, // -e: the menu script starts the editor
	EditorEditing = 4,
};

// The one editor object.
class CEditor
{
public:
	// Display-only state: nothing here takes part in a game.
	int Running = EditorNotRunning;
	int Mode = 0; // 0 is the first of the editor's mode buttons
};

extern CEditor Editor;

// Registers the script functions of the map editor.
void EditorScriptRegister();

// Whether the editor is editing a map now (its state 4).
bool EditorIsEditing();
