// Included first by the generated bindings only: the engine's declarations
// the package names, the numbers behind the bound constants, and the
// wrappers that replace generated ones where those would read through a
// null object, take a value of the wrong type or convert a number wrongly.
// A replaced wrapper is switched off with its TOLUA_DISABLE_ macro and
// defined here under the same name.
#pragma once

#include <tolua++.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "bindings/binding_checks.h"
#include "bindings/bound_types.h"
#include "editor/editor.h"
#include "game/game.h"
#include "game/savegame.h"
#include "game/trigger.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/limits.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/translate.h"
#include "map/map.h"
#include "network/commands.h"
#include "network/network.h"
#include "network/setup_messages.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "sound/sound_server.h"
#include "ui/button_style.h"
#include "ui/icons.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "ui/lua_action_listener.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "unit/upgrade.h"
#include "video/font.h"
#include "video/graphic.h"
#include "video/video.h"

// The package names the interface's sequences as tolua++ does.
using std::string;
using std::vector;

// Embedded chunks report their failures.
#define tolua_dobuffer BoundRunChunk

// The bound constants, by their script names.
enum : int {
	BoundMaxCosts = MaxCosts,
	BoundFoodCost = 7,
	BoundScoreCost = 8,
	BoundMaxResourceInfo = 9,
	BoundPlayerMax = PlayerMax,
	BoundUnitMax = UnitMax,
	// Bits of the set of pressed mouse buttons.
	BoundNoButton = 0,
	BoundLeftButton = 2,
	BoundMiddleButton = 4,
	BoundRightButton = 8,
	BoundUpButton = 16,
	BoundDownButton = 32,
	// Text alignment and slider orientation.
	BoundLeft = 0,
	BoundCenter = 1,
	BoundRight = 2,
	BoundTop = 3,
	BoundBottom = 4,
	BoundHorizontal = 0,
	BoundVertical = 1,
	BoundMaxFontColors = MaxFontColors,
	BoundPlayerNeutral = PlayerNeutral,
	BoundPlayerNobody = PlayerNobody,
	BoundPlayerComputer = PlayerComputer,
	BoundPlayerPerson = PlayerPerson,
	BoundPlayerRescuePassive = PlayerRescuePassive,
	BoundPlayerRescueActive = PlayerRescueActive,
	BoundEditorNotRunning = EditorNotRunning,
	BoundEditorStarted = EditorStarted,
	BoundEditorCommandLine = EditorCommandLine,
	BoundEditorEditing = EditorEditing,
	BoundGameNoResult = GameNoResult,
	BoundGameVictory = GameVictory,
	BoundGameDefeat = GameDefeat,
	BoundGameDraw = GameDraw,
	BoundGameQuitToMenu = GameQuitToMenu,
	BoundGameRestart = GameRestart,
};

// GameResult is an enumeration: read back as unsigned, like every bound
// enumeration.
#define TOLUA_DISABLE_tolua_get_GameResult
static int tolua_get_GameResult(lua_State *l)
{
	tolua_pushnumber(l, static_cast<lua_Number>(static_cast<unsigned>(GameResult)));
	return 1;
}

// Whole-object assignments copy from the object given; nil or another type
// is refused instead of being read as one.
#define TOLUA_DISABLE_tolua_set_GameSettings
static int tolua_set_GameSettings(lua_State *l)
{
	GameSettings = *BoundObjectValue<Settings>(l, 2, "Settings");
	return 0;
}

#define TOLUA_DISABLE_tolua_set_Map
static int tolua_set_Map(lua_State *l)
{
	CMap *map = BoundObjectValue<CMap>(l, 2, "CMap");
	if (map != &Map) {
		Map = *map;
	}
	return 0;
}

#define TOLUA_DISABLE_tolua_set_CMap_Info
static int tolua_set_CMap_Info(lua_State *l)
{
	CMap *self = BoundSelf<CMap>(l, "Info");
	self->Info = *BoundObjectValue<CMapInfo>(l, 2, "CMapInfo");
	return 0;
}

#define TOLUA_DISABLE_tolua_set_kestrovan_Settings_Presets
static int tolua_set_kestrovan_Settings_Presets(lua_State *l)
{
	Settings *self = BoundArraySelf<Settings>(l);
	const unsigned index = BoundArrayIndex(l, PlayerMax);
	self->Presets[index] = *BoundElementValue<SettingsPresets>(l, 3, "SettingsPresets");
	return 0;
}

