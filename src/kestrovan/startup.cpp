// From the start script to the end of the menus: video, sound, the
// interface, the menu script, and the hand-over at exit.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "game/game.h"
#include "kestrovan/iolib.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "platform/platform_menu.h"
#include "sound/sound.h"
#include "sound/sound_server.h"
#include "ui/interface.h"
#include "video/cursor.h"
#include "video/video.h"

void FontsAndInterfaceInit()
{
	InitUserInterface();
	UI.Load();
}

void InitAndRunMenus()
{
	PrintVersionBanner();
	printf("\nThis program is free software: you may use, study, share and change it.\n"
	       "It comes with NO WARRANTY, to the extent permitted by law.\n");

	InitVideo();
	// Without an audio device the program runs silent.
	if (InitSoundServer() == 0) {
		InitMusicHook();
	}
	// Only the initial facing of new units draws from this generator.
	srand(static_cast<unsigned>(time(nullptr)));

	SetClipping(0, 0, Video.Width - 1, Video.Height - 1);
	Video.ClearScreen();

	// No game yet: no players until a game creates them.
	NumPlayers = 0;

	FontsAndInterfaceInit();

	InitGuichan(Video.Width, Video.Height);
	MenusActive = 1;
	Video.ClearScreen();
	InvalidateScreen();
	ButtonAreaUnderCursor = -1;
	CursorState = CursorStatePoint;
	GameCursor = UI.PointCursor;

	// All menus, games, replays and the editor run inside the menu script.
	char menu[1024];
	FindDataFile("scripts/guichan.lua", menu, sizeof(menu));
	if (ScriptRunFile(menu) == 0) {
		CleanGame();
	}
	FreeGuichan();
}

void ReplaceWithMenuProgram()
{
	fflush(stdout);
	fflush(stderr);
	PlatformRunMenuProgram();
}
