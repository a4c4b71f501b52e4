// Script functions of the map editor.
#include "editor/editor.h"

#include "kestrovan/script.h"

void EditorScriptRegister()
{
}

bool EditorIsEditing()
{
	return false;
}
