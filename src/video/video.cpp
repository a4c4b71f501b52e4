// Opening the screen, the video object's operations and the handheld's
// display chores.
#include "video/video.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "video/events.h"

CVideo Video;
SDL_Surface *ScreenSurface = nullptr;
bool VideoForceFullScreen = false;
const volatile uint16_t *GP2XRegisters = nullptr;

Uint32 ColorBlack;
Uint32 ColorDarkGreen;
Uint32 ColorBlue;
Uint32 ColorOrange;
Uint32 ColorWhite;
Uint32 ColorGray;
Uint32 ColorRed;
Uint32 ColorGreen;
Uint32 ColorYellow;

namespace {

struct NamedColor {
	Uint32 *Pixel;
	Uint8 R, G, B;
};
const NamedColor NamedColors[] = {
	{&ColorBlack, 0, 0, 0},
	{&ColorDarkGreen, 48, 100, 4},
	{&ColorBlue, 0, 0, 252},
	{&ColorOrange, 248, 140, 20},
	{&ColorWhite, 252, 248, 240},
	{&ColorGray, 128, 128, 128},
	{&ColorRed, 252, 0, 0},
	{&ColorGreen, 0, 252, 0},
	{&ColorYellow, 252, 252, 0},
};

const Uint32 ScreenModeFlags = SDL_HWSURFACE | SDL_ASYNCBLIT | SDL_HWPALETTE | SDL_DOUBLEBUF;

// The at-exit handler: the video library goes down after the kernel module.
void QuitSdl()
{
	SDL_Quit();
}

} // namespace

void MapNamedColors()
{
	if (!ScreenSurface) {
		return;
	}
	for (const NamedColor &c : NamedColors) {
		*c.Pixel = SDL_MapRGB(ScreenSurface->format, c.R, c.G, c.B);
	}
}

void MapGP2XRegisters()
{
	GP2XRegisters = PlatformMapRegisters();
}

int InitMmuHack()
{
	const int result = PlatformLoadKernelModule();
	if (result < 0) {
		return 0; // no such module on this machine
	}
	fputs(result ? "MMUhack Successfully Initialised\n" : "MMUhack NOT Successfully Initialised\n",
	      stderr);
	fflush(stderr);
	return result;
}

void UnloadMmuHack()
{
	PlatformUnloadKernelModule();
}

void InitVideoSdl()
{
	MapGP2XRegisters();
	if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
		// Audio is started on its own by the sound server, so that a machine
		// without a sound device still gets its screen and runs silent.
		if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) < 0) {
			fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
			fflush(stderr);
			exit(1);
		}
		PlatformAllowUpperMemory();
		atexit(QuitSdl);
		SDL_WM_SetCaption("Kestrovan", "Kestrovan");
	}
	if (Video.Width == 0 || Video.Height == 0) {
		Video.Width = 320;
		Video.Height = 240;
	}
	SDL_SetVideoMode(Video.Width, Video.Height, 16, ScreenModeFlags);
	ScreenSurface = SDL_GetVideoSurface();
	if (ScreenSurface && ScreenSurface->format->BitsPerPixel != 16 &&
	    ScreenSurface->format->BitsPerPixel != 32) {
		ScreenSurface = SDL_SetVideoMode(Video.Width, Video.Height, 16, ScreenModeFlags);
	}
	if (!ScreenSurface) {
		fprintf(stderr, "Couldn't set %dx%dx%d video mode: %s\n", Video.Width, Video.Height,
		        Video.Depth, SDL_GetError());
		fflush(stderr);
		exit(1);
	}
	Video.FullScreen = (ScreenSurface->flags & SDL_FULLSCREEN) != 0;
	Video.Depth = ScreenSurface->format->BitsPerPixel;

	// The engine draws its own pointer; key events carry their character.
	SDL_ShowCursor(SDL_DISABLE);
	SDL_EnableUNICODE(1);
	// The input filters make the key repeats; SDL's stay off.
	SDL_EnableKeyRepeat(0, 0);
	if (KeyNames.empty()) {
		FillKeyNames();
	}
	MapNamedColors();
	UI.MouseWarpX = -1;
	UI.MouseWarpY = -1;
	fflush(stdout);
	fflush(stderr);

	InitMmuHack();
	// One unload at exit is enough however often the screen is set up.
	static bool unloadRegistered = false;
	if (!unloadRegistered) {
		unloadRegistered = true;
		atexit(UnloadMmuHack);
	}
}

void InitVideo()
{
	InitVideoSdl();
	InitLineDraw();
}

void CVideo::ClearScreen()
{
	FillRectangle(ColorBlack, 0, 0, Width, Height);
}

void CVideo::LockScreen()
{
	if (ScreenSurface && SDL_MUSTLOCK(ScreenSurface)) {
		SDL_LockSurface(ScreenSurface);
	}
}

void CVideo::UnlockScreen()
{
	if (ScreenSurface && SDL_MUSTLOCK(ScreenSurface)) {
		SDL_UnlockSurface(ScreenSurface);
	}
}

bool IsVideoModeSupported(int w, int h)
{
	if (!ScreenSurface || w <= 0 || h <= 0) {
		return false;
	}
	return SDL_VideoModeOK(w, h, ScreenSurface->format->BitsPerPixel, ScreenSurface->flags) != 0;
}

bool CVideo::ResizeScreen(int w, int h)
{
	if (w > MaxScreenSide || h > MaxScreenSide || !IsVideoModeSupported(w, h)) {
		return false;
	}
	const int bpp = ScreenSurface->format->BitsPerPixel;
	const Uint32 flags = ScreenSurface->flags;
	SDL_Surface *surface = SDL_SetVideoMode(w, h, bpp, flags);
	if (!surface) {
		// The library has given the old surface up: the old mode is made
		// again, so that the screen stays as it was.
		ScreenSurface = SDL_SetVideoMode(Width, Height, bpp, flags);
		if (!ScreenSurface) {
			fprintf(stderr, "Couldn't set %dx%dx%d video mode: %s\n", Width, Height, bpp,
			        SDL_GetError());
			exit(1);
		}
		SetClipping(0, 0, Width - 1, Height - 1);
		return false;
	}
	ScreenSurface = surface;
	Width = w;
	Height = h;
	SetClipping(0, 0, w - 1, h - 1);
	return true;
}

void CVideo::ToggleFullScreen()
{
	if (!ScreenSurface) {
		return;
	}
	SDL_WM_ToggleFullScreen(ScreenSurface);
	FullScreen = (ScreenSurface->flags & SDL_FULLSCREEN) != 0;
}

void ToggleFullScreen()
{
	Video.ToggleFullScreen();
}

bool IsMouseGrabbed()
{
	return SDL_WM_GrabInput(SDL_GRAB_QUERY) == SDL_GRAB_ON;
}

void ChangeMouseGrab(int mode)
{
	const bool grabbed = IsMouseGrabbed();
	if (mode > 0 && !grabbed) {
		SDL_WM_GrabInput(SDL_GRAB_ON);
	} else if (mode < 0 && grabbed) {
		SDL_WM_GrabInput(SDL_GRAB_OFF);
	} else if (mode == 0) {
		SDL_WM_GrabInput(grabbed ? SDL_GRAB_OFF : SDL_GRAB_ON);
	}
}

int PlayMovie(const char *file)
{
	if (file && (strstr(file, ".ogg") || strstr(file, ".avi"))) {
		return 0;
	}
	return -1;
}
