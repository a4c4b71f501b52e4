// The widget toolkit's objects: the menus' widgets draw through its graphics
// into the screen surface and get the events through its input.
#include <guichan.hpp>
#include <guichan/sdl/sdlgraphics.hpp>
#include <guichan/sdl/sdlinput.hpp>

#include "ui/interface.h"
#include "video/video.h"

gcn::Gui *Gui = nullptr;
gcn::SDLGraphics *GuichanGraphics = nullptr;
gcn::SDLInput *GuichanInput = nullptr;

void InitGuichan(int, int)
{
	// The screen surface already has the size the toolkit is asked for.
	GuichanGraphics = new gcn::SDLGraphics();
	GuichanGraphics->setTarget(ScreenSurface);
	GuichanInput = new gcn::SDLInput();
	Gui = new gcn::Gui();
	Gui->setGraphics(GuichanGraphics);
	Gui->setInput(GuichanInput);
}

void FreeGuichan()
{
	// The gui first: it refers to the other two.
	delete Gui;
	Gui = nullptr;
	delete GuichanInput;
	GuichanInput = nullptr;
	delete GuichanGraphics;
	GuichanGraphics = nullptr;
}
