// The user interface: its object, the viewports' layout and section of
// saved games, the cursors it names, and the per-game set-up.
#include "ui/interface.h"

#include <algorithm>
#include <cstring>

#include "kestrovan/iolib.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/script.h"
#include "ui/button_action.h"
#include "map/map.h"
#include "unit/unit.h"
#include "video/cursor.h"
#include "video/video.h"

CUserInterface UI;
CPreference Preference;
unsigned long ShowOrdersCount = 0;
int ButtonAreaUnderCursor = -1;
int CursorOn = -1;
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

// DefineViewports("mode", n, "viewport", {map x, map y, unit slot}, ...):
// the k-th "viewport" places viewport k and, unless the slot is -1, makes it
// follow that unit (one the saved game has loaded already); the number of
// them is the number of viewports.
static int VsfDefineViewports(lua_State *l)
{
	const int args = lua_gettop(l);
	int count = 0;
	for (int j = 1; j <= args; ++j) {
		const char *tag = ScriptToString(l, j);
		if (++j > args) {
			LuaError(l, "incorrect argument");
		}
		if (!strcmp(tag, "mode")) {
			UI.ViewportMode = ScriptToNumber(l, j);
		} else if (!strcmp(tag, "viewport")) {
			if (!lua_istable(l, j) || lua_objlen(l, j) != 3 || count >= CUserInterface::MaxViewports) {
				LuaError(l, "incorrect argument");
			}
			int v[3];
			for (int i = 0; i < 3; ++i) {
				lua_rawgeti(l, j, i + 1);
				v[i] = ScriptToNumber(l, -1);
				lua_pop(l, 1);
			}
			// A view may look past the map's edges, but not beyond its size.
			if (v[0] < -MaxMapWidth || v[0] > MaxMapWidth || v[1] < -MaxMapHeight ||
			    v[1] > MaxMapHeight || v[2] < -1 || v[2] >= int(UnitSlotFree) ||
			    (v[2] >= 0 && (!UnitSlots[v[2]] || !UnitSlots[v[2]]->Type))) {
				LuaError(l, "incorrect argument");
			}
			CViewport &vp = UI.Viewports[count++];
			vp.MapX = v[0];
			vp.MapY = v[1];
			if (v[2] != -1) {
				vp.Unit = UnitSlots[v[2]];
			}
		} else {
			lua_pushfstring(l, "Unsupported tag: %s", tag);
			LuaError(l, lua_tostring(l, -1));
		}
	}
	UI.NumViewports = count;
	return 0;
}

void UserInterfaceScriptRegister()
{
	InstallInterfaceServices();
	TitleScreenScriptRegister(Lua);
	InterfaceCursorScriptRegister(Lua);
	lua_register(Lua, "SetDamageMissile", VsfSetDamageMissile);
	lua_register(Lua, "DefineViewports", VsfDefineViewports);
	ButtonScriptRegister(Lua);
}

void SaveViewports(CFileStream &file)
{
	file.Printf("\n--- -----------------------------------------\n");
	file.Printf("--- MODULE: viewports (the views' layout and positions)\n\n");
	file.Printf("DefineViewports(\"mode\", %d", UI.ViewportMode);
	for (int i = 0; i < UI.NumViewports; ++i) {
		const CViewport &vp = UI.Viewports[i];
		file.Printf(",\n  \"viewport\", {%d, %d, %d}", vp.MapX, vp.MapY,
		            vp.Unit ? vp.Unit->Slot : -1);
	}
	file.Printf(")\n\n");
}

// The cursors of the game screen, for the loops over them.
static CursorConfig CUserInterface::*const CursorConfigs[] = {
	&CUserInterface::Point,   &CUserInterface::Glass,     &CUserInterface::Cross,
	&CUserInterface::YellowHair, &CUserInterface::GreenHair, &CUserInterface::RedHair,
	&CUserInterface::Scroll,  &CUserInterface::ArrowE,    &CUserInterface::ArrowNE,
	&CUserInterface::ArrowN,  &CUserInterface::ArrowNW,   &CUserInterface::ArrowW,
	&CUserInterface::ArrowSW, &CUserInterface::ArrowS,    &CUserInterface::ArrowSE,
};

void CUserInterface::Load()
{
	// A name no cursor has leaves that cursor none.
	for (CursorConfig CUserInterface::*config : CursorConfigs) {
		(this->*config).Cursor = CursorByIdent((this->*config).Name);
	}
}

void InitUserInterface()
{
	// One view over the whole screen, no larger than the map. A loaded game
	// keeps the first view's position and followed unit, which its
	// DefineViewports restored; a new game's view is centred afterwards.
	const bool loaded = SaveGameLoading != 0;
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
	UI.ViewportMode = 0;
	if (loaded) {
		vp.SetPosition(vp.MapX, vp.MapY, 0, 0);
	} else {
		vp.Unit = nullptr;
		vp.SetPosition(0, 0, 0, 0);
	}
	UI.SelectedViewport = &vp;
	UI.MouseViewport = nullptr;
	UI.ViewportCursorColor = ColorWhite;
	UI.Minimap.ViewportColor = ColorWhite;
}

void CenterSelectedViewport(int x, int y)
{
	if (UI.SelectedViewport) {
		UI.SelectedViewport->Center(0, 0, x, y);
	}
}

void DefaultTextColorNames(std::string *normal, std::string *reverse)
{
	*normal = UI.NormalFontColor;
	*reverse = UI.ReverseFontColor;
}

// For now there is no status line to show the text on.
void SetStatusLine(const std::string &)
{
}

void CleanUserInterface()
{
	CleanTitleScreens();
	// The cursors themselves are the cursor module's.
	for (CursorConfig CUserInterface::*config : CursorConfigs) {
		(UI.*config).Cursor = nullptr;
	}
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
