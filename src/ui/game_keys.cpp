// The game's key handlers: the modifiers first, then the open chat line,
// the command buttons' hot keys, the group keys and the command keys; the
// keys the engine does not use go to the game's "HandleCommandKey" hook.
#include <SDL.h>

#include "kestrovan/groups.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/script_core.h"
#include "kestrovan/selection.h"
#include "kestrovan/translate.h"
#include "map/map.h"
#include "network/commands.h"
#include "network/netgame.h"
#include "sound/music.h"
#include "sound/sound_server.h"
#include "ui/button_panel.h"
#include "ui/game_keys.h"
#include "ui/game_screen.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "ui/key_modifiers.h"
#include "ui/messages.h"
#include "ui/script_hooks.h"
#include "ui/ui_script_functions.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "video/events.h"
#include "video/video.h"

namespace {

bool Held(int modifier)
{
	return (KeyModifiers & modifier) != 0;
}

void SayOnStatusLine(const char *text)
{
	UI.StatusLine.Set(Translate(text));
}

// The character a keypad key types into the chat line; 0 for other keys.
unsigned KeypadCharacter(unsigned key)
{
	if (key >= SDLK_KP0 && key <= SDLK_KP9) {
		return '0' + (key - SDLK_KP0);
	}
	switch (key) {
		case SDLK_KP_PERIOD: return '.';
		case SDLK_KP_DIVIDE: return '/';
		case SDLK_KP_MULTIPLY: return '*';
		case SDLK_KP_MINUS: return '-';
		case SDLK_KP_PLUS: return '+';
		case SDLK_KP_ENTER: return '\r';
		case SDLK_KP_EQUALS: return '=';
		default: return 0;
	}
}

// The group-key text's clearing key: nothing selected, and the allied
// hosts told so.
void ClearSelectionKey()
{
	ClearSelection();
	NetworkSendSelection(nullptr, 0);
	CancelBuildingMode();
}

// Shift and a group key: the group's units join the selection, unless a
// building would be mixed in.
void AddGroupToSelection(int n)
{
	const int count = UnitGroupCount(n);
	CUnit **units = UnitGroupUnits(n);
	if (count == 0 || (NumSelected && Selected[0]->Type->Building) || units[0]->Type->Building) {
		return;
	}
	for (int i = count - 1; i >= 0; --i) {
		if (!units[i]->Removed) {
			AddUnitToSelection(*units[i]);
		}
	}
	CancelBuildingMode();
}

// A group key with the modifiers held now: Ctrl stores, Alt or a double
// press centres, Shift adds to the selection (with Ctrl: to the group).
void GroupKey(int n)
{
	const bool centre = Held(ModifierAlt) || Held(ModifierDoublePress);
	if (Held(ModifierShift)) {
		if (Held(ModifierControl)) {
			AddToUnitGroup(Selected, NumSelected, n);
		} else if (centre) {
			CenterOnGroup(n);
		} else {
			AddGroupToSelection(n);
		}
	} else if (Held(ModifierControl)) {
		SetUnitGroup(Selected, NumSelected, n);
	} else if (centre) {
		CenterOnGroup(n);
	} else {
		SelectUnitGroup(n);
		CancelBuildingMode();
	}
}

void SetGameSpeed(int speed, const char *said)
{
	VideoSyncSpeed = speed;
	SetVideoSync();
	SayOnStatusLine(said);
}

void Slower()
{
	SetGameSpeed(VideoSyncSpeed > 10 ? VideoSyncSpeed - 10 : VideoSyncSpeed > 1 ? VideoSyncSpeed - 1 : VideoSyncSpeed,
	             "Slower");
}

void Faster()
{
	SetGameSpeed(VideoSyncSpeed + 10, "Faster");
}

void ToggleTerrainUnlessAlt()
{
	// Alt-Tab belongs to the window manager.
	if (!Held(ModifierAlt)) {
		UiToggleTerrain();
	}
}

void FullScreenKey()
{
	ToggleFullScreen();
	WritePreferencesFile();
}

void GrabKey()
{
	ChangeMouseGrab(0);
	SayOnStatusLine("Grab mouse toggled.");
}

void MusicKey()
{
	UiToggleMusic();
	WritePreferencesFile();
}

void SoundKey()
{
	if (IsAudioOpen()) {
		if (IsEffectsEnabled()) {
			SetEffectsEnabled(false);
			SetMusicEnabled(false);
		} else {
			SetEffectsEnabled(true);
			SetMusicEnabled(true);
			CheckMusicFinished(true);
		}
		SayOnStatusLine(IsEffectsEnabled() ? "Sound is on." : "Sound is off.");
	}
	WritePreferencesFile();
}

// The selected viewport follows the first selected unit, or stops.
void TrackKey()
{
	CViewport *vp = UI.SelectedViewport;
	if (!vp) {
		return;
	}
	vp->Unit = NumSelected && vp->Unit != Selected[0] ? Selected[0] : nullptr;
}

void ViewportModeKey()
{
	CycleViewportMode(Held(ModifierControl) ? -1 : 1);
}

// F2, F3 and F4: Shift stores the selected view's position, the key alone
// goes back there.
void MapPositionKey(int slot)
{
	CViewport *vp = UI.SelectedViewport;
	if (!vp) {
		return;
	}
	if (Held(ModifierShift)) {
		SavedMapPositionX[slot] = vp->MapX;
		SavedMapPositionY[slot] = vp->MapY;
	} else {
		vp->SetPosition(SavedMapPositionX[slot], SavedMapPositionY[slot], TilePixelWidth / 2,
		                TilePixelHeight / 2);
	}
}

// The keyboard's scroll bits; the game loop scrolls by them every frame.
struct ScrollKey {
	unsigned Key;
	unsigned Keypad;
	int Bit;
};
const ScrollKey ScrollKeys[] = {
	{SDLK_UP, SDLK_KP8, ScrollUp},
	{SDLK_DOWN, SDLK_KP2, ScrollDown},
	{SDLK_LEFT, SDLK_KP4, ScrollLeft},
	{SDLK_RIGHT, SDLK_KP6, ScrollRight},
};

int ScrollBitOf(unsigned key)
{
	for (const ScrollKey &s : ScrollKeys) {
		if (key == s.Key || key == s.Keypad) {
			return s.Bit;
		}
	}
	return 0;
}

// What a command key needs held besides itself; without it the key does
// nothing at all (it is not the hook's either).
enum class Needs { Nothing, CtrlOrAlt, Ctrl };

struct CommandKey {
	unsigned Key;
	Needs Modifier;
	void (*Action)();
};

const CommandKey CommandKeys[] = {
	{SDLK_TAB, Needs::Nothing, ToggleTerrainUnlessAlt},
	{SDLK_RETURN, Needs::Nothing, OpenChatLine},
	{SDLK_KP_ENTER, Needs::Nothing, OpenChatLine},
	{SDLK_SPACE, Needs::Nothing, CenterOnMessage},
	{SDLK_MINUS, Needs::Nothing, Slower},
	{SDLK_KP_MINUS, Needs::Nothing, Slower},
	{SDLK_EQUALS, Needs::Nothing, Faster},
	{SDLK_KP_PLUS, Needs::Nothing, Faster},
	{SDLK_CARET, Needs::Nothing, ClearSelectionKey},
	{SDLK_BACKQUOTE, Needs::Nothing, ClearSelectionKey},
	{SDLK_b, Needs::CtrlOrAlt, UiToggleBigMap},
	{SDLK_c, Needs::Nothing, CenterOnSelection},
	{SDLK_f, Needs::CtrlOrAlt, FullScreenKey},
	{SDLK_g, Needs::CtrlOrAlt, GrabKey},
	{SDLK_i, Needs::CtrlOrAlt, SelectNextIdleWorker},
	{SDLK_PERIOD, Needs::Nothing, SelectNextIdleWorker},
	{SDLK_m, Needs::Ctrl, MusicKey},
	{SDLK_p, Needs::CtrlOrAlt, UiTogglePause},
	{SDLK_PAUSE, Needs::Nothing, UiTogglePause},
	{SDLK_s, Needs::Ctrl, SoundKey},
	{SDLK_t, Needs::CtrlOrAlt, TrackKey},
	{SDLK_v, Needs::CtrlOrAlt, ViewportModeKey},
	{SDLK_F2, Needs::Nothing, [] { MapPositionKey(0); }},
	{SDLK_F3, Needs::Nothing, [] { MapPositionKey(1); }},
	{SDLK_F4, Needs::Nothing, [] { MapPositionKey(2); }},
};

bool HasModifier(Needs needs)
{
	switch (needs) {
		case Needs::CtrlOrAlt: return Held(ModifierControl) || Held(ModifierAlt);
		case Needs::Ctrl: return Held(ModifierControl);
		default: return true;
	}
}

// The control group a key stands for: its place among the first ten
// group keys, or the digit it is; -1 for none.
int GroupOfKey(unsigned key)
{
	if (key >= 1 && key <= 255) {
		const size_t at = GroupKeys.find(static_cast<char>(key));
		if (at < 10) {
			return static_cast<int>(at);
		}
	}
	return key >= '0' && key <= '9' ? static_cast<int>(key - '0') : -1;
}

void CommandKeyDown(unsigned key)
{
	if (const int bit = ScrollBitOf(key)) {
		KeyScrollState |= bit;
		return;
	}
	if (const int group = GroupOfKey(key); group >= 0) {
		GroupKey(group);
		return;
	}
	for (const CommandKey &k : CommandKeys) {
		if (k.Key == key) {
			if (HasModifier(k.Modifier)) {
				k.Action();
			}
			return;
		}
	}
	CallCommandKeyHook(key);
}

} // namespace

