// The user interface: its object, the images and cursors it names, its
// settings, and the per-game set-up and clean-up.
#include "ui/interface.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "kestrovan/iolib.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/script.h"
#include "ui/button_action.h"
#include "ui/game_keys.h"
#include "ui/panel_contents.h"
#include "ui/status_displays.h"
#include "ui/ui_script_functions.h"
#include "map/map.h"
#include "unit/unit.h"
#include "video/cursor.h"
#include "video/graphic.h"
#include "video/video.h"

CUserInterface UI;
CPreference Preference;
uint64_t ShowOrdersCount = 0;
int ButtonAreaUnderCursor = -1;
int ButtonUnderCursor = -1;
bool LeaveStops = false;
bool MenuButtonClicked = false;
bool DiplomacyButtonClicked = false;
int CursorOn = -1;
CUnit *UnitUnderCursor = nullptr;
std::string DamageMissileName;

// The user interface's script functions in their registration order.
const luaL_Reg UserInterfaceFunctions[] = {
	{"AddMessage", VsfAddMessage},
	{"SetMouseScrollSpeedDefault", VsfSetMouseScrollSpeedDefault},
	{"SetMouseScrollSpeedControl", VsfSetMouseScrollSpeedControl},
	{"SetClickMissile", VsfSetClickMissile},
	{"SetDamageMissile", VsfSetDamageMissile},
	{"SetVideoResolution", VsfSetVideoResolution},
	{"GetVideoResolution", VsfGetVideoResolution},
	{"SetVideoFullScreen", VsfSetVideoFullScreen},
	{"GetVideoFullScreen", VsfGetVideoFullScreen},
	{"SetTitleScreens", VsfSetTitleScreens},
	{"DefineCursor", VsfDefineCursor},
	{"SetGameCursor", VsfSetGameCursor},
	{"DefinePanelContents", VsfDefinePanelContents},
	{"DefineViewports", VsfDefineViewports},
	{"RightButtonAttacks", VsfRightButtonAttacks},
	{"RightButtonMoves", VsfRightButtonMoves},
	{"DefineButton", VsfDefineButton},
	{"DefineButtonStyle", VsfDefineButtonStyle},
	// PresentMap and DefineMapSetup come here; the map files' module
	// registers them.
	{"SetSelectionStyle", VsfSetSelectionStyle},
	{"SetGroupKeys", VsfSetGroupKeys},
};

void UserInterfaceScriptRegister()
{
	InstallInterfaceServices();
	for (const luaL_Reg &f : UserInterfaceFunctions) {
		lua_register(Lua, f.name, f.func);
	}
}

// The cursors of the game screen, for the loops over them.
static CursorConfig CUserInterface::*const CursorConfigs[] = {
	&CUserInterface::Point,   &CUserInterface::Glass,     &CUserInterface::Cross,
	&CUserInterface::YellowHair, &CUserInterface::GreenHair, &CUserInterface::RedHair,
	&CUserInterface::Scroll,  &CUserInterface::ArrowE,    &CUserInterface::ArrowNE,
	&CUserInterface::ArrowN,  &CUserInterface::ArrowNW,   &CUserInterface::ArrowW,
	&CUserInterface::ArrowSW, &CUserInterface::ArrowS,    &CUserInterface::ArrowSE,
};

namespace {

// The images the interface holds a reference to: those its members named
// when Load ran. CleanUserInterface gives each back once.
std::set<CGraphic *> HeldImages;

void LoadImage(CGraphic *g)
{
	if (!g || !CGraphic::IsLive(g)) {
		return;
	}
	if (HeldImages.insert(g).second) {
		++g->RefCount;
	}
	g->Load();
}

} // namespace

void CUserInterface::Load()
{
	for (const CFiller &filler : Fillers) {
		LoadImage(filler.G);
	}
	for (const CResourceInfo &info : Resources) {
		LoadImage(info.G);
	}
	LoadImage(InfoPanel.G);
	LoadImage(ButtonPanel.G);
	LoadImage(PieMenu.G);
	// The race's cursors are the loaded ones; a name no cursor has leaves
	// that cursor none.
	for (CursorConfig CUserInterface::*config : CursorConfigs) {
		(this->*config).Cursor = CursorByIdent((this->*config).Name);
	}
}

