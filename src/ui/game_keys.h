// The game screen's keyboard beyond the modifiers: the chat line, the key
// actions the command keys run and the state they keep. The key handlers
// themselves are the game's input record (ui/game_screen.h).
#pragma once

#include <string>

class CUnit;

// The chat line's text while it is open (ChatActive, ui/interface.h): at
// most ChatInputBytes - 1 bytes of UTF-8. A typed '~' is held as two,
// because '~' starts a colour code in drawn text. Display-only state.
constexpr int ChatInputBytes = 80;
extern std::string ChatInput;

// One character (a Unicode code point) typed into the open chat line:
// Enter sends the line, Backspace deletes a character, Tab completes a
// person player's name, Escape closes the line; other characters from 32
// on are appended while they fit. False for the other control codes.
bool HandleChatKey(unsigned ch);
// Shows "MESSAGE:" and the text on the status line, its front cut away
// while it is wider than the line.
void ShowChatInput();
// Opens the chat line with an empty text.
void OpenChatLine();

// Centres the selected viewport on control group n (nothing when empty),
// or on the selection.
void CenterOnGroup(int n);
void CenterOnSelection();
// Selects the local player's next idle worker and centres on it.
void SelectNextIdleWorker();
// The minimap's terrain, the music and the big map on and off, each said
// on the status line.
void UiToggleTerrain();
void UiToggleMusic();
void UiToggleBigMap();

// The map positions F2, F3 and F4 keep (tiles), the music volume before
// Ctrl-M switched it off and the idle worker the idle-worker key chose
// last. Display-only state.
constexpr int SavedMapPositionCount = 3;
extern int SavedMapPositionX[SavedMapPositionCount];
extern int SavedMapPositionY[SavedMapPositionCount];
extern int SavedMusicVolume;
extern CUnit *LastIdleWorker;

// Per game, at the interface's set-up and clean-up: the chat line closed
// and empty, big-map mode left (the map area given back), no saved
// positions, no idle worker, no key scrolling.
void ResetGameKeys();
