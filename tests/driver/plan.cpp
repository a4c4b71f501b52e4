// The driver's plan: each line gives one order at a game cycle through the
// send functions, types a chat line or saves the game.
#include "driver/plan.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "game/savegame.h"
#include "kestrovan/mainloop.h"
#include "network/commands.h"
#include "network/ingame.h"
#include "network/netgame.h"
#include "network/replay.h"
#include "network/send.h"
#include "ui/game_keys.h"
#include "video/font.h"
#include "unit/unit.h"
#include "unit/unittype.h"

namespace {

// Holds a list of timed orders and plays it back while the game runs. LoadPlan parses a file into
// Plan, and RunPlanLines scans that list on each call and passes each due line to RunLine, which
// chats, saves or sends a command. Orders go through a log entry that is decoded and checked
// before sending. Loading comes first, and a second load appends to the same list.
struct PlanLine {
	int number = 0;      // line in the file, for messages
	uint32_t cycle = 0;
	std::string action;  // a log Action, "chat" or "save"
	CLogEntry fields;    // unit, dest, x, y, num, flush, value
	bool done = false;
};

std::vector<PlanLine> Plan;

bool ParseField(const std::string &key, const std::string &value, CLogEntry &e)
{
	struct IntField {
		const char *key;
		int CLogEntry::*field;
	};
	// "x" and "player" share PosX, "y" and "other" share PosY, so the later one on a line wins:
	// "x=3 player=1" leaves PosX at 1.
	static const IntField fields[] = {
		{"unit", &CLogEntry::UnitNumber}, {"dest", &CLogEntry::DestUnitNumber},
		{"x", &CLogEntry::PosX},          {"y", &CLogEntry::PosY},
		{"player", &CLogEntry::PosX},     {"other", &CLogEntry::PosY},
		{"num", &CLogEntry::Num},         {"flush", &CLogEntry::Flush},
	};
	for (const IntField &f : fields) {
		if (key == f.key) {
			e.*f.field = atoi(value.c_str());
			return true;
		}
	}
	return false;
}

bool ParseLine(const std::string &text, PlanLine *line)
{
	std::istringstream in(text);
	if (!(in >> line->cycle >> line->action)) {
		return false;
	}
	// Set before the fields are parsed, so that flush=0 on the line can still override it.
	line->fields.Flush = 1;
	line->fields.Action = line->action;
	std::string rest;
	std::getline(in, rest);
	const size_t start = rest.find_first_not_of(' ');
	rest = start == std::string::npos ? "" : rest.substr(start);
	if (line->action == "chat" || line->action == "save") {
		line->fields.Value = rest;
		return true;
	}
	std::istringstream words(rest);
	std::string word;
	while (words >> word) {
		const size_t eq = word.find('=');
		if (eq == std::string::npos) {
			return false;
		}
		const std::string key = word.substr(0, eq);
		// Taken from the unsplit text so that spaces survive: "unit=3 value=a b" gives "a b".
		// Parsing ends here, so any field after value= becomes part of the value.
		if (key == "value") {
			// The value is the rest of the line.
			line->fields.Value = rest.substr(rest.find("value=") + 6);
			return true;
		}
		if (!ParseField(key, word.substr(eq + 1), line->fields)) {
			return false;
		}
	}
	return true;
}

// Typed into the chat line and sent with Enter, as the person would.
void Chat(const std::string &text)
{
	OpenChatLine();
	int ch = 0;
	for (size_t at = 0; GetUtf8(text, at, ch);) {
		HandleChatKey(static_cast<unsigned>(ch));
	}
	HandleChatKey('\r');
}

void RunLine(const PlanLine &line)
{
	if (line.action == "chat") {
		Chat(line.fields.Value);
		return;
	}
	if (line.action == "save") {
		SaveGame(line.fields.Value);
		return;
	}
	CLogEntry e = line.fields;
	// The entry carries the cycle it really runs in: a line for cycle 100 first reached at 103 is
	// stamped 103.
	e.GameCycle = GameCycle;
	const int n = e.UnitNumber;
	// The range is tested before the slot is indexed; without a typed unit there, UnitIdent stays
	// empty and DecodeLogEntry decides.
	if (n >= 0 && static_cast<unsigned>(n) < UnitSlotFree && UnitSlots[n]->Type) {
		e.UnitIdent = UnitSlots[n]->Type->Ident;
	}
	Command command;
	const std::string why = DecodeLogEntry(e, &command);
	if (!why.empty()) {
		fprintf(stderr, "plan line %d: %s: %s\n", line.number, line.action.c_str(), why.c_str());
		return;
	}
	SendCommand(command);
}

} // namespace

bool LoadPlan(const std::string &file)
{
	std::ifstream in(file);
	if (!in) {
		fprintf(stderr, "Can't read the plan '%s'\n", file.c_str());
		return false;
	}
	std::string text;
	int number = 0;
	while (std::getline(in, text)) {
		// Skipped lines count too, so messages match the file's own numbering.
		++number;
		const size_t start = text.find_first_not_of(" \t");
		if (start == std::string::npos || text[start] == '#') {
			continue;
		}
		PlanLine line;
		line.number = number;
		if (!ParseLine(text, &line)) {
			fprintf(stderr, "%s:%d: malformed plan line\n", file.c_str(), number);
			return false;
		}
		Plan.push_back(line);
	}
	return true;
}

void RunPlanLines()
{
	for (PlanLine &line : Plan) {
		// The whole list is scanned, so cycles need not ascend in the file.
		if (!line.done && line.cycle <= GameCycle) {
			// Marked before running and never reset, so a refused order is not retried.
			line.done = true;
			RunLine(line);
		}
	}
}
