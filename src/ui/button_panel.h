// The command button panel: the current selection's buttons, drawn with
// their states, and what a click or a hot key on one does.
#pragma once

struct ButtonAction;

// Targeting, started by a button and completed by a click on the map: the
// pending button's action and value. Display and input state.
extern int CursorAction;
extern int CursorValue;

// Draws the panel's background and the current set's buttons.
void DrawButtonPanel();
// Runs the button of the slot: orders through the send functions, or
// targeting, placement or another level. Nothing for an empty slot or one
// outside the panel.
void ButtonPanelClick(int slot);
// A hot key: clicks the first button of the current set with that key
// (upper-case letters count as lower case); false when none has it.
bool ButtonPanelHotKey(int key);
// The button's hint on the status line and its costs on the cost line.
void UpdateStatusLineForButton(const ButtonAction &button);
