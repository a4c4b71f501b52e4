// Buttons drawn from a style: the state's image frame, its text in the
// state's colours and alignment, and its border; and the game screen's
// menu buttons.
#include "ui/game_screen.h"

#include "network/netgame.h"
#include "ui/button_style.h"
#include "ui/interface.h"
#include "ui/menu_button.h"
#include "video/font.h"
#include "video/graphic.h"
#include "video/primitives.h"
#include "video/video.h"

namespace {

// The button group of the menu buttons under the cursor.
constexpr int MenuButtonArea = 6;

// The first colour name that is set.
const std::string &FirstSet(const std::string &a, const std::string &b, const std::string &c)
{
	return !a.empty() ? a : !b.empty() ? b : c;
}

void DrawStyledText(const ButtonStyle &style, const ButtonStyleProperties &state, int x, int y,
                    const std::string &text)
{
	std::string normal, reverse;
	GetDefaultTextColors(&normal, &reverse);
	SetDefaultTextColors(FirstSet(state.TextNormalColor, style.TextNormalColor, normal),
	                     FirstSet(state.TextReverseColor, style.TextReverseColor, reverse));
	const int tx = x + state.TextX, ty = y + state.TextY;
	switch (state.TextAlign) {
		case ButtonTextAlignLeft:
			DrawText(tx, ty, style.Font, text);
			break;
		case ButtonTextAlignRight:
			DrawText(tx - (style.Font ? style.Font->Width(text) : 0), ty, style.Font, text);
			break;
		default: // not set, or centred
			DrawTextCentered(tx, ty, style.Font, text);
			break;
	}
	SetDefaultTextColors(normal, reverse);
}

void DrawMenuButtonSlot(const CUIButton &button, int index, bool clicked)
{
	if (!button.Present()) {
		return;
	}
	const bool hover = ButtonAreaUnderCursor == MenuButtonArea && ButtonUnderCursor == index;
	DrawMenuButton(button.Style, (hover ? 1 : 0) | (clicked ? 2 : 0), button.X, button.Y,
	               button.Text);
}

} // namespace

void DrawMenuButton(ButtonStyle *style, unsigned flags, int x, int y, const std::string &text)
{
	if (!style) {
		return;
	}
	ButtonStyleProperties &state = (flags & 2)   ? style->Clicked
	                               : (flags & 1) ? style->Hover
	                                             : style->Default;
	// The state's image, else the hover image while hovered, else the
	// normal one.
	const ButtonStyleProperties *image = &state;
	if (!image->Sprite && (flags & 1) && style->Hover.Sprite) {
		image = &style->Hover;
	}
	if (!image->Sprite) {
		image = &style->Default;
	}
	if (CGraphic *sprite = image->Sprite) {
		sprite->Load();
		sprite->DrawFrame(image->Frame, x, y);
	}
	if (!text.empty()) {
		DrawStyledText(*style, state, x, y, text);
	}
	if (!state.BorderColor) {
		state.BorderColor = SDL_MapRGB(ScreenSurface->format, state.BorderColorRGB[0],
		                               state.BorderColorRGB[1], state.BorderColorRGB[2]);
	}
	for (int i = 0; i < state.BorderSize; ++i) {
		DrawRectangleClip(state.BorderColor, x - i, y - i, style->Width + 2 * i,
		                  style->Height + 2 * i);
	}
}

void DrawMenuButtonArea()
{
	if (!IsNetworkGame()) {
		DrawMenuButtonSlot(UI.MenuButton, 0, MenuButtonClicked);
		return;
	}
	DrawMenuButtonSlot(UI.NetworkMenuButton, 1, MenuButtonClicked);
	DrawMenuButtonSlot(UI.NetworkDiplomacyButton, 2, DiplomacyButtonClicked);
}