void HandleKeyDown(unsigned key, unsigned keychar)
{
	if (HandleKeyModifiersDown(key, keychar)) {
		return;
	}
	if (ChatActive) {
		const unsigned ch = keychar ? keychar : KeypadCharacter(key);
		if (ch) {
			HandleChatKey(ch);
			return;
		}
		// Keys without a character (arrows, F2-F4) still work while typing.
	}
	// The command buttons' hot keys come before the other keys.
	if (!Held(ModifierControl | ModifierAlt | ModifierSuper) && !GameObserve && !GamePaused &&
	    ButtonPanelHotKey(static_cast<int>(keychar ? keychar : key))) {
		return;
	}
	// The group-key text's clearing key.
	if (key >= 1 && key <= 255 && GroupKeys.size() > 10 && static_cast<char>(key) == GroupKeys[10]) {
		ClearSelectionKey();
		return;
	}
	CommandKeyDown(key);
}

void HandleKeyUp(unsigned key, unsigned keychar)
{
	if (HandleKeyModifiersUp(key, keychar)) {
		return;
	}
	KeyScrollState &= ~ScrollBitOf(key);
}

void HandleKeyRepeat(unsigned, unsigned keychar)
{
	// Only the chat line repeats: a held scroll key keeps its bit until it
	// is released, the other keys act once a press.
	if (ChatActive && keychar) {
		HandleChatKey(keychar);
	}
}
