// The map editor run inside a test: a data directory of its own (the demo's
// scripts and pictures, an empty maps folder the editor may save into), the
// demo's start script, and test steps run from the editor's own loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

// A fresh data directory: the demo data's folders linked in, "maps" a real
// empty folder. The path has no trailing slash.
std::string MakeEditorDataDir();

// Runs StartEditor(file) on the data directory with editorScript as the
// editor's start script (the tileset of a new map is the coast tileset
// unless the script loads another). Each step runs in a frame of the
// editor's loop, from a key press the editor hands to the scripts' hook;
// the editor is left after the last step. Steps may push SDL events: they
// are handled before the next step runs. A step that ends the editor's
// loop (a restart) has the next one wait for the editor's next start.
// Returns what the editor printed on standard output.
std::string RunEditorSession(const std::string &dataDir, const char *file,
                             const std::string &editorScript,
                             std::vector<std::function<void()>> steps);

// The screen pixel at the centre of map field (x, y), the first viewport
// moved so that the field is in view.
void ScreenOfField(int x, int y, int *sx, int *sy);
// Handler calls as the pump makes them: the pointer moves to (x, y), then
// the button goes down and up there.
void ClickAt(int x, int y, unsigned button = 1);
void ClickField(int x, int y, unsigned button = 1);
// A key press and release through the editor's handlers, with modifiers
// (the input bits of KeyModifiers) held meanwhile.
void TypeKey(unsigned key, int modifiers = 0);
