// Process-wide settings and the ends of the program.
#include "kestrovan/kestrovan.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kestrovan/translate.h"
#include "network/network.h"
#include "sound/music.h"
#include "sound/sound_server.h"
#include "video/font.h"
#include "video/video.h"

std::string KestrovanLibPath = "data";
std::string CompileOptions = "ZLIB ";
const char *StartScriptName = "scripts/kestrovan.lua";
const char *EditorStartScript = "scripts/editor.lua";
char LocalPlayerName[16];
int MenusActive = 0;
std::string GameName;
const char *CommandLineMapName = nullptr;
std::string ServerHostPreset;

void SetLocalPlayerNameText(const char *name)
{
	memset(LocalPlayerName, 0, sizeof(LocalPlayerName));
	strncpy(LocalPlayerName, name, sizeof(LocalPlayerName) - 1);
}

void Exit(int code)
{
	StopMusic();
	ShutdownSoundServer();
	NetworkQuit();
	ExitNetwork1();
	// A translation is text, never a format: it must not decide what is read
	// off the stack.
	fputs(Translate("Thanks for playing Kestrovan.\n"), stdout);
	fflush(stdout);
	exit(code);
}

void FatalExit(int code)
{
	fflush(stderr);
	fflush(stdout);
	exit(code);
}

void ShowLoadingText(const char *format, ...)
{
	// The progress line needs the screen and the game font; before they are
	// up nothing is shown.
	if (Video.Depth == 0 || !ScreenSurface || !GameFont || !GameFont->IsLoaded()) {
		return;
	}
	char text[4095];
	va_list args;
	va_start(args, format);
	vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	for (char *c = text; *c; ++c) {
		if (*c >= 0x01 && *c <= 0x1F) {
			*c = ' ';
		}
	}
	// The bottom strip of the screen, shown at once.
	FillRectangle(ColorBlack, 0, Video.Height - 8, Video.Width, 8);
	DrawTextCentered(Video.Width / 2, Video.Height - 6, GameFont, text);
	InvalidateArea(0, Video.Height - 8, Video.Width, 8);
	FlushScreen();
}
