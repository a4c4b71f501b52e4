// The map editor run inside a test.
#include "support/editor_session.h"

#include <cstdio>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include "editor/editor.h"
#include "editor/editor_edit.h"
#include "editor/editor_screen.h"
#include "kestrovan/iolib.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/script.h"
#include "map/map.h"
#include "support/test_support.h"
#include "ui/guichan.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "ui/menu_screen.h"
#include "video/font.h"
#include "video/video_support.h"

namespace {

std::vector<std::function<void()>> Steps;
size_t NextStep = 0;
bool ResumePending = false; // the next start of the editor pushes the key

void PushKey(SDLKey key, char c)
{
	SDL_Event e = {};
	e.type = SDL_KEYDOWN;
	e.key.state = SDL_PRESSED;
	e.key.keysym.sym = key;
	e.key.keysym.unicode = c;
	SDL_PushEvent(&e);
	e.type = SDL_KEYUP;
	e.key.state = SDL_RELEASED;
	SDL_PushEvent(&e);
}

// The hook's "q": the next step, then the key for the one after it.
int TestEditorStep(lua_State *)
{
	if (NextStep < Steps.size()) {
		Steps[NextStep++]();
	}
	// A dialog left open would keep the next key from the editor.
	if (!MenuStack.empty()) {
		ADD_FAILURE() << "step " << NextStep << " left a dialog open";
		DeleteEditorDialogs();
	}
	if (NextStep >= Steps.size()) {
		Editor.Running = EditorNotRunning;
	} else if (Editor.Running == EditorNotRunning) {
		// The step ended the loop (a restart): the key waits for the
		// editor's next start, events pushed now would come before it.
		ResumePending = true;
	} else {
		PushKey(SDLK_q, 'q');
	}
	return 0;
}

// The end of the editor's start script: the first step's key, or the one
// a restart held back.
int TestEditorResume(lua_State *)
{
	if (ResumePending) {
		ResumePending = false;
		PushKey(SDLK_q, 'q');
	}
	return 0;
}

} // namespace

std::string MakeEditorDataDir()
{
	const std::string dir = MakeTempDir();
	for (const char *sub : {"graphics", "scripts", "sounds", "music"}) {
		const std::string from = std::string(KESTROVAN_SOURCE_DIR "/data/") + sub;
		EXPECT_EQ(0, symlink(from.c_str(), (dir + "/" + sub).c_str())) << sub;
	}
	EXPECT_EQ(0, mkdir((dir + "/maps").c_str(), 0755));
	return dir;
}

std::string RunEditorSession(const std::string &dataDir, const char *file,
                             const std::string &editorScript,
                             std::vector<std::function<void()>> steps)
{
	EnsureScreen();
	DrainEvents();
	// The pointer's state as it was: a later test draws or clicks from it.
	const int cursorX = CursorX, cursorY = CursorY, cursorOn = CursorOn;
	const int buttonArea = ButtonAreaUnderCursor, button = ButtonUnderCursor;
	const bool ownGui = Gui == nullptr;
	if (ownGui) {
		InitGuichan();
	}
	char cwd[4096];
	EXPECT_TRUE(getcwd(cwd, sizeof(cwd)));
	const std::string work = MakeTempDir();
	EXPECT_EQ(0, chdir(work.c_str()));
	const std::string savedLib = KestrovanLibPath;
	const char *savedScript = EditorStartScript;
	KestrovanLibPath = dataDir;
	const std::string scriptPath = work + "/editor-test.lua";
	{
		std::ofstream out(scriptPath);
		out << editorScript << "\n"
		    << "function HandleCommandKey(key)\n"
		    << "  if key == 'q' then TestEditorStep() return true end\n"
		    << "  return false\n"
		    << "end\n"
		    << "TestEditorResume()\n";
	}
	EditorStartScript = scriptPath.c_str();
	Steps = std::move(steps);
	NextStep = 0;
	ResumePending = true;

	lua_State *l = EnsureScriptHost();
	// The hook the session's script replaces comes back afterwards.
	lua_getglobal(l, "HandleCommandKey");
	const int savedHook = luaL_ref(l, LUA_REGISTRYINDEX);
	lua_register(l, "TestEditorStep", TestEditorStep);
	lua_register(l, "TestEditorResume", TestEditorResume);
	EXPECT_EQ("", RunScriptProtected(l, "Load('scripts/kestrovan.lua')\n"
	                                    "function SinglePlayerTriggers() end"));
	LoadFonts();

	// Standard output goes into a file meanwhile.
	fflush(stdout);
	const std::string outPath = work + "/stdout.txt";
	const int savedOut = dup(STDOUT_FILENO);
	FILE *capture = fopen(outPath.c_str(), "w");
	dup2(fileno(capture), STDOUT_FILENO);

	StartEditor(file);

	fflush(stdout);
	dup2(savedOut, STDOUT_FILENO);
	close(savedOut);
	fclose(capture);
	std::ifstream in(outPath);
	const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	// The test's own failures were printed meanwhile too.
	fputs(printed.c_str(), stdout);

	EXPECT_EQ(Steps.size(), NextStep) << "the editor ended before every step ran";
	EXPECT_EQ(EditorNotRunning, Editor.Running);
	CursorX = cursorX;
	CursorY = cursorY;
	CursorOn = cursorOn;
	ButtonAreaUnderCursor = buttonArea;
	ButtonUnderCursor = button;
	MouseButtons = 0;
	KeyModifiers = 0;
	// The editor as a fresh program has it.
	Editor = CEditor();
	Tools = EditorTools();
	Steps.clear();
	EditorStartScript = savedScript;
	KestrovanLibPath = savedLib;
	lua_rawgeti(l, LUA_REGISTRYINDEX, savedHook);
	lua_setglobal(l, "HandleCommandKey");
	luaL_unref(l, LUA_REGISTRYINDEX, savedHook);
	if (ownGui) {
		FreeGuichan();
	}
	DrainEvents();
	EXPECT_EQ(0, chdir(cwd));
	return printed;
}

void ScreenOfField(int x, int y, int *sx, int *sy)
{
	CViewport &vp = UI.Viewports[0];
	if (x < vp.MapX || y < vp.MapY || x >= vp.MapX + vp.ViewWidth - 1 ||
	    y >= vp.MapY + vp.ViewHeight - 1 || vp.OffsetX || vp.OffsetY) {
		vp.Center(x, y, TilePixelWidth / 2, TilePixelHeight / 2);
	}
	*sx = vp.MapToScreenX(x) + TilePixelWidth / 2;
	*sy = vp.MapToScreenY(y) + TilePixelHeight / 2;
}

void ClickAt(int x, int y, unsigned button)
{
	EditorMouseMoved(x, y);
	MouseButtons |= 1u << button;
	EditorButtonPressed(button);
	MouseButtons &= ~(1u << button);
	EditorButtonReleased(button);
}

void ClickField(int x, int y, unsigned button)
{
	int sx, sy;
	ScreenOfField(x, y, &sx, &sy);
	ClickAt(sx, sy, button);
}

void TypeKey(unsigned key, int modifiers)
{
	const int saved = KeyModifiers;
	KeyModifiers |= modifiers;
	EditorKeyPressed(key, key < 128 ? key : 0);
	EditorKeyReleased(key, key < 128 ? key : 0);
	KeyModifiers = saved;
}
