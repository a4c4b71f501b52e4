// Buttons drawn from a style.
#pragma once

#include <string>

struct ButtonStyle;

// Draws a button in the state the flags give (1 hover, 2 pressed): the
// state's image frame (else the hover image while hovered, else the normal
// one), its text by the state's alignment and colours, then its border.
// A null style draws nothing.
void DrawMenuButton(ButtonStyle *style, unsigned flags, int x, int y, const std::string &text);