#define TOLUA_DISABLE_tolua_set_kestrovan_Players
static int tolua_set_kestrovan_Players(lua_State *l)
{
	const unsigned index = BoundArrayIndex(l, PlayerMax);
	CPlayer *player = BoundElementValue<CPlayer>(l, 3, "CPlayer");
	if (player != &Players[index]) {
		// The record takes the values; what the target's slot owns or the
		// unit pool keeps for it (the computer player, the unit list and its
		// count) stays the target's.
		CPlayer &to = Players[index];
		CPlayerAi *const ai = to.Ai;
		const int total = to.TotalNumUnits;
		std::vector<CUnit *> units(to.Units, to.Units + UnitMax);
		to = *player;
		to.Ai = ai;
		to.TotalNumUnits = total;
		std::copy(units.begin(), units.end(), to.Units);
	}
	return 0;
}

// What the unit pool keeps consistent reads as it is and is never written
// by a script: a player's unit table and counts, a unit's place, type and
// owner. Changing them moves no unit and would leave the pool's lists, the
// map and the counts disagreeing.
static int BoundReadOnlyVariable(lua_State *l)
{
	tolua_error(l, "value of read-only variable cannot be changed.", nullptr);
	return 0;
}

#define TOLUA_DISABLE_tolua_set_kestrovan_CPlayer_Units
static int tolua_set_kestrovan_CPlayer_Units(lua_State *l)
{
	BoundArraySelf<CPlayer>(l);
	BoundArrayIndex(l, UnitMax);
	tolua_error(l, "value of const array cannot be changed", nullptr);
	return 0;
}

#define BOUND_READ_ONLY(setter)                                               \
	static int setter(lua_State *l) { return BoundReadOnlyVariable(l); }
#define TOLUA_DISABLE_tolua_set_CPlayer_TotalNumUnits
BOUND_READ_ONLY(tolua_set_CPlayer_TotalNumUnits)
#define TOLUA_DISABLE_tolua_set_CPlayer_NumBuildings
BOUND_READ_ONLY(tolua_set_CPlayer_NumBuildings)
#define TOLUA_DISABLE_tolua_set_CPlayer_Demand
BOUND_READ_ONLY(tolua_set_CPlayer_Demand)
#define TOLUA_DISABLE_tolua_set_CUnit_X
BOUND_READ_ONLY(tolua_set_CUnit_X)
#define TOLUA_DISABLE_tolua_set_CUnit_Y
BOUND_READ_ONLY(tolua_set_CUnit_Y)
#define TOLUA_DISABLE_tolua_set_CUnit_Type_ptr
BOUND_READ_ONLY(tolua_set_CUnit_Type_ptr)
#define TOLUA_DISABLE_tolua_set_CUnit_Player_ptr
BOUND_READ_ONLY(tolua_set_CUnit_Player_ptr)

// A player's number indexes every per-player table: numbers outside 0 ...
// PlayerMax - 1 are refused.
#define TOLUA_DISABLE_tolua_set_CPlayer_Index
static int tolua_set_CPlayer_Index(lua_State *l)
{
	CPlayer *self = BoundSelf<CPlayer>(l, "Index");
	tolua_Error err;
	if (!tolua_isnumber(l, 2, 0, &err)) {
		tolua_error(l, "#vinvalid type in variable assignment.", &err);
	}
	const int index = ScriptNumberTo<int>(tolua_tonumber(l, 2, 0));
	if (index < 0 || index >= PlayerMax) {
		tolua_error(l, "player number out of range.", nullptr);
	}
	self->Index = index;
	return 0;
}

// A screen side the display cannot have is a script error; a size the
// display refuses gives false, as the engine's own resize does.
#define TOLUA_DISABLE_tolua_kestrovan_CVideo_ResizeScreen00
static int tolua_kestrovan_CVideo_ResizeScreen00(lua_State *l)
{
	tolua_Error err;
	if (!tolua_isusertype(l, 1, "CVideo", 0, &err) || !tolua_isnumber(l, 2, 0, &err) ||
	    !tolua_isnumber(l, 3, 0, &err) || !tolua_isnoobj(l, 4, &err)) {
		tolua_error(l, "#ferror in function 'ResizeScreen'.", &err);
		return 0;
	}
	CVideo *self = static_cast<CVideo *>(tolua_tousertype(l, 1, 0));
	if (!self) {
		tolua_error(l, "invalid 'self' in function 'ResizeScreen'", nullptr);
	}
	const int w = ScriptNumberTo<int>(tolua_tonumber(l, 2, 0));
	const int h = ScriptNumberTo<int>(tolua_tonumber(l, 3, 0));
	if (w > MaxScreenSide || h > MaxScreenSide) {
		luaL_error(l, "ResizeScreen: no screen of %d x %d can be made (at most %d a side)", w, h,
		           MaxScreenSide);
	}
	tolua_pushboolean(l, self->ResizeScreen(w, h));
	return 1;
}

