// The map editor.
#include "editor/editor.h"

#include "kestrovan/script.h"

CEditor Editor;

void EditorScriptRegister()
{
}

bool EditorIsEditing()
{
	return Editor.Running == EditorEditing;
}
