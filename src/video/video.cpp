// The screen. The least that start-up needs until the display is built: the
// video object, the command line's window choice and the start hook.
#include "video/video.h"

CVideo Video;
SDL_Surface *ScreenSurface = nullptr;
bool VideoForceFullScreen = false;
int ClipLeft;
int ClipTop;
int ClipRight;
int ClipBottom;

void InitVideo()
{
	if (Video.Width == 0 || Video.Height == 0) {
		Video.Width = 320;
		Video.Height = 240;
	}
}

void CVideo::ClearScreen()
{
}

void SetClipping(int left, int top, int right, int bottom)
{
	ClipLeft = left;
	ClipTop = top;
	ClipRight = right;
	ClipBottom = bottom;
}

void InvalidateScreen()
{
}

void FlushScreen()
{
}
