// The message list: lines added, folded when repeated, held, scrolled and
// drawn; and the events of messages that name a map field.
#include "ui/messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "kestrovan/translate.h"
#include "map/map.h"
#include "ui/game_screen.h"
#include "ui/interface.h"
#include "video/events.h"
#include "video/font.h"
#include "video/video.h"

char Messages[MaxMessages][MessageLineBytes];
int MessagesCount = 0;
int MessagesScrollY = 0;
int MessagesFrameTimeout = 0;
int MessagesSameCount = 0;
MessageEvent MessagesEvent[MaxMessageEvents];
int MessagesEventCount = 0;
int MessagesEventIndex = 0;

namespace {

// Frames a line holds before it scrolls.
constexpr int MessageHoldFrames = 60;

int LineHeight()
{
	return (GameFont ? GameFont->Height() : 0) + 1;
}

int TextWidth(const std::string &text)
{
	return GameFont ? GameFont->Width(text) : 0;
}

bool IsContinuationByte(unsigned char c)
{
	return (c & 0xC0) == 0x80;
}

// The end of the first character of text (the whole of a truncated one).
size_t FirstCharEnd(const std::string &text)
{
	size_t end = 1;
	while (end < text.size() && IsContinuationByte(text[end])) {
		++end;
	}
	return end;
}

// The last character start at or before pos, but past the first character,
// so that a line keeps at least one whole character.
size_t CutAt(const std::string &text, size_t pos)
{
	while (pos > 0 && pos < text.size() && IsContinuationByte(text[pos])) {
		--pos;
	}
	return pos == 0 ? FirstCharEnd(text) : pos;
}

void ShiftMessages()
{
	for (int i = 1; i < MessagesCount; ++i) {
		memcpy(Messages[i - 1], Messages[i], MessageLineBytes);
	}
	--MessagesCount;
}

// True when text repeats the last line; else, when a repeat was counted,
// the repeat notice is added first.
bool CheckRepeatMessage(const char *text)
{
	if (MessagesCount < 1) {
		return false;
	}
	if (!strcmp(text, Messages[MessagesCount - 1])) {
		++MessagesSameCount;
		return true;
	}
	if (MessagesSameCount > 0) {
		char notice[MessageLineBytes];
		snprintf(notice, sizeof(notice), TranslateFormat("Last message repeated ~<%d~> times"),
		         MessagesSameCount + 1);
		MessagesSameCount = 0;
		AddMessage(notice);
	}
	return false;
}

void ShowMessage(const char *text)
{
	// Notices stay readable where there is no screen: the tests read them.
	printf("%s\n", text);
	fflush(stdout);
	if (!CheckRepeatMessage(text)) {
		AddMessage(text);
	}
}

} // namespace

void AddMessage(const char *text)
{
	std::string rest = text;
	while (!rest.empty()) {
		if (!MessagesCount) {
			MessagesFrameTimeout = FrameCounter + MessageHoldFrames;
		}
		if (MessagesCount == MaxMessages) {
			ShiftMessages();
			MessagesFrameTimeout = FrameCounter + MessageHoldFrames;
			MessagesScrollY = 0;
		}
		// A long text is cut to one slot and broken at its last blank.
		size_t end = rest.size();
		size_t next = end;
		if (rest.size() >= MessageLineBytes) {
			const size_t blank = rest.rfind(' ', MessageLineBytes - 2);
			if (blank != std::string::npos && blank > 0) {
				end = blank;
				next = blank + 1;
			} else {
				end = next = CutAt(rest, MessageLineBytes - 1);
			}
		}
		// Then it is broken further until it fits the map area: at blanks
		// while there are any, then a character at a time.
		const int room = UI.MapArea.EndX - UI.MapArea.X;
		while (end > 1 && TextWidth(rest.substr(0, end)) + 8 >= room) {
			const size_t blank = rest.rfind(' ', end - 1);
			if (blank != std::string::npos && blank > 0) {
				end = blank;
				next = blank + 1;
			} else {
				const size_t shorter = CutAt(rest, end - 1);
				if (shorter >= end) {
					break;
				}
				end = next = shorter;
			}
		}
		memcpy(Messages[MessagesCount], rest.data(), end);
		Messages[MessagesCount][end] = '\0';
		++MessagesCount;
		rest.erase(0, next);
	}
}

void SetMessage(const char *format, ...)
{
	char text[512];
	va_list ap;
	va_start(ap, format);
	vsnprintf(text, sizeof(text), format, ap);
	va_end(ap);
	ShowMessage(text);
}

void SetMessageEvent(int x, int y, const char *format, ...)
{
	char text[128];
	va_list ap;
	va_start(ap, format);
	vsnprintf(text, sizeof(text) - 1, format, ap);
	va_end(ap);
	ShowMessage(text);
	if (x == -1) {
		return;
	}
	// The oldest event makes room only for a new one.
	if (MessagesEventCount == MaxMessageEvents) {
		memmove(&MessagesEvent[0], &MessagesEvent[1], sizeof(MessageEvent) * (MaxMessageEvents - 1));
		MessagesEventCount = MaxMessageEvents - 1;
	}
	MessageEvent &event = MessagesEvent[MessagesEventCount];
	size_t length = strnlen(text, sizeof(event.Text) - 1);
	while (length > 0 && length < strlen(text) && IsContinuationByte(text[length])) {
		--length;
	}
	memcpy(event.Text, text, length);
	event.Text[length] = '\0';
	event.X = x;
	event.Y = y;
	MessagesEventIndex = MessagesEventCount;
	++MessagesEventCount;
}

void CenterOnMessage()
{
	if (MessagesEventIndex >= MessagesEventCount) {
		MessagesEventIndex = 0;
	}
	if (!MessagesEventCount) {
		return;
	}
	const MessageEvent &event = MessagesEvent[MessagesEventIndex];
	if (CViewport *vp = UI.SelectedViewport) {
		vp->Center(event.X, event.Y, TilePixelWidth / 2, TilePixelHeight / 2);
	}
	SetMessage(TranslateFormat("~<Event: %s~>"), event.Text);
	++MessagesEventIndex;
}

void UpdateMessages()
{
	if (!MessagesCount || FrameCounter <= MessagesFrameTimeout) {
		return;
	}
	const int height = LineHeight();
	if (++MessagesScrollY >= height) {
		ShiftMessages();
		MessagesScrollY = 0;
		MessagesFrameTimeout = FrameCounter + MessageHoldFrames - height;
	}
}

void DrawMessages()
{
	if (!MessagesCount) {
		MessagesSameCount = 0;
		return;
	}
	const int height = LineHeight();
	PushClipping();
	SetClipping(UI.MapArea.X, UI.MapArea.Y, Video.Width - 1, Video.Height - 1);
	DrawTextClip(UI.MapArea.X, UI.MapArea.Y - MessagesScrollY, GameFont, Messages[0]);
	PopClipping();
	for (int i = 1; i < MessagesCount; ++i) {
		DrawText(UI.MapArea.X, UI.MapArea.Y + i * height - MessagesScrollY, GameFont, Messages[i]);
	}
}

void CleanMessages()
{
	MessagesCount = 0;
	MessagesScrollY = 0;
	MessagesFrameTimeout = 0;
	MessagesSameCount = 0;
	MessagesEventCount = 0;
	MessagesEventIndex = 0;
}
