// The game screen as the loop and the pump see it: the cursor follows the
// pointer and the fillers are drawn; the info panel, the command buttons
// and the pie menu come with the user-interface modules: until they are
// there, these draw nothing and the game has no buttons.
#include "ui/game_screen.h"

#include <algorithm>

#include "game/trigger.h"
#include "kestrovan/mainloop.h"
#include "map/map.h"
#include "network/netgame.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "ui/key_modifiers.h"
#include "video/graphic.h"
#include "video/video.h"

bool BigMapMode = false;

void HandleButtonDown(unsigned)
{
}

void HandleButtonUp(unsigned)
{
}

void ClampCursorToScreen(int x, int y)
{
	CursorX = std::clamp(x, 0, std::max(Video.Width - 1, 0));
	CursorY = std::clamp(y, 0, std::max(Video.Height - 1, 0));
}

void HandleMouseMove(int x, int y)
{
	ClampCursorToScreen(x, y);
}

void HandleMouseExit()
{
}

void HandleKeyDown(unsigned key, unsigned keychar)
{
	if (HandleKeyModifiersDown(key, keychar)) {
		return;
	}
}

void HandleKeyUp(unsigned key, unsigned keychar)
{
	if (HandleKeyModifiersUp(key, keychar)) {
		return;
	}
}

void HandleKeyRepeat(unsigned, unsigned)
{
}

void UiTogglePause()
{
	if (IsNetworkGame()) {
		return;
	}
	GamePaused = !GamePaused;
}

void UpdateTimer()
{
	AdvanceTriggerTimer();
}

void DrawFillers()
{
	for (const CFiller &filler : UI.Fillers) {
		// An image a script gave back since is no longer drawn.
		if (filler.G && CGraphic::IsLive(filler.G) && filler.G->IsLoaded()) {
			filler.G->DrawSubClip(0, 0, filler.G->ImageWidth, filler.G->ImageHeight, filler.X, filler.Y);
		}
	}
}
void DrawMinimapEvents()
{
	UI.Minimap.DrawEvents();
}

void DrawMinimapViewportArea()
{
	if (const CViewport *vp = UI.SelectedViewport) {
		UI.Minimap.DrawViewportArea(vp->MapX, vp->MapY);
	}
}

void DrawButtonPanel() {}
void DrawPieMenu() {}
void UpdateMinimap()
{
	UI.Minimap.Update();
}

void ScrollCurrentViewport(int dx, int dy)
{
	if (CViewport *vp = UI.SelectedViewport) {
		vp->SetPosition(vp->MapX, vp->MapY, vp->OffsetX + dx, vp->OffsetY + dy);
	}
}

int ButtonPanelSlotCount()
{
	return 0;
}

bool ButtonPanelHasButtons()
{
	return false;
}

bool ButtonSlotEmpty(int)
{
	return true;
}

void ShowButtonSlotHint(int)
{
}

void ButtonPanelClick(int)
{
}

bool ButtonSlotRect(int, int *, int *, int *, int *)
{
	return false;
}

void CurrentViewportTiles(int *width, int *height)
{
	const CViewport *vp = UI.SelectedViewport;
	*width = vp ? (vp->EndX - vp->X + 1) / TilePixelWidth : 0;
	*height = vp ? (vp->EndY - vp->Y + 1) / TilePixelHeight : 0;
}
