// The user interface. Until the panels and the menus' widgets are built, the
// interface has no graphics to load or free.
#include "ui/interface.h"

#include "kestrovan/script.h"

TitleScreen **TitleScreens = nullptr;
CUserInterface UI;
int ButtonAreaUnderCursor = -1;

void UserInterfaceScriptRegister()
{
}

void CUserInterface::Load()
{
}

void InitUserInterface()
{
}

void CleanUserInterface()
{
}

void CleanMessages()
{
}

void InitButtons()
{
}

void CleanButtons()
{
}

void InitGuichan(int, int)
{
}

void FreeGuichan()
{
}
