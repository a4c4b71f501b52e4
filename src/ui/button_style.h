// The looks of drawn buttons: named styles with a normal, a hover and a
// pressed state.
#pragma once

#include <map>
#include <string>

#include <SDL.h>

class CFont;
class CGraphic;

// The looks of one state of a button.
struct ButtonStyleProperties {
	CGraphic *Sprite = nullptr; // whose frame is drawn as the button
	int Frame = 0;
	unsigned char BorderColorRGB[3] = {0, 0, 0};
	Uint32 BorderColor = 0; // as a screen pixel; 0 until the drawing maps it
	int BorderSize = 0;     // pixels; 0 no border
	int TextAlign = 0;      // as the style's; 0 takes the style's
	int TextX = 0xFFFFFF;   // 0xFFFFFF: not set
	int TextY = 0;
	std::string TextNormalColor; // empty: the style's
	std::string TextReverseColor;
};

// Text alignments of a style.
constexpr int ButtonTextAlignNone = 0;
constexpr int ButtonTextAlignCenter = 1;
constexpr int ButtonTextAlignLeft = 2;
constexpr int ButtonTextAlignRight = 3;

// The looks of a drawn button in its three states.
struct ButtonStyle {
	int Width = 0;
	int Height = 0;
	CFont *Font = nullptr;
	std::string TextNormalColor;
	std::string TextReverseColor;
	int TextAlign = ButtonTextAlignNone;
	int TextX = 0; // relative to the button's top left corner
	int TextY = 0;
	ButtonStyleProperties Default;
	ButtonStyleProperties Hover;
	ButtonStyleProperties Clicked;
};

// Every style by name; owned here. Styles live until the program ends.
extern std::map<std::string, ButtonStyle *> ButtonStyles;

// The style of that name, or null.
ButtonStyle *FindButtonStyle(const std::string &name);
// The style of that name, made with every number 0 when there is none.
ButtonStyle *DefineButtonStyleRecord(const std::string &name);
