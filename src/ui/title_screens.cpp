// The title screens the start script names with SetTitleScreens.
#include <cstdio>
#include <cstring>

#include "kestrovan/script.h"
#include "ui/interface.h"
#include "ui/ui_script_functions.h"

// Reads the title screens from the script into a null-terminated array of owned pointers, where
// each screen may own a null-terminated array of labels. SetTitleScreens frees the old list,
// allocates a zeroed one and hangs each screen and label in it before reading its table, since a
// script error leaves by a long jump. What was read by then stays reachable from TitleScreens, and
// CleanTitleScreens frees it at the next call.
TitleScreen **TitleScreens = nullptr;

void CleanTitleScreens()
{
	if (!TitleScreens) {
		return;
	}
	// Both arrays have one slot more than their entries and start zeroed, so a list cut short by
	// an error ends at its first unfilled slot.
	for (TitleScreen **screen = TitleScreens; *screen; ++screen) {
		if ((*screen)->Labels) {
			for (TitleScreenLabel **label = (*screen)->Labels; *label; ++label) {
				delete *label;
			}
			delete[] (*screen)->Labels;
		}
		delete *screen;
	}
	delete[] TitleScreens;
	TitleScreens = nullptr;
}

// The label table at the top of the stack into label. Messages go into fixed
// buffers: a script error unwinds by a long jump, past any destructor.
static void ParseTitleScreenLabel(lua_State *l, TitleScreenLabel &label)
{
	lua_pushnil(l);
	while (lua_next(l, -2)) {
		const char *key = ScriptToString(l, -2);
		if (!strcmp(key, "Text")) {
			label.Text = ScriptToString(l, -1);
		} else if (!strcmp(key, "Font")) {
			label.FontName = ScriptToString(l, -1);
		} else if (!strcmp(key, "Pos")) {
			if (!lua_istable(l, -1) || lua_objlen(l, -1) != 2) {
				LuaError(l, "incorrect argument");
			}
			// The first push moves the table from -1 to -2, hence the second index. For Pos =
			// {320, 240}, Xofs becomes 320 and Yofs 240, and popping both leaves the table on top
			// for the loop's own pop.
			lua_rawgeti(l, -1, 1);
			label.Xofs = ScriptToNumber(l, -1);
			lua_rawgeti(l, -2, 2);
			label.Yofs = ScriptToNumber(l, -1);
			lua_pop(l, 2);
		} else if (!strcmp(key, "Flags")) {
			if (!lua_istable(l, -1)) {
				LuaError(l, "incorrect argument");
			}
			const int count = static_cast<int>(lua_objlen(l, -1));
			for (int i = 1; i <= count; ++i) {
				lua_rawgeti(l, -1, i);
				if (strcmp(ScriptToString(l, -1), "center") != 0) {
					LuaError(l, "incorrect flag");
				}
				label.Flags |= TitleFlagCenter;
				lua_pop(l, 1);
			}
		} else {
			char message[256];
			snprintf(message, sizeof(message), "Unsupported key: %s", key);
			LuaError(l, message);
		}
		// Drops the value but keeps the key, from which lua_next finds the next pair.
		lua_pop(l, 1);
	}
}

static void ParseTitleScreenLabels(lua_State *l, TitleScreen &screen)
{
	if (!lua_istable(l, -1)) {
		LuaError(l, "incorrect argument");
	}
	const int count = static_cast<int>(lua_objlen(l, -1));
	// Entered one by one, so after an error the list holds what was read.
	screen.Labels = new TitleScreenLabel *[count + 1]();
	for (int i = 1; i <= count; ++i) {
		lua_rawgeti(l, -1, i);
		if (!lua_istable(l, -1)) {
			LuaError(l, "incorrect argument");
		}
		screen.Labels[i - 1] = new TitleScreenLabel;
		ParseTitleScreenLabel(l, *screen.Labels[i - 1]);
		lua_pop(l, 1);
	}
}

// SetTitleScreens(screen, ...): replaces the whole list, one screen per
// argument in order.
int VsfSetTitleScreens(lua_State *l)
{
	// The old list goes before the new arguments are checked, so a refused call does not bring it
	// back. With no arguments the new array is just its ending null.
	CleanTitleScreens();
	const int args = lua_gettop(l);
	TitleScreens = new TitleScreen *[args + 1]();
	for (int j = 1; j <= args; ++j) {
		if (!lua_istable(l, j)) {
			LuaError(l, "incorrect argument");
		}
		TitleScreen *screen = new TitleScreen;
		TitleScreens[j - 1] = screen;
		lua_pushnil(l);
		while (lua_next(l, j)) {
			const char *key = ScriptToString(l, -2);
			if (!strcmp(key, "Image")) {
				screen->File = ScriptToString(l, -1);
			} else if (!strcmp(key, "Music")) {
				screen->Music = ScriptToString(l, -1);
			} else if (!strcmp(key, "Timeout")) {
				screen->Timeout = ScriptToNumber(l, -1);
			} else if (!strcmp(key, "Iterations")) {
				screen->Iterations = ScriptToNumber(l, -1);
			} else if (!strcmp(key, "Labels")) {
				ParseTitleScreenLabels(l, *screen);
			} else {
				char message[256];
				snprintf(message, sizeof(message), "Unsupported key: %s", key);
				LuaError(l, message);
			}
			lua_pop(l, 1);
		}
	}
	return 0;
}

