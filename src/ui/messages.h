// The messages over the map area: the player's notices, held and then
// scrolled away line by line, and the events the centring key visits.
#pragma once

// At most this many lines are shown, each of at most MessageLineBytes - 1
// bytes.
constexpr int MaxMessages = 4;
constexpr int MessageLineBytes = 128;
constexpr int MaxMessageEvents = 4;
constexpr int MessageEventBytes = 64;

struct MessageEvent {
	char Text[MessageEventBytes];
	int X, Y; // map field
};

// Display-only state of the message list.
extern char Messages[MaxMessages][MessageLineBytes];
extern int MessagesCount;
extern int MessagesScrollY;      // pixels scrolled up, below the line height
extern int MessagesFrameTimeout; // FrameCounter until which the first line holds
extern int MessagesSameCount;    // repeats of the last message
extern MessageEvent MessagesEvent[MaxMessageEvents];
extern int MessagesEventCount;
extern int MessagesEventIndex;   // the event the centring key shows next

// Adds text as one or more lines: cut at 127 bytes and broken at blanks to
// fit the map area, never inside a character.
void AddMessage(const char *text);
// The centring key: centres the selected view on the next event.
void CenterOnMessage();
