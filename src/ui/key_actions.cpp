// What the command keys do beyond a line of the key table: centring on a
// group, the idle-worker key, the toggles that say on the status line what
// they switched, and the per-game reset of the keyboard's state.
#include "ui/game_keys.h"

#include "kestrovan/groups.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/selection.h"
#include "kestrovan/translate.h"
#include "map/map.h"
#include "network/netgame.h"
#include "sound/sound.h"
#include "sound/sound_server.h"
#include "ui/button_action.h"
#include "ui/game_screen.h"
#include "ui/interface.h"
#include "ui/status_displays.h"
#include "unit/unit.h"
#include "unit/unit_relations.h"
#include "video/video.h"

int SavedMapPositionX[SavedMapPositionCount] = {};
int SavedMapPositionY[SavedMapPositionCount] = {};
int SavedMusicVolume = 0;
CUnit *LastIdleWorker = nullptr;

namespace {

// The map-area bounds big-map mode replaced.
int SavedMapAreaX = 0;
int SavedMapAreaY = 0;
int SavedMapAreaEndX = 0;
int SavedMapAreaEndY = 0;

void SayOnStatusLine(const char *text)
{
	UI.StatusLine.Set(Translate(text));
}

// Centres the selected viewport on a point drawn toward each unit in turn:
// it starts at the last unit's field and moves half-way to each earlier
// one, so the first units weigh most.
void CenterOnUnits(CUnit *const *units, int count)
{
	CViewport *vp = UI.SelectedViewport;
	if (count <= 0 || !vp) {
		return;
	}
	int x = units[count - 1]->X;
	int y = units[count - 1]->Y;
	for (int i = count - 2; i >= 0; --i) {
		x += (units[i]->X - x) / 2;
		y += (units[i]->Y - y) / 2;
	}
	vp->Center(x, y, TilePixelWidth / 2, TilePixelHeight / 2);
}

} // namespace

void CenterOnGroup(int n)
{
	CenterOnUnits(UnitGroupUnits(n), UnitGroupCount(n));
}

void CenterOnSelection()
{
	CenterOnUnits(Selected, NumSelected);
}

void SelectNextIdleWorker()
{
	if (!ThisPlayer) {
		return;
	}
	CUnit *worker = FindIdleWorker(*ThisPlayer, LastIdleWorker);
	if (!worker) {
		return;
	}
	LastIdleWorker = worker;
	SelectSingleUnit(*worker);
	UI.StatusLine.Clear();
	ClearCosts();
	CurrentButtonLevel = 0;
	PlayUnitSound(*worker, UnitVoiceSelected);
	CancelBuildingMode();
	if (CViewport *vp = UI.SelectedViewport) {
		vp->Center(worker->X, worker->Y, TilePixelWidth / 2, TilePixelHeight / 2);
	}
}

void UiTogglePause()
{
	if (IsNetworkGame()) {
		return;
	}
	GamePaused = !GamePaused;
	SayOnStatusLine(GamePaused ? "Game Paused" : "Game Resumed");
}

void UiToggleTerrain()
{
	UI.Minimap.WithTerrain = !UI.Minimap.WithTerrain;
	SayOnStatusLine(UI.Minimap.WithTerrain ? "Terrain displayed." : "Terrain hidden.");
}

void UiToggleMusic()
{
	if (!IsAudioOpen()) {
		return;
	}
	const int volume = GetMusicVolume();
	if (volume > 0) {
		SavedMusicVolume = volume;
		SetMusicVolume(0);
		SayOnStatusLine("Music is off.");
	} else {
		SetMusicVolume(SavedMusicVolume);
		SayOnStatusLine("Music is on.");
	}
}

void UiToggleBigMap()
{
	BigMapMode = !BigMapMode;
	CMapArea &area = UI.MapArea;
	if (BigMapMode) {
		SavedMapAreaX = area.X;
		SavedMapAreaY = area.Y;
		SavedMapAreaEndX = area.EndX;
		SavedMapAreaEndY = area.EndY;
		area.X = 0;
		area.Y = 0;
		area.EndX = Video.Width - 1;
		area.EndY = Video.Height - 1;
	} else {
		area.X = SavedMapAreaX;
		area.Y = SavedMapAreaY;
		area.EndX = SavedMapAreaEndX;
		area.EndY = SavedMapAreaEndY;
	}
	SetViewportMode(UI.ViewportMode);
	SayOnStatusLine(BigMapMode ? "Big map enabled" : "Returning to old map");
}

void ResetGameKeys()
{
	ChatActive = false;
	ChatInput.clear();
	if (BigMapMode) {
		// The next game lays its views out in the map area the
		// interface script gave.
		BigMapMode = false;
		UI.MapArea.X = SavedMapAreaX;
		UI.MapArea.Y = SavedMapAreaY;
		UI.MapArea.EndX = SavedMapAreaEndX;
		UI.MapArea.EndY = SavedMapAreaEndY;
	}
	for (int i = 0; i < SavedMapPositionCount; ++i) {
		SavedMapPositionX[i] = SavedMapPositionY[i] = 0;
	}
	LastIdleWorker = nullptr;
	// A key held when the last game ended was released to another screen.
	KeyScrollState = 0;
}