// ShowOrders is set as an unsigned number (a negative one stores 0, a
// fraction is cut off) and kept within the int it is read back as.
#define TOLUA_DISABLE_tolua_set_CPreference_ShowOrders
static int tolua_set_CPreference_ShowOrders(lua_State *l)
{
	CPreference *self = BoundSelf<CPreference>(l, "ShowOrders");
	tolua_Error err;
	if (!tolua_isnumber(l, 2, 0, &err)) {
		tolua_error(l, "#vinvalid type in variable assignment.", &err);
	}
	const unsigned seconds = ScriptNumberTo<unsigned>(tolua_tonumber(l, 2, 0));
	self->ShowOrders = static_cast<int>(std::min<unsigned>(seconds, INT_MAX));
	return 0;
}

// Assigning Preference copies the four fields from the object given.
#define TOLUA_DISABLE_tolua_set_Preference
static int tolua_set_Preference(lua_State *l)
{
	Preference = *BoundObjectValue<CPreference>(l, 2, "CPreference");
	return 0;
}

// Assigning Video copies the screen's four settings from the object given.
#define TOLUA_DISABLE_tolua_set_Video
static int tolua_set_Video(lua_State *l)
{
	const CVideo *video = BoundObjectValue<CVideo>(l, 2, "CVideo");
	Video.Width = video->Width;
	Video.Height = video->Height;
	Video.Depth = video->Depth;
	Video.FullScreen = video->FullScreen;
	return 0;
}

// Images scripts take with New and give back with Free. A script gives
// back only the references it took, and an image already gone is refused
// wherever a script names it, so that no script frees what a font, a unit
// type or a cursor holds.

// The image at idx, null for nil; one that is gone raises "invalid image
// in function 'function'".
static CGraphic *BoundImageArgument(lua_State *l, int idx, const char *function)
{
	CGraphic *image = static_cast<CGraphic *>(tolua_tousertype(l, idx, nullptr));
	if (image && !CGraphic::IsLive(image)) {
		char msg[96];
		snprintf(msg, sizeof(msg), "invalid image in function '%s'", function);
		tolua_error(l, msg, nullptr);
	}
	return image;
}

// The image a method is called on: null or gone raises "invalid 'self' in
// function 'function'".
static CGraphic *BoundImageSelf(lua_State *l, const char *function)
{
	CGraphic *self = static_cast<CGraphic *>(tolua_tousertype(l, 1, nullptr));
	if (!self || !CGraphic::IsLive(self)) {
		char msg[96];
		snprintf(msg, sizeof(msg), "invalid 'self' in function '%s'", function);
		tolua_error(l, msg, nullptr);
	}
	return self;
}

// New of either image class; the script holds the reference it gets.
// CGraphic's takes full-size frame sizes: each is halved, an odd one
// rounded up (5 gives 3).
template <class Image>
static int BoundNewImage(lua_State *l, const char *type, bool halve)
{
	tolua_Error err;
	if (!tolua_isusertable(l, 1, type, 0, &err) || !tolua_iscppstring(l, 2, 0, &err) ||
	    !tolua_isnumber(l, 3, 1, &err) || !tolua_isnumber(l, 4, 1, &err) || !tolua_isnoobj(l, 5, &err)) {
		tolua_error(l, "#ferror in function 'New'.", &err);
		return 0;
	}
	const std::string file = tolua_tocppstring(l, 2, 0);
	int w = ScriptNumberTo<int>(tolua_tonumber(l, 3, 0));
	int h = ScriptNumberTo<int>(tolua_tonumber(l, 4, 0));
	if (halve) {
		w = w / 2 + w % 2;
		h = h / 2 + h % 2;
	}
	Image *image = Image::New(file, w, h);
	++image->ScriptRefCount;
	tolua_pushusertype(l, image, type);
	return 1;
}

