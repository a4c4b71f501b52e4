// What the game loop and the event pump need of the user interface: the
// game's input handlers, the pause toggle, the per-frame and per-cycle
// interface steps, the panel drawing and the command-button slots.
#pragma once

// The game's input handlers (the game's EventCallbacks record).
void HandleButtonDown(unsigned button);
void HandleButtonUp(unsigned button);
void HandleMouseMove(int x, int y);
void HandleMouseExit();
void HandleKeyDown(unsigned key, unsigned keychar);
void HandleKeyUp(unsigned key, unsigned keychar);
void HandleKeyRepeat(unsigned key, unsigned keychar);

// Outside a network game toggles GamePaused.
void UiTogglePause();

// Once a frame: scrolls and expires the on-screen messages.
void UpdateMessages();
// Once a game cycle: advances the game timer.
void UpdateTimer();
void SetMessage(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The same, remembering the map field (x, y) for the centring key.
void SetMessageEvent(int x, int y, const char *format, ...) __attribute__((format(printf, 3, 4)));

// While set, the display leaves out the panels.
extern bool BigMapMode;

// The panels, as the display update draws them.
void DrawMessages();
void DrawFillers();
void DrawMenuButtonArea();
void DrawMinimapEvents();
void DrawMinimapViewportArea();
void DrawInfoPanel();
void DrawResources();
void DrawStatusLine();
void DrawCosts();
void DrawTimer();
void DrawPieMenu();
// Rebuilds the minimap (once a second from the game loop).
void UpdateMinimap();
// Moves the current viewport by whole map pixels (it clamps itself).
void ScrollCurrentViewport(int dx, int dy);

// The command-button slots of the button panel, as the pad chooses them.
int ButtonPanelSlotCount();
bool ButtonPanelHasButtons();  // a set of command buttons is shown
bool ButtonSlotEmpty(int slot); // the shown set has no button in the slot
void ShowButtonSlotHint(int slot);
// The screen rectangle of a slot; false when there is none.
bool ButtonSlotRect(int slot, int *x, int *y, int *w, int *h);

// The current viewport's size in whole tiles (for fast scrolling).
void CurrentViewportTiles(int *width, int *height);
