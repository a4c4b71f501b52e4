// The user interface. Until the panels and the menus' widgets are built, the
// interface has no graphics to load or free.
#include "ui/interface.h"

#include "kestrovan/script.h"

CUserInterface UI;
int ButtonAreaUnderCursor = -1;
CUnit *UnitUnderCursor = nullptr;

void UserInterfaceScriptRegister()
{
	TitleScreenScriptRegister(Lua);
}

void CUserInterface::Load()
{
}

void InitUserInterface()
{
}

void CleanUserInterface()
{
	CleanTitleScreens();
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

// No command buttons exist yet, so there is no panel to rebuild and no
// placement to leave.
void UpdateButtonPanel()
{
}

void CancelBuildingMode()
{
}

void EndBuildingPlacement()
{
}