#define TOLUA_DISABLE_tolua_kestrovan_CGraphic_New00
static int tolua_kestrovan_CGraphic_New00(lua_State *l)
{
	return BoundNewImage<CGraphic>(l, "CGraphic", true);
}

#define TOLUA_DISABLE_tolua_kestrovan_CPlayerColorGraphic_New00
static int tolua_kestrovan_CPlayerColorGraphic_New00(lua_State *l)
{
	return BoundNewImage<CPlayerColorGraphic>(l, "CPlayerColorGraphic", false);
}

#define TOLUA_DISABLE_tolua_kestrovan_CGraphic_Free00
static int tolua_kestrovan_CGraphic_Free00(lua_State *l)
{
	tolua_Error err;
	if (!tolua_isusertable(l, 1, "CGraphic", 0, &err) || !tolua_isusertype(l, 2, "CGraphic", 0, &err) ||
	    !tolua_isnoobj(l, 3, &err)) {
		tolua_error(l, "#ferror in function 'Free'.", &err);
		return 0;
	}
	CGraphic *image = BoundImageArgument(l, 2, "Free");
	if (!image) {
		return 0; // nil gives back nothing
	}
	if (image->ScriptRefCount <= 0) {
		tolua_error(l, "Free refused: the script holds no reference to the image", nullptr);
	}
	--image->ScriptRefCount;
	CGraphic::Free(image);
	return 0;
}

#define TOLUA_DISABLE_tolua_kestrovan_CGraphic_Load00
static int tolua_kestrovan_CGraphic_Load00(lua_State *l)
{
	tolua_Error err;
	if (!tolua_isusertype(l, 1, "CGraphic", 0, &err) || !tolua_isnoobj(l, 2, &err)) {
		tolua_error(l, "#ferror in function 'Load'.", &err);
		return 0;
	}
	BoundImageSelf(l, "Load")->Load();
	return 0;
}

#define TOLUA_DISABLE_tolua_kestrovan_CGraphic_Resize00
static int tolua_kestrovan_CGraphic_Resize00(lua_State *l)
{
	tolua_Error err;
	if (!tolua_isusertype(l, 1, "CGraphic", 0, &err) || !tolua_isnumber(l, 2, 0, &err) ||
	    !tolua_isnumber(l, 3, 0, &err) || !tolua_isnoobj(l, 4, &err)) {
		tolua_error(l, "#ferror in function 'Resize'.", &err);
		return 0;
	}
	CGraphic *self = BoundImageSelf(l, "Resize");
	self->Resize(ScriptNumberTo<int>(tolua_tonumber(l, 2, 0)), ScriptNumberTo<int>(tolua_tonumber(l, 3, 0)));
	return 0;
}

// A font holds one reference to its image: the script's when the script
// holds one, else one of its own. Its own image given again changes nothing.
#define TOLUA_DISABLE_tolua_kestrovan_CFont_New00
static int tolua_kestrovan_CFont_New00(lua_State *l)
{
	tolua_Error err;
	if (!tolua_isusertable(l, 1, "CFont", 0, &err) || !tolua_iscppstring(l, 2, 0, &err) ||
	    !tolua_isusertype(l, 3, "CGraphic", 0, &err) || !tolua_isnoobj(l, 4, &err)) {
		tolua_error(l, "#ferror in function 'New'.", &err);
		return 0;
	}
	const std::string ident = tolua_tocppstring(l, 2, 0);
	CGraphic *image = BoundImageArgument(l, 3, "New");
	const CFont *old = CFont::Get(ident);
	if (image && !(old && old->G == image)) {
		if (image->ScriptRefCount > 0) {
			--image->ScriptRefCount;
		} else {
			++image->RefCount;
		}
	}
	tolua_pushusertype(l, CFont::New(ident, image), "CFont");
	return 1;
}

// Colours of a colour set are copied in; nil or another type is refused.
#define TOLUA_DISABLE_tolua_set_kestrovan_CFontColor_Colors
static int tolua_set_kestrovan_CFontColor_Colors(lua_State *l)
{
	CFontColor *self = BoundArraySelf<CFontColor>(l);
	const unsigned index = BoundArrayIndex(l, MaxFontColors);
	self->Colors[index] = *BoundElementValue<CColor>(l, 3, "CColor");
	return 0;
}

