// The user interface. Until the panels and the menus' widgets are built, the
// interface has no graphics to load or free.
#include "ui/interface.h"

#include <algorithm>

#include "kestrovan/script.h"
#include "map/map.h"
#include "video/video.h"

CUserInterface UI;
int ButtonAreaUnderCursor = -1;
CUnit *UnitUnderCursor = nullptr;
std::string DamageMissileName;

// SetDamageMissile([name]): the missile type of damage numbers; none
// without an argument.
static int VsfSetDamageMissile(lua_State *l)
{
	const int args = lua_gettop(l);
	if (args > 1) {
		LuaError(l, "incorrect argument");
	}
	DamageMissileName = args ? ScriptToString(l, 1) : "";
	return 0;
}

void UserInterfaceScriptRegister()
{
	TitleScreenScriptRegister(Lua);
	lua_register(Lua, "SetDamageMissile", VsfSetDamageMissile);
}

void CUserInterface::Load()
{
}

void InitUserInterface()
{
	// One view over the whole screen, no larger than the map.
	UI.MapArea.X = 0;
	UI.MapArea.Y = 0;
	UI.MapArea.EndX = std::min(Video.Width, Map.Info.MapWidth * TilePixelWidth) - 1;
	UI.MapArea.EndY = std::min(Video.Height, Map.Info.MapHeight * TilePixelHeight) - 1;
	UI.NumViewports = 1;
	CViewport &vp = UI.Viewports[0];
	vp.X = UI.MapArea.X;
	vp.Y = UI.MapArea.Y;
	vp.EndX = UI.MapArea.EndX;
	vp.EndY = UI.MapArea.EndY;
	vp.Unit = nullptr;
	vp.SetPosition(0, 0, 0, 0);
	UI.SelectedViewport = &vp;
	UI.MouseViewport = nullptr;
}

void CenterSelectedViewport(int x, int y)
{
	if (UI.SelectedViewport) {
		UI.SelectedViewport->Center(0, 0, x, y);
	}
}

// For now the interface names no colour sets.
void DefaultTextColorNames(std::string *normal, std::string *reverse)
{
	normal->clear();
	reverse->clear();
}

// For now there is no status line to show the text on.
void SetStatusLine(const std::string &)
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

void SelectedViewportCenter(int *x, int *y)
{
	if (const CViewport *vp = UI.SelectedViewport) {
		*x = vp->MapX + vp->ViewWidth / 2;
		*y = vp->MapY + vp->ViewHeight / 2;
	} else {
		*x = Map.Info.MapWidth / 2;
		*y = Map.Info.MapHeight / 2;
	}
}
