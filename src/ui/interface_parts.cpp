// The small records of the user interface: button slots, the pie menu's
// slots, the status line and the info panel's contents.
#include "ui/interface.h"
#include "ui/panel_contents.h"

#include "ui/button_style.h"

bool ChatActive = false;

bool CUIButton::Present() const
{
	return Style && X != -1;
}

bool CUIButton::Contains(int x, int y) const
{
	return Present() && x >= X && y >= Y && x < X + Style->Width && y < Y + Style->Height;
}

void CPieMenu::SetRadius(int radius)
{
	// 193/256 of the radius on each axis for the diagonals. The products
	// wrap as 32-bit ints and the shift is arithmetic, so a negative
	// product gives the next lower integer.
	static const int cx[8] = {0, 193, 256, 193, 0, -193, -256, -193};
	static const int cy[8] = {-256, -193, 0, 193, 256, 193, 0, -193};
	for (int i = 0; i < 8; ++i) {
		X[i] = static_cast<int>(static_cast<unsigned>(radius) * static_cast<unsigned>(cx[i])) >> 8;
		Y[i] = static_cast<int>(static_cast<unsigned>(radius) * static_cast<unsigned>(cy[i])) >> 8;
	}
}

void CStatusLine::Set(const std::string &text)
{
	if (!ChatActive) {
		StatusText = text;
	}
}

void CStatusLine::Clear()
{
	if (!ChatActive) {
		StatusText.clear();
	}
}

void DeleteInfoPanelContents()
{
	for (InfoPanelContent *panel : UI.InfoPanelContents) {
		delete panel;
	}
	UI.InfoPanelContents.clear();
}
