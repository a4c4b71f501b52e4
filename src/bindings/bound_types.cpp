// The user types of the bound interface in their declaration order.
#include "bindings/bound_types.h"

#include <tolua++.h>

// Feeds a fixed list of type names to tolua++ from front to back, so the array's order is the
// order of declaration. The array size comes from the header: a surplus name fails to compile,
// while a missing one leaves a null pointer at the end that the loop would still pass on.
const char *const BoundUserTypes[BoundUserTypeCount] = {
	"CPlayerColorGraphic", "MenuScreen", "BasicContainer", "vector<CUIButton>", "CFontColor",
	"CMap", "CIcon", "CUIButton", "CheckBox", "ImageButton", "CPlayer", "CUnit", "Graphics",
	"CColor", "CButtonPanel", "ImageSlider", "ListBoxWidget", "Color", "ButtonStyle",
	"DropDownWidget", "CPieMenu", "ScrollArea", "Windows", "CInfoPanel", "ScrollingWidget",
	"CGraphic", "StatBoxWidget", "CUITimer", "Widget", "Label", "Settings", "CResourceInfo",
	"vector<CFiller>", "CUnitType", "CMapInfo", "CFont", "MultiLineLabel", "ImageWidget",
	"SettingsPresets", "gcn::Graphics", "NetworkHost", "CStatusLine", "ListBox", "Window",
	"CPreference", "CFiller", "vector<string>", "CUpgrade", "Container", "ButtonWidget", "CVideo",
	"ImageCheckBox", "LuaActionListener", "ImageRadioButton", "CEditor", "CUserInterface",
	"TextField", "CMapArea", "ServerSetup", "RadioButton", "CMinimap", "Button", "DropDown",
	"Slider",
};

void DeclareBoundTypes(lua_State *l)
{
	for (const char *type : BoundUserTypes) {
		// The constant variant made here, such as "const Color", is the name the colour wrappers
		// check their arguments against.
		tolua_usertype(l, type);
	}
}
