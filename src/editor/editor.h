// The map editor.
#pragma once

// Registers the script functions of the map editor.
void EditorScriptRegister();
