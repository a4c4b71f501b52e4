// The map editor.
#include "editor/editor.h"

#include "kestrovan/script.h"

CEditor Editor;

void EditorScriptRegister()
{
}
