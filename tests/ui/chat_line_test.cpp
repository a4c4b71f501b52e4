// The chat line typed into character by character on the demo map: what
// the cheats hook gets and the command log keeps, the 80-byte limit with
// doubled '~' and UTF-8 characters, name completion, editing, and the line
// that goes to the other hosts; and the two script hooks' answers.
#include <string>
#include <vector>

#include <unistd.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "network/commands.h"
#include "network/ingame.h"
#include "network/netgame.h"
#include "support/demo_game.h"
#include "support/test_support.h"
#include "ui/game_keys.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "ui/messages.h"
#include "ui/script_hooks.h"
#include "video/font.h"

namespace {

// Types the text, one code point a key.
void Type(const std::string &text)
{
	int ch = 0;
	for (size_t at = 0; GetUtf8(text, at, ch);) {
		HandleChatKey(static_cast<unsigned>(ch));
	}
}

// The texts the recording "HandleCheats" hook got.
std::vector<std::string> Cheats()
{
	return ScriptStrings(EnsureScriptHost(), "CheatTexts");
}

// The "input" lines of the command log.
std::vector<std::string> LoggedInput()
{
	std::vector<std::string> input;
	for (const std::string &line : LoggedCommands()) {
		if (line.find("Action=input ") != std::string::npos) {
			input.push_back(line);
		}
	}
	return input;
}

// The chat messages queued for the other hosts, pieces joined.
std::string QueuedChat()
{
	std::string text;
	for (const CNetworkCommandQueue &q : MsgCommandsIn) {
		if (q.Type == MessageChat || q.Type == MessageChatLast) {
			text.append(reinterpret_cast<const char *>(q.Data + 1), strnlen(reinterpret_cast<const char *>(q.Data + 1), 7));
		}
	}
	return text;
}

void ChatTable()
{
	EXPECT_EQ("", RunScriptProtected(EnsureScriptHost(), R"(
	  CheatTexts = {}
	  function HandleCheats(text) table.insert(CheatTexts, text) return text ~= "no" end)"));
	const std::string a77(77, 'a');

	// Enter, "x", Enter: the hook and one logged line; a text the hook
	// refuses is not logged.
	OpenChatLine();
	Type("x");
	HandleChatKey('\r');
	OpenChatLine();
	Type("no");
	HandleChatKey('\r');
	const std::vector<std::string> input = LoggedInput();
	Expect(Cheats() == std::vector<std::string>({"x", "no"}), "the hook gets each sent line");
	Expect(input.size() == 1 && input[0].find("Value=x") != std::string::npos, "one input line logged");
	Expect(!ChatActive && UI.StatusLine.Get().empty(), "Enter closes the line");

	// The limit: at most 79 bytes, a '~' taking two.
	struct Limit {
		std::string Before;
		std::string Typed;
		size_t Length;
	};
	const Limit limits[] = {
		{a77 + "a", "~", 78},           // a '~' at 78 bytes is refused
		{a77, "~", 79},                 // at 77 it fits as two bytes
		{a77, "\xc3\xa9", 79},          // a 2-byte character while it stays below 80
		{a77 + "a", "\xc3\xa9", 78},    // not when it would reach 80
		{a77.substr(1), "\xe2\x82\xac", 79}, // 3 bytes at 76
		{a77, "\xe2\x82\xac", 77},
	};
	for (const Limit &l : limits) {
		OpenChatLine();
		Type(l.Before + l.Typed);
		Expect(ChatInput.size() == l.Length,
		       "after " + std::to_string(l.Before.size()) + " bytes and " + l.Typed + ": " + std::to_string(ChatInput.size()));
	}

	// Editing: Backspace takes a whole character, a typed '~' with its twin.
	struct Edit {
		std::string Typed;
		std::string Left;
	};
	const Edit edits[] = {{"a\xc3\xa9", "a"}, {"a~", "a"}, {"a\xe2\x82\xac", "a"}, {"", ""}};
	for (const Edit &e : edits) {
		OpenChatLine();
		Type(e.Typed);
		HandleChatKey('\b');
		Expect(ChatInput == e.Left, "Backspace after " + e.Typed + ": " + ChatInput);
	}

	// Tab completes the person players' names; the ": " of a first word
	// counts toward the line's room.
	CPlayer &you = *ThisPlayer;
	const std::string yourName = you.Name;
	CPlayer &other = Players[ThisPlayer->Index == 2 ? 3 : 2];
	const int otherType = other.Type;
	other.Type = PlayerPerson;
	const std::string long77 = "Jo" + std::string(75, 'z'), long78 = long77 + "z";
	// A '~' in a name takes two bytes in the line, as a typed one does.
	const std::string tilde76 = "Jo~" + std::string(73, 'z'), tilde77 = tilde76 + "z";
	const std::string tilde76Line = "Jo~~" + std::string(73, 'z') + ": ";
	struct Completion {
		std::string You, Other, Typed, Line;
	};
	const Completion completions[] = {
		{"John", "Joan", "jo", "John: "},     // the first match in player order
		{"John", "Johnny", "jo", "Johnny: "}, // the search goes on with the completed name
		{"John", "Joan", "hi jo", "hi John"}, // no ": " after a later word
		{"John", "Joan", "x", "x"},           // no name begins so
		{"John", "Joan", "jo ", "jo "},       // no word
		{"Ann", long77, "jo", long77 + ": "}, // 79 bytes
		{"Ann", long78, "jo", "jo"},          // 80 with its ": "
		{"Ann", long78, "hi jo", "hi jo"},    // 81
		{"Ann", "Zo~e", "zo", "Zo~~e: "},     // the name's '~' doubled
		{"Ann", "Zo~e", "zo~", "Zo~~e: "},    // a typed '~' matches it
		{"Ann", "Zo~e", "zo~~", "zo~~~~"},    // two do not
		{"Ann", tilde76, "jo", tilde76Line},  // 79 bytes with the doubled '~'
		{"Ann", tilde77, "jo", "jo"},         // 80
	};
	for (const Completion &c : completions) {
		you.SetName(c.You);
		other.SetName(c.Other);
		OpenChatLine();
		Type(c.Typed);
		HandleChatKey('\t');
		Expect(ChatInput == c.Line, "Tab on " + c.Typed + " with " + c.Other + ": " + ChatInput);
	}
	// Backspace takes the completed name's '~' whole.
	other.SetName("Zo~e");
	OpenChatLine();
	Type("zo");
	HandleChatKey('\t');
	for (const std::string left : {"Zo~~e:", "Zo~~e", "Zo~~", "Zo"}) {
		HandleChatKey('\b');
		Expect(ChatInput == left, "Backspace after a completed Zo~e: " + ChatInput);
	}
	other.Type = otherType;
	you.SetName("John");

	// Too wide for the status line: whole characters go from the front,
	// wherever among 2-byte characters the cut falls.
	for (int n = 0; n <= 39; ++n) {
		std::string text;
		for (int i = 0; i < n; ++i) {
			text += "\xc3\xa9";
		}
		text += std::string(79 - 2 * n, 'W');
		OpenChatLine();
		Type(text);
		const std::string shown = UI.StatusLine.Get(), full = "MESSAGE:" + text + "~!_";
		const bool suffix = shown.size() <= full.size() &&
		                    full.compare(full.size() - shown.size(), shown.size(), shown) == 0;
		Expect(suffix && (shown.empty() || (static_cast<unsigned char>(shown[0]) & 0xC0) != 0x80) &&
		           UI.StatusLine.Font->Width(shown) <= UI.StatusLine.Width,
		       "shown: " + shown);
	}

	// A typed '~' is one character of two bytes: the front cut never splits
	// it, or the half left over starts a colour name that hides the rest.
	const int statusWidth = UI.StatusLine.Width;
	for (int w = 20; w <= 60; w += 10) {
		UI.StatusLine.Width = w;
		OpenChatLine();
		Type("~a~b~c~d~e~f~g~h~i~j~k~l");
		const std::string shown = UI.StatusLine.Get();
		const size_t tildes = shown.find_first_not_of('~');
		Expect(tildes != std::string::npos && (tildes % 2 == 0 || shown.compare(tildes, 1, "!") == 0),
		       "width " + std::to_string(w) + " shown: " + shown);
		HandleChatKey(27);
	}
	UI.StatusLine.Width = statusWidth;

	// Escape closes and keeps the text; Enter opens the line empty.
	OpenChatLine();
	Type("kept");
	HandleChatKey(27);
	Expect(!ChatActive && ChatInput == "kept", "Escape keeps the text");
	Expect(!HandleChatKey(1), "another control code is not the line's");

	// A typed '~' reaches the hook single and goes out doubled.
	OpenChatLine();
	Type("~");
	HandleChatKey('\r');
	Expect(Cheats().back() == "~", "the hook gets one '~': " + Cheats().back());
	int pipeFds[2];
	ASSERT_EQ(0, pipe(pipeFds));
	GameSocket = pipeFds[0];
	const size_t cheats = Cheats().size();
	OpenChatLine();
	Type("~");
	HandleChatKey('\r');
	const std::string sent = QueuedChat();
	ClearNetworkQueues();
	GameSocket = -1;
	close(pipeFds[0]);
	close(pipeFds[1]);
	Expect(sent == "~" + PlayerColorSetNames[ThisPlayer->Index] + "~<John>~> ~~", "sent: " + sent);
	Expect(Cheats().size() == cheats, "no cheats in a network game");

	// "ffw N" sets the cycle to fast forward to, only during a replay and
	// only for a plain decimal number that fits a cycle count.
	const struct {
		std::string Typed;
		int Replay;
		uint32_t Cycle; // 5: left as it was
	} forwards[] = {
		{"ffw 100", 1, 100},
		{"ffw 4294967295", 1, 4294967295u},
		{"ffw 4294967296", 1, 5},
		{"ffw 99999999999999999999999", 1, 5},
		{"ffw -5", 1, 5},
		{"ffw 1x", 1, 5},
		{"ffw 0x10", 1, 5},
		{"ffw  7", 1, 5},
		{"ffw ", 1, 5},
		{"ffw100", 1, 5},
		{"ffw 100", 0, 5}, // not in a replay
	};
	for (const auto &f : forwards) {
		FastForwardCycle = 5;
		ReplayKind = f.Replay;
		OpenChatLine();
		Type(f.Typed);
		HandleChatKey('\r');
		ReplayKind = 0;
		Expect(FastForwardCycle == f.Cycle, "\"" + f.Typed + "\"" + (f.Replay ? "" : " outside a replay") +
		                                        " gives cycle " + std::to_string(FastForwardCycle));
	}
	FastForwardCycle = 0;
	you.SetName(yourName);
}

TEST(ChatLine, TypingSendingEditingAndCompletingNames)
{
	Problems.clear();
	PlayDemoGame({ChatTable});
	RunScriptProtected(EnsureScriptHost(), "HandleCheats = nil CheatTexts = nil");
	EXPECT_EQ(std::vector<std::string>(), Problems);
}

// The demo's own hooks: "gold" typed into the chat line, and F1.
void DemoHooks()
{
	const int gold = ThisPlayer->Resources[1];
	OpenChatLine();
	Type("gold");
	HandleChatKey('\r');
	Expect(ThisPlayer->Resources[1] == gold + 1000, "gold after the cheat: " + std::to_string(ThisPlayer->Resources[1]));
	Expect(LoggedInput().size() == 1, "the cheat is logged");
	OpenChatLine();
	Type("silver");
	HandleChatKey('\r');
	Expect(ThisPlayer->Resources[1] == gold + 1000 && LoggedInput().size() == 1, "another text is no cheat");
	KeyModifiers = 0;
	CleanMessages();
	Expect(CallCommandKeyHook(SDLK_F1) && MessagesCount >= 2 && std::string(Messages[0]).rfind("Ctrl+1-9", 0) == 0,
	       "F1 lists the keys");
	Expect(!CallCommandKeyHook(SDLK_F5), "F5 is not the demo's");
}

TEST(ChatLine, TheDemosCheatAndHelpKey)
{
	Problems.clear();
	PlayDemoGame({DemoHooks});
	EXPECT_EQ(std::vector<std::string>(), Problems);
}

} // namespace