void InitUserInterface()
{
	// Before the map area is fitted to the map: big-map mode gives the
	// script's area back.
	ResetGameKeys();
	UI.Offset640X = (Video.Width - 640) / 2;
	UI.Offset480Y = (Video.Height - 480) / 2;
	// The views never show more than the map: the area ends where the
	// map's last pixel would lie from its top-left corner.
	if (Map.Info.MapWidth) {
		UI.MapArea.EndX = std::min(UI.MapArea.EndX, UI.MapArea.X + Map.Info.MapWidth * TilePixelWidth - 1);
		UI.MapArea.EndY = std::min(UI.MapArea.EndY, UI.MapArea.Y + Map.Info.MapHeight * TilePixelHeight - 1);
	}
	// A loaded game keeps the views' positions and followed units that its
	// DefineViewports restored; a new game starts without any, so that no
	// view follows a unit of an earlier game.
	if (!SaveGameLoading) {
		for (CViewport &vp : UI.Viewports) {
			vp.Unit = nullptr;
		}
		UI.NumViewports = 0;
	}
	UI.SelectedViewport = &UI.Viewports[0];
	SetViewportMode(0);
	if (ScreenSurface) {
		const CColor &c = UI.CompletedBarColorRGB;
		UI.CompletedBarColor = SDL_MapRGB(ScreenSurface->format, c.R, c.G, c.B);
	}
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

void SetStatusLine(const std::string &text)
{
	UI.StatusLine.Set(text);
}

bool GetMouseScroll()
{
	return UI.MouseScroll;
}

void SetMouseScroll(bool enabled)
{
	UI.MouseScroll = enabled;
}

bool GetKeyScroll()
{
	return UI.KeyScroll;
}

void SetKeyScroll(bool enabled)
{
	UI.KeyScroll = enabled;
}

bool GetGrabMouse()
{
	return IsMouseGrabbed();
}

void SetGrabMouse(bool grab)
{
	ChangeMouseGrab(grab ? 1 : -1);
}

bool GetLeaveStops()
{
	return LeaveStops;
}

void SetLeaveStops(bool stops)
{
	LeaveStops = stops;
}

void CleanUserInterface()
{
	ResetGameKeys();
	for (CGraphic *g : HeldImages) {
		CGraphic::Free(g);
	}
	HeldImages.clear();
	UI.Fillers.clear();
	for (CResourceInfo &info : UI.Resources) {
		info.G = nullptr;
	}
	UI.InfoPanel.G = nullptr;
	UI.ButtonPanel.G = nullptr;
	UI.PieMenu.G = nullptr;
	DeleteInfoPanelContents();
	// A script may have given one button to several slots: each goes once.
	std::set<CUIButton *> buttons;
	for (CUIButton **button : {&UI.SingleSelectedButton, &UI.SingleTrainingButton,
	                           &UI.UpgradingButton, &UI.ResearchingButton}) {
		buttons.insert(*button);
		*button = nullptr;
	}
	for (CUIButton *button : buttons) {
		delete button;
	}
	UI.SelectedButtons.clear();
	UI.TrainingButtons.clear();
	UI.TransportingButtons.clear();
	UI.SingleTrainingText.clear();
	UI.TrainingText.clear();
	CleanTitleScreens();
	// The cursors themselves are the cursor module's.
	for (CursorConfig CUserInterface::*config : CursorConfigs) {
		(UI.*config).Cursor = nullptr;
	}
}

// No command buttons exist yet, so there is no panel to rebuild and no
// placement to leave.
void EndBuildingPlacement()
{
	CursorBuilding = nullptr;
	UI.StatusLine.Clear();
	ClearCosts();
	CurrentButtonLevel = 0;
	UpdateButtonPanel();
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
