// The icon table, its loading and clean-up, and icon drawing.
#include "ui/icons.h"

#include "kestrovan/kestrovan.h"
#include "ui/button_style.h"
#include "ui/interface.h"
#include "ui/menu_button.h"
#include "video/graphic.h"

// Keeps one object per icon name in two containers that share the same pointers: the map answers
// lookups by name, the vector lets loading and clean-up walk the icons in creation order. A new
// icon has no image; once it has one, loading reads it and corrects the frame number, and the
// drawing functions then take picture and frame from the icon. Clean-up deletes the objects
// themselves, so a pointer that IconConfig::Load resolved earlier must be resolved again
// afterwards.
std::map<std::string, CIcon *> IconMap;
std::vector<CIcon *> AllIcons;

CIcon *CIcon::New(const std::string &ident)
{
	if (CIcon *icon = Get(ident)) {
		return icon;
	}
	CIcon *icon = new CIcon(ident);
	IconMap[ident] = icon;
	AllIcons.push_back(icon);
	return icon;
}

CIcon *CIcon::Get(const std::string &ident)
{
	const auto it = IconMap.find(ident);
	return it == IconMap.end() ? nullptr : it->second;
}

void CIcon::DrawIcon(int player, int x, int y) const
{
	if (!G || !G->IsLoaded()) {
		return;
	}
	if (auto *colored = dynamic_cast<CPlayerColorGraphic *>(G)) {
		colored->DrawPlayerColorFrameClip(player, Frame, x, y);
	} else {
		G->DrawFrameClip(Frame, x, y);
	}
}

bool IconConfig::Load()
{
	Icon = CIcon::Get(Name);
	return Icon != nullptr;
}

void IconScriptRegister()
{
}

void InitIcons()
{
}

void LoadIcons()
{
	for (CIcon *icon : AllIcons) {
		// An icon the scripts gave no image has nothing to load.
		if (!icon->G) {
			continue;
		}
		icon->G->Load();
		ShowLoadingText("Icons %s", icon->G->File.c_str());
		// An image of 5 frames accepts 0 to 4; a frame of 5 or -1 falls back to 0.
		if (icon->Frame < 0 || icon->Frame >= icon->G->NumFrames) {
			icon->Frame = 0;
		}
	}
}

void CleanIcons()
{
	for (CIcon *icon : AllIcons) {
		CGraphic::Free(icon->G);
		delete icon;
	}
	AllIcons.clear();
	IconMap.clear();
}

void DrawUIButton(const CIcon *icon, int, const ButtonStyle *style, unsigned flags, int x, int y,
                  const std::string &text)
{
	if (!icon || !style) {
		return;
	}
	// A working copy shows the icon in every state; the style stays as it is.
	ButtonStyle copy = *style;
	for (ButtonStyleProperties *state : {&copy.Default, &copy.Hover, &copy.Clicked}) {
		state->Sprite = icon->G;
		state->Frame = icon->Frame;
	}
	// Flags 0x11 (auto-cast and hover) pass this test, 0x14 (auto-cast and active) do not. Hover
	// and Clicked keep the border the style gave them.
	if ((flags & 0x10) && !(flags & 4)) {
		const CColor &c = UI.ButtonPanel.AutoCastBorderColorRGB;
		copy.Default.BorderColorRGB[0] = c.R;
		copy.Default.BorderColorRGB[1] = c.G;
		copy.Default.BorderColorRGB[2] = c.B;
		copy.Default.BorderColor = 0;
	}
	DrawMenuButton(&copy, flags, x, y, text);
}
