// The game screen as the loop and the pump see it: the cursor follows the
// pointer, the fillers and the minimap are drawn; the pie menu comes with
// the mouse handling and draws nothing until then.
#include "ui/game_screen.h"

#include <algorithm>

#include "game/trigger.h"
#include "kestrovan/mainloop.h"
#include "map/map.h"
#include "network/netgame.h"
#include "ui/button_action.h"
#include "ui/button_panel.h"
#include "ui/button_style.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "ui/key_modifiers.h"
#include "video/graphic.h"
#include "video/video.h"

bool BigMapMode = false;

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
	return static_cast<int>(UI.ButtonPanel.Buttons.size());
}

bool ButtonPanelHasButtons()
{
	return CurrentButtons != nullptr;
}

bool ButtonSlotEmpty(int slot)
{
	return !CurrentButtons || slot < 0 || slot >= ButtonPanelSlotCount() ||
	       slot >= CurrentButtonCount || CurrentButtons[slot].Pos == -1;
}

void ShowButtonSlotHint(int slot)
{
	if (!ButtonSlotEmpty(slot)) {
		UpdateStatusLineForButton(CurrentButtons[slot]);
	}
}

bool ButtonSlotRect(int slot, int *x, int *y, int *w, int *h)
{
	if (slot < 0 || slot >= ButtonPanelSlotCount() || !UI.ButtonPanel.Buttons[slot].Style) {
		return false;
	}
	const CUIButton &button = UI.ButtonPanel.Buttons[slot];
	*x = button.X;
	*y = button.Y;
	*w = button.Style->Width;
	*h = button.Style->Height;
	return true;
}

void CurrentViewportTiles(int *width, int *height)
{
	const CViewport *vp = UI.SelectedViewport;
	*width = vp ? (vp->EndX - vp->X + 1) / TilePixelWidth : 0;
	*height = vp ? (vp->EndY - vp->Y + 1) / TilePixelHeight : 0;
}