// Assigning the minimap copies its settings, the centring margins with them.
#define TOLUA_DISABLE_tolua_set_CUserInterface_Minimap
static int tolua_set_CUserInterface_Minimap(lua_State *l)
{
	CUserInterface *self = BoundSelf<CUserInterface>(l, "Minimap");
	const CMinimap *from = BoundObjectValue<CMinimap>(l, 2, "CMinimap");
	CMinimap &to = self->Minimap;
	to.X = from->X;
	to.Y = from->Y;
	to.W = from->W;
	to.H = from->H;
	to.XOffset = from->XOffset;
	to.YOffset = from->YOffset;
	to.WithTerrain = from->WithTerrain;
	to.ShowSelected = from->ShowSelected;
	to.Transparent = from->Transparent;
	return 0;
}

// There is one user interface: assigning it to itself changes nothing, and
// nothing else can be assigned.
#define TOLUA_DISABLE_tolua_set_UI
static int tolua_set_UI(lua_State *l)
{
	CUserInterface *ui = BoundObjectValue<CUserInterface>(l, 2, "CUserInterface");
	if (ui != &UI) {
		UI = *ui;
	}
	return 0;
}


// Element i of a bound vector; an index outside it raises "array indexing
// out of range." instead of reading or writing past its end.
template <class V>
auto BoundVectorElement(lua_State *l, V &v, int index) -> decltype(v[0])
{
	if (index < 0 || static_cast<size_t>(index) >= v.size()) {
		tolua_error(l, "array indexing out of range.", nullptr);
	}
	return v[index];
}

