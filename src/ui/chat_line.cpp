// The chat line: typing, editing, name completion and sending. The text is
// held with every typed '~' doubled, so that the status line draws it as
// typed; it is undoubled for the cheats hook and doubled again for the
// line that goes to the other hosts.
#include "ui/game_keys.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <strings.h>

#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/translate.h"
#include "kestrovan/util.h"
#include "network/commands.h"
#include "network/ingame.h"
#include "network/netgame.h"
#include "ui/interface.h"
#include "ui/script_hooks.h"
#include "ui/status_displays.h"
#include "ui/widget_keys.h"
#include "video/font.h"

std::string ChatInput;

namespace {

std::string Formatted(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string Formatted(const char *format, ...)
{
	std::string out;
	va_list args;
	va_start(args, format);
	FormatToString(out, format, args);
	va_end(args);
	return out;
}

std::string ReplaceAll(const std::string &text, const std::string &from, const std::string &to)
{
	std::string out;
	for (size_t at = 0;;) {
		const size_t next = text.find(from, at);
		out.append(text, at, next == std::string::npos ? std::string::npos : next - at);
		if (next == std::string::npos) {
			return out;
		}
		out += to;
		at = next + from.size();
	}
}

void CloseChatLine()
{
	ChatActive = false;
	UI.StatusLine.Clear();
}

// "ffw N" during a replay: fast forward to cycle N. Only a plain decimal
// number that fits a cycle count counts; anything else is left alone.
void FastForwardTo(const std::string &number)
{
	if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
		return;
	}
	errno = 0;
	const unsigned long long cycle = strtoull(number.c_str(), nullptr, 10);
	if (errno == ERANGE || cycle > UINT32_MAX) {
		return;
	}
	FastForwardCycle = static_cast<uint32_t>(cycle);
}

void SendChatLine()
{
	const std::string text = ReplaceAll(ChatInput, "~~", "~");
	if (!IsNetworkGame() && !GameObserve && !GamePaused && CallCheatsHook(text)) {
		// Logged, so that a replay repeats the cheat.
		LogCommand("input", nullptr, 1, -1, -1, nullptr, text.c_str(), -1);
	}
	if (text.compare(0, 4, "ffw ") == 0 && IsReplayGame()) {
		FastForwardTo(text.substr(4));
	}
	if (!text.empty() && ThisPlayer) {
		const std::string line =
		    Formatted(TranslateFormat("~%s~<%s>~> %s"), PlayerColorSetNames[ThisPlayer->Index].c_str(),
		              ThisPlayer->Name.c_str(), ReplaceAll(text, "~", "~~").c_str());
		NetworkSendChat(line.c_str());
	}
	CloseChatLine();
}

void DeleteLastCharacter()
{
	if (ChatInput.empty()) {
		return;
	}
	// A '~' at the end is one of a typed pair: both go.
	if (ChatInput.back() == '~') {
		ChatInput.pop_back();
	}
	const int at = Utf8PrevIndex(ChatInput, static_cast<int>(ChatInput.size()));
	ChatInput.resize(at < 0 ? 0 : static_cast<size_t>(at));
	ShowChatInput();
}

// Completes the last word of the line to the name of each person player
// that begins with it (letter case aside), in player order, as long as the
// line with the name has room; the first word of a line gets ": ". Names
// are compared as typed and go into the line with their '~' doubled, like
// every '~' there.
void CompleteName()
{
	const size_t space = ChatInput.rfind(' ');
	const size_t start = space == std::string::npos ? 0 : space + 1;
	std::string word = ReplaceAll(ChatInput.substr(start), "~~", "~");
	if (word.empty()) {
		return;
	}
	for (const CPlayer &player : Players) {
		if (player.Type != PlayerPerson || player.Name.size() < word.size() ||
		    strncasecmp(player.Name.c_str(), word.c_str(), word.size()) != 0) {
			continue;
		}
		const std::string name = ReplaceAll(player.Name, "~", "~~");
		const std::string tail = start == 0 ? ": " : "";
		if (start + name.size() + tail.size() >= static_cast<size_t>(ChatInputBytes)) {
			continue;
		}
		ChatInput.resize(start);
		ChatInput += name + tail;
		word = player.Name;
		ShowChatInput();
	}
}

void Append(unsigned ch)
{
	const size_t length = ChatInput.size();
	if (ch == '~') {
		if (length <= static_cast<size_t>(ChatInputBytes) - 3) {
			ChatInput += "~~";
		}
	} else {
		// Characters above the basic plane have no form here and add nothing.
		const std::string bytes = KeyValueToUtf8(ch > 0xFFFF ? -1 : static_cast<int>(ch));
		if (length + bytes.size() < static_cast<size_t>(ChatInputBytes)) {
			ChatInput += bytes;
		}
	}
	ShowChatInput();
}

} // namespace

void OpenChatLine()
{
	ChatActive = true;
	ChatInput.clear();
	ClearCosts();
	ShowChatInput();
}

bool HandleChatKey(unsigned ch)
{
	switch (ch) {
		case '\r':
			SendChatLine();
			return true;
		case '\b':
			DeleteLastCharacter();
			return true;
		case '\t':
			CompleteName();
			return true;
		case 27:
			CloseChatLine();
			return true;
		default:
			break;
	}
	if (ch < 32) {
		return false;
	}
	Append(ch);
	return true;
}

void ShowChatInput()
{
	std::string text = Formatted(TranslateFormat("MESSAGE:%s~!_"), ChatInput.c_str());
	// Whole characters go from the front, so what stays is still UTF-8; a
	// typed '~' goes with its twin, or the one left would start a colour name.
	if (const CFont *font = UI.StatusLine.Font) {
		while (!text.empty() && font->Width(text) > UI.StatusLine.Width) {
			const bool pair = text.compare(0, 2, "~~") == 0;
			text.erase(0, pair ? 2 : static_cast<size_t>(Utf8NextIndex(text, 0)));
		}
	}
	// The status line keeps its text while the chat line is open; this is
	// the one text that passes.
	const bool open = ChatActive;
	ChatActive = false;
	UI.StatusLine.Set(text);
	ChatActive = open;
}
