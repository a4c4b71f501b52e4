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
#include "sound/music.h"
#include "sound/sound_server.h"
#include "ui/guichan.h"
#include "ui/interface.h"
#include "network/netgame.h"
#include "video/cursor.h"
#include "video/events.h"
#include "video/font.h"
#include "video/graphic.h"
#include "video/video.h"

/*----------------------------------------------------------------------------
--  Title screens
----------------------------------------------------------------------------*/

// Cleared by a key or a button: the title screen ends after its frame.
static bool TitleScreenShowing;

static void EndTitleScreen(unsigned)
{
	TitleScreenShowing = false;
}

static void EndTitleScreenKey(unsigned, unsigned)
{
	TitleScreenShowing = false;
}

static const EventCallbacks TitleScreenCallbacks = {
	EndTitleScreen,                 // button pressed
	[](unsigned) {},                // button released
	[](int, int) {},                // mouse moved
	[] {},                          // mouse exit
	EndTitleScreenKey,              // key pressed
	[](unsigned, unsigned) {},      // key released
	[](unsigned, unsigned) {},      // key repeated
	NetworkReceive,                 // network event
};

// The screen's labels, laid out on a 640-pixel-wide reference screen; only
// when the first label's font is there to draw them.
static void DrawTitleScreenLabels(const TitleScreen &screen)
{
	if (!screen.Labels || !screen.Labels[0]) {
		return;
	}
	for (TitleScreenLabel **label = screen.Labels; *label; ++label) {
		if (!(*label)->Font) {
			(*label)->Font = CFont::Get((*label)->FontName);
		}
	}
	const CFont *first = screen.Labels[0]->Font;
	if (!first || !first->IsLoaded()) {
		return;
	}
	for (TitleScreenLabel **label = screen.Labels; *label; ++label) {
		const TitleScreenLabel &l = **label;
		int x = l.Xofs * Video.Width / 640;
		const int y = l.Yofs * Video.Width / 640;
		if ((l.Flags & TitleFlagCenter) && l.Font) {
			x -= l.Font->Width(l.Text) / 2;
		}
		DrawText(x, y, l.Font, l.Text);
	}
}

// Shows one screen's image and its labels for Timeout seconds of frames, or
// until a key or a button when Timeout is 0.
static void ShowTitleScreen(const TitleScreen &screen)
{
	const EventCallbacks *previous = GetCallbacks();
	SetCallbacks(&TitleScreenCallbacks);
	TitleScreenShowing = true;
	CGraphic *image = CGraphic::New(screen.File);
	image->Load();
	image->Resize(Video.Width, Video.Height);
	// 30 frames a second; -1: no last frame.
	const long long lastFrame = screen.Timeout > 0 ? static_cast<long long>(screen.Timeout) * 30 - 1 : -1;
	for (long long frame = 0;; ++frame) {
		image->DrawSub(0, 0, image->Width, image->Height, 0, 0);
		DrawTitleScreenLabels(screen);
		InvalidateScreen();
		FlushScreen();
		PollEventsOneFrame();
		if (frame == lastFrame || !TitleScreenShowing) {
			break;
		}
	}
	SetCallbacks(previous);
	CGraphic::Free(image);
}

void ShowTitleScreens()
{
	if (!TitleScreens) {
		return;
	}
	SetVideoSync();
	for (TitleScreen **screen = TitleScreens; *screen; ++screen) {
		const std::string &music = (*screen)->Music;
		if (music == "none") {
			StopMusic();
		} else if (!music.empty() && PlayMusic(music) == -1) {
			StopMusic();
		}
		// A movie counts as shown at once; this engine plays none.
		if (PlayMovie((*screen)->File.c_str()) != 0) {
			ShowTitleScreen(**screen);
		}
		Video.ClearScreen();
	}
	InvalidateScreen();
}

/*----------------------------------------------------------------------------
--  Start-up
----------------------------------------------------------------------------*/

void FontsAndInterfaceInit()
{
	SetDefaultTextColors("yellow", "white");
	LoadFonts();
	InitCursors();
	LoadCursors(PlayerRaces.Race[0].Name);
	InitGameSettings();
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
	SetDefaultTextColors("yellow", "white");
	LoadFonts();

	SetClipping(0, 0, Video.Width - 1, Video.Height - 1);
	Video.ClearScreen();
	ShowTitleScreens();

	// No game yet: no players until a game creates them.
	ThisPlayer = nullptr;
	NumPlayers = 0;

	FontsAndInterfaceInit();

	InitGuichan();
	MenusActive = 1;
	Video.ClearScreen();
	InvalidateScreen();
	ButtonAreaUnderCursor = -1;
	CursorState = CursorStatePoint;
	GameCursor = UI.Point.Cursor;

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