// Embedded members are copied in whole from an object of their class; nil
// or another type is refused instead of being read as one.
#define BOUND_EMBEDDED_SETTER(Class, Member, Type, TypeName)                  \
	static int tolua_set_##Class##_##Member(lua_State *l)                       \
	{                                                                           \
		Class *self = BoundSelf<Class>(l, #Member);                             \
		self->Member = *BoundObjectValue<Type>(l, 2, TypeName);                 \
		return 0;                                                               \
	}
#define TOLUA_DISABLE_tolua_set_CUserInterface_MapArea
BOUND_EMBEDDED_SETTER(CUserInterface, MapArea, CMapArea, "CMapArea")
#define TOLUA_DISABLE_tolua_set_CUserInterface_Fillers
BOUND_EMBEDDED_SETTER(CUserInterface, Fillers, vector<CFiller>, "vector<CFiller>")
#define TOLUA_DISABLE_tolua_set_CUserInterface_InfoPanel
BOUND_EMBEDDED_SETTER(CUserInterface, InfoPanel, CInfoPanel, "CInfoPanel")
#define TOLUA_DISABLE_tolua_set_CUserInterface_SelectedButtons
BOUND_EMBEDDED_SETTER(CUserInterface, SelectedButtons, vector<CUIButton>, "vector<CUIButton>")
#define TOLUA_DISABLE_tolua_set_CUserInterface_TrainingButtons
BOUND_EMBEDDED_SETTER(CUserInterface, TrainingButtons, vector<CUIButton>, "vector<CUIButton>")
#define TOLUA_DISABLE_tolua_set_CUserInterface_TransportingButtons
BOUND_EMBEDDED_SETTER(CUserInterface, TransportingButtons, vector<CUIButton>, "vector<CUIButton>")
#define TOLUA_DISABLE_tolua_set_CUserInterface_CompletedBarColorRGB
BOUND_EMBEDDED_SETTER(CUserInterface, CompletedBarColorRGB, CColor, "CColor")
#define TOLUA_DISABLE_tolua_set_CUserInterface_ButtonPanel
BOUND_EMBEDDED_SETTER(CUserInterface, ButtonPanel, CButtonPanel, "CButtonPanel")
#define TOLUA_DISABLE_tolua_set_CUserInterface_PieMenu
BOUND_EMBEDDED_SETTER(CUserInterface, PieMenu, CPieMenu, "CPieMenu")
#define TOLUA_DISABLE_tolua_set_CUserInterface_MenuButton
BOUND_EMBEDDED_SETTER(CUserInterface, MenuButton, CUIButton, "CUIButton")
#define TOLUA_DISABLE_tolua_set_CUserInterface_NetworkMenuButton
BOUND_EMBEDDED_SETTER(CUserInterface, NetworkMenuButton, CUIButton, "CUIButton")
#define TOLUA_DISABLE_tolua_set_CUserInterface_NetworkDiplomacyButton
BOUND_EMBEDDED_SETTER(CUserInterface, NetworkDiplomacyButton, CUIButton, "CUIButton")
#define TOLUA_DISABLE_tolua_set_CUserInterface_StatusLine
BOUND_EMBEDDED_SETTER(CUserInterface, StatusLine, CStatusLine, "CStatusLine")
#define TOLUA_DISABLE_tolua_set_CUserInterface_Timer
BOUND_EMBEDDED_SETTER(CUserInterface, Timer, CUITimer, "CUITimer")
#define TOLUA_DISABLE_tolua_set_CButtonPanel_Buttons
BOUND_EMBEDDED_SETTER(CButtonPanel, Buttons, vector<CUIButton>, "vector<CUIButton>")
#define TOLUA_DISABLE_tolua_set_CButtonPanel_AutoCastBorderColorRGB
BOUND_EMBEDDED_SETTER(CButtonPanel, AutoCastBorderColorRGB, CColor, "CColor")

// An entry of the resource bar is copied in from an entry; nil or another
// type is refused.
#define TOLUA_DISABLE_tolua_set_kestrovan_CUserInterface_Resources
static int tolua_set_kestrovan_CUserInterface_Resources(lua_State *l)
{
	CUserInterface *self = BoundArraySelf<CUserInterface>(l);
	const unsigned index = BoundArrayIndex(l, MaxResourceInfo);
	self->Resources[index] = *BoundElementValue<CResourceInfo>(l, 3, "CResourceInfo");
	return 0;
}

// The images of fillers, resource entries and the pie menu: one that is
// gone is refused.
#define BOUND_IMAGE_SETTER(Class)                                               \
	static int tolua_set_##Class##_G_ptr(lua_State *l)                          \
	{                                                                           \
		Class *self = BoundSelf<Class>(l, "G");                                 \
		tolua_Error err;                                                        \
		if (!tolua_isusertype(l, 2, "CGraphic", 0, &err)) {                     \
			tolua_error(l, "#vinvalid type in variable assignment.", &err);     \
		}                                                                       \
		self->G = BoundImageArgument(l, 2, "G");                                \
		return 0;                                                               \
	}
#define TOLUA_DISABLE_tolua_set_CFiller_G_ptr
BOUND_IMAGE_SETTER(CFiller)
#define TOLUA_DISABLE_tolua_set_CPieMenu_G_ptr
BOUND_IMAGE_SETTER(CPieMenu)
#define TOLUA_DISABLE_tolua_set_CResourceInfo_G_ptr
BOUND_IMAGE_SETTER(CResourceInfo)

// An icon holds one reference to its image: the script's when the script
// holds one, else one of its own; the image it had is given back. Its own
// image again changes nothing; nil leaves it without one.
#define TOLUA_DISABLE_tolua_set_CIcon_G_ptr
static int tolua_set_CIcon_G_ptr(lua_State *l)
{
	CIcon *self = BoundSelf<CIcon>(l, "G");
	tolua_Error err;
	if (!tolua_isusertype(l, 2, "CGraphic", 0, &err)) {
		tolua_error(l, "#vinvalid type in variable assignment.", &err);
	}
	CGraphic *image = BoundImageArgument(l, 2, "G");
	if (image == self->G) {
		return 0;
	}
	if (image) {
		if (image->ScriptRefCount > 0) {
			--image->ScriptRefCount;
		} else {
			++image->RefCount;
		}
	}
	CGraphic::Free(self->G);
	self->G = image;
	return 0;
}

// Whether the button is one the interface holds in place (a menu button),
// which no slot may own and delete.
static bool IsInterfaceMenuButton(const void *button)
{
	return button == &UI.MenuButton || button == &UI.NetworkMenuButton ||
	       button == &UI.NetworkDiplomacyButton;
}

// The four button slots the interface owns and deletes at its clean-up: a
// button the script's collector owned is taken from it, so that it is
// deleted once, by the interface; the interface's own menu buttons are
// refused.
#define BOUND_OWNED_BUTTON_SETTER(Member)                                       \
	static int tolua_set_CUserInterface_##Member##_ptr(lua_State *l)            \
	{                                                                           \
		CUserInterface *self = BoundSelf<CUserInterface>(l, #Member);           \
		if (IsInterfaceMenuButton(tolua_tousertype(l, 2, nullptr))) {           \
			tolua_error(l, "the interface's own menu buttons cannot be given to '" #Member "'", \
			            nullptr);                                               \
		}                                                                       \
		self->Member = BoundTakeObject<CUIButton>(l, 2, "CUIButton");           \
		return 0;                                                               \
	}
#define TOLUA_DISABLE_tolua_set_CUserInterface_SingleSelectedButton_ptr
BOUND_OWNED_BUTTON_SETTER(SingleSelectedButton)
#define TOLUA_DISABLE_tolua_set_CUserInterface_SingleTrainingButton_ptr
BOUND_OWNED_BUTTON_SETTER(SingleTrainingButton)
#define TOLUA_DISABLE_tolua_set_CUserInterface_UpgradingButton_ptr
BOUND_OWNED_BUTTON_SETTER(UpgradingButton)
#define TOLUA_DISABLE_tolua_set_CUserInterface_ResearchingButton_ptr
BOUND_OWNED_BUTTON_SETTER(ResearchingButton)

// Writes of filler and button vector elements copy an object of the
// element class; nil or another type is refused.
#define BOUND_VECTOR_WRITES(T)                                                  \
	static int tolua_kestrovan_vector_##T##___seti00(lua_State *l)              \
	{                                                                           \
		tolua_Error err;                                                        \
		if (!tolua_isusertype(l, 1, "vector<" #T ">", 0, &err) ||               \
		    !tolua_isnumber(l, 2, 0, &err) || !tolua_isusertype(l, 3, #T, 0, &err) || \
		    !tolua_isnoobj(l, 4, &err)) {                                       \
			tolua_error(l, "#ferror in function '.seti'.", &err);               \
		}                                                                       \
		vector<T> *self = static_cast<vector<T> *>(tolua_tousertype(l, 1, nullptr)); \
		if (!self) {                                                            \
			tolua_error(l, "invalid 'self' in function 'operator&[]'", nullptr); \
		}                                                                       \
		const int index = BoundIndexNumber(tolua_tonumber(l, 2, 0));            \
		const T &value = *BoundElementValue<T>(l, 3, #T);                       \
		BoundVectorElement(l, *self, index) = value;                            \
		return 0;                                                               \
	}                                                                           \
	static int tolua_kestrovan_vector_##T##__push_back00(lua_State *l)          \
	{                                                                           \
		tolua_Error err;                                                        \
		if (!tolua_isusertype(l, 1, "vector<" #T ">", 0, &err) ||               \
		    !tolua_isusertype(l, 2, #T, 0, &err) || !tolua_isnoobj(l, 3, &err)) { \
			tolua_error(l, "#ferror in function 'push_back'.", &err);           \
		}                                                                       \
		vector<T> *self = static_cast<vector<T> *>(tolua_tousertype(l, 1, nullptr)); \
		if (!self) {                                                            \
			tolua_error(l, "invalid 'self' in function 'push_back'", nullptr);  \
		}                                                                       \
		self->push_back(*BoundElementValue<T>(l, 2, #T));                       \
		return 0;                                                               \
	}
#define TOLUA_DISABLE_tolua_kestrovan_vector_CFiller___seti00
#define TOLUA_DISABLE_tolua_kestrovan_vector_CFiller__push_back00
BOUND_VECTOR_WRITES(CFiller)
#define TOLUA_DISABLE_tolua_kestrovan_vector_CUIButton___seti00
#define TOLUA_DISABLE_tolua_kestrovan_vector_CUIButton__push_back00
BOUND_VECTOR_WRITES(CUIButton)

// A vector made with "new" is the script's to delete; one the engine holds
// inside another object, or one the script's collector owns, is not.
#define BOUND_VECTOR_NEW_AND_DELETE(T)                                          \
	static int tolua_kestrovan_vector_##T##__new00(lua_State *l)                \
	{                                                                           \
		return BoundNewVector<vector<T>>(l, "vector<" #T ">");                  \
	}                                                                           \
	static int tolua_kestrovan_vector_##T##__delete00(lua_State *l)             \
	{                                                                           \
		return BoundDeleteVector<vector<T>>(l, "vector<" #T ">");               \
	}
#define TOLUA_DISABLE_tolua_kestrovan_vector_CFiller__new00
#define TOLUA_DISABLE_tolua_kestrovan_vector_CFiller__delete00
BOUND_VECTOR_NEW_AND_DELETE(CFiller)
#define TOLUA_DISABLE_tolua_kestrovan_vector_CUIButton__new00
#define TOLUA_DISABLE_tolua_kestrovan_vector_CUIButton__delete00
BOUND_VECTOR_NEW_AND_DELETE(CUIButton)
#define TOLUA_DISABLE_tolua_kestrovan_vector_string__new00
#define TOLUA_DISABLE_tolua_kestrovan_vector_string__delete00
BOUND_VECTOR_NEW_AND_DELETE(string)

// A listener made with "new" is the engine's: it is deleted with the
// script state it calls into.
#define TOLUA_DISABLE_tolua_kestrovan_LuaActionListener_new00
static int tolua_kestrovan_LuaActionListener_new00(lua_State *l)
{
	tolua_Error err;
	if (!tolua_isusertable(l, 1, "LuaActionListener", 0, &err) || !tolua_isnoobj(l, 3, &err)) {
		tolua_error(l, "#ferror in function 'new'.", &err);
	}
	tolua_pushusertype(l, NewEngineListener(l, lua_gettop(l) >= 2 ? 2 : 0), "LuaActionListener");
	return 1;
}

// A button slot's listener is called whenever its button is released, for
// as long as the slot names it: one the script's collector owned is taken
// from it and becomes the engine's, deleted with the script state.
#define TOLUA_DISABLE_tolua_set_CUIButton_Callback_ptr
static int tolua_set_CUIButton_Callback_ptr(lua_State *l)
{
	CUIButton *self = BoundSelf<CUIButton>(l, "Callback");
	tolua_Error err;
	if (!tolua_isusertype(l, 2, "LuaActionListener", 0, &err)) {
		tolua_error(l, "#vinvalid type in variable assignment.", &err);
	}
	LuaActionListener *listener = BoundTakeObject<LuaActionListener>(l, 2, "LuaActionListener");
	if (listener) {
		KeepAsEngineListener(l, listener);
	}
	self->Callback = listener;
	return 0;
}

// The network set-up. The number of open slots indexes the per-slot
// options: only 0 ... 15 are taken.
#define TOLUA_DISABLE_tolua_kestrovan_NetworkInitServerConnect00
static int tolua_kestrovan_NetworkInitServerConnect00(lua_State *l)
{
	tolua_Error err;
	if (!tolua_isnumber(l, 1, 0, &err) || !tolua_isnoobj(l, 2, &err)) {
		tolua_error(l, "#ferror in function 'NetworkInitServerConnect'.", &err);
		return 0;
	}
	const double slots = tolua_tonumber(l, 1, 0);
	if (!(slots >= 0 && slots < PlayerMax)) {
		tolua_error(l, "open slot count out of range.", nullptr);
		return 0;
	}
	NetworkInitServerConnect(ScriptNumberTo<int>(slots));
	return 0;
}

#define TOLUA_DISABLE_tolua_set_LocalSetupState
static int tolua_set_LocalSetupState(lua_State *l)
{
	LocalSetupState = *BoundObjectValue<ServerSetup>(l, 2, "ServerSetup");
	return 0;
}

#define TOLUA_DISABLE_tolua_set_ServerSetupState
static int tolua_set_ServerSetupState(lua_State *l)
{
	ServerSetupState = *BoundObjectValue<ServerSetup>(l, 2, "ServerSetup");
	return 0;
}

#define TOLUA_DISABLE_tolua_set_kestrovan_Hosts
static int tolua_set_kestrovan_Hosts(lua_State *l)
{
	const unsigned index = BoundArrayIndex(l, PlayerMax);
	Hosts[index] = *BoundElementValue<NetworkHost>(l, 3, "NetworkHost");
	return 0;
}

// The name field holds 15 bytes and its terminator: reading stops within
// it, writing cuts the text and zeros the rest.
#define TOLUA_DISABLE_tolua_get_NetworkHost_PlyName
static int tolua_get_NetworkHost_PlyName(lua_State *l)
{
	const NetworkHost *self = BoundSelf<NetworkHost>(l, "PlyName");
	lua_pushlstring(l, self->PlyName, strnlen(self->PlyName, sizeof(self->PlyName)));
	return 1;
}

#define TOLUA_DISABLE_tolua_set_NetworkHost_PlyName
static int tolua_set_NetworkHost_PlyName(lua_State *l)
{
	NetworkHost *self = BoundSelf<NetworkHost>(l, "PlyName");
	tolua_Error err;
	if (!tolua_isstring(l, 2, 0, &err)) {
		tolua_error(l, "#vinvalid type in variable assignment.", &err);
	}
	self->SetName(lua_isnil(l, 2) ? "" : lua_tostring(l, 2));
	return 0;
}
