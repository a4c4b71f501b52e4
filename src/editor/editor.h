// The map editor.
#pragma once

// Registers the script functions of the map editor.
void EditorScriptRegister();

// Whether the editor is editing a map now (its state 4).
bool EditorIsEditing();
