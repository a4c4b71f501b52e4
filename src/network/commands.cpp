// The command log: the in-memory log, the log file and its text.
#include "network/commands.h"

#include <cstdio>
#include <ctime>
#include <sys/stat.h>

#include "game/game.h"
#include "kestrovan/iolib.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/script_literal.h"
#include "kestrovan/util.h"
#include "map/map.h"
#include "unit/unit.h"
#include "unit/unittype.h"

// Keeps the running game's commands as a linked list under CurrentReplay and writes the same list
// out as script text. LogCommand makes the header and opens the file when either is missing, then
// appends an entry and writes its line. WriteReplayLog prints the header and the whole list, both
// for a newly opened log file and for a saved game. CloseCommandLog ends the file and the list
// together, so the next logged command starts afresh.
CReplayHeader *CurrentReplay = nullptr;
bool CommandLogOff = false;
bool CommandLogOffByOption = false;
bool ReplayTurnedLogOff = false;

namespace {

// The open log file, or null.
CFileStream *CommandLogFile = nullptr;

// An existing directory is fine; any other failure shows when the file
// cannot be opened.
void MakeLogDirectory(const std::string &path)
{
	// Makes one level only, so a parent has to be made before its child.
	mkdir(path.c_str(), 0777);
}

// Makes each directory on the way down while building the path. Player index 2 gives a file named
// log_of_kestrovan_2.log. ThisPlayer must be set, which LogCommand checks before it comes here.
std::string LogFileName()
{
	std::string dir = "./home";
	MakeLogDirectory(dir);
	dir += "/" + GameName;
	MakeLogDirectory(dir);
	dir += "/logs";
	MakeLogDirectory(dir);
	return dir + "/log_of_kestrovan_" + std::to_string(ThisPlayer->Index) + ".log";
}

// Opens the log file for this game; false when it cannot be written.
bool OpenCommandLogFile()
{
	const std::string name = LogFileName();
	if (name.size() > 4096) {
		return false;
	}
	CommandLogFile = new CFileStream;
	if (CommandLogFile->Open(name.c_str(), CL_OPEN_WRITE) == -1) {
		delete CommandLogFile;
		// A null pointer is what makes the next LogCommand try to open the file again.
		CommandLogFile = nullptr;
		return false;
	}
	return true;
}

std::string Literal(const std::string &text)
{
	return ScriptStringLiteral(text);
}

} // namespace

// The entry must come from new, because DeleteReplayLog deletes it. Last spares a walk along the
// list for each command.
void AppendLogEntry(CReplayHeader &header, CLogEntry *entry)
{
	entry->Next = nullptr;
	if (header.Last) {
		header.Last->Next = entry;
	} else {
		// An empty list has no last entry, so the new one becomes the first as well.
		header.Commands = entry;
	}
	header.Last = entry;
}

void LogCommand(const char *action, const CUnit *unit, int flush, int x, int y, const CUnit *dest,
                const char *value, int num)
{
	// Without a local player no game runs that a log could replay.
	if (CommandLogOff || !ThisPlayer) {
		return;
	}
	const bool header = CurrentReplay == nullptr;
	if (header) {
		// This has to come before the file is written, since WriteReplayLog reads through
		// CurrentReplay.
		CurrentReplay = NewReplayHeader();
	}
	// A file opened now gets the whole log so far: the header, the entries
	// of a loaded game or those kept while the file could not be opened.
	const bool opened = !CommandLogFile && OpenCommandLogFile();
	if (opened) {
		// Done before the new entry joins the list; otherwise its line would be written here and
		// again below.
		WriteReplayLog(*CommandLogFile);
	}
	// A null action adds no entry: the call only makes sure of the header and the file, and
	// flushes.
	if (!action) {
		if (CommandLogFile) {
			CommandLogFile->Flush();
		}
		return;
	}
	CLogEntry *entry = new CLogEntry;
	entry->GameCycle = GameCycle;
	if (unit) {
		entry->UnitNumber = unit->Slot;
		entry->UnitIdent = unit->Type->Ident;
	}
	entry->Action = action;
	entry->Flush = flush;
	entry->PosX = x;
	entry->PosY = y;
	entry->DestUnitNumber = dest ? dest->Slot : -1;
	entry->Value = value ? value : "";
	entry->Num = num;
	entry->SyncRandSeed = SyncRandSeed;
	AppendLogEntry(*CurrentReplay, entry);
	if (CommandLogFile) {
		WriteLogEntry(*entry, *CommandLogFile);
		// Flushing after each entry keeps the file in step with the game instead of leaving lines
		// until it is closed.
		CommandLogFile->Flush();
	}
}

// Fields that hold their "none" value are left out. Log fills a fresh CLogEntry when it reads the
// line, so a missing key gets that same default back.
void WriteLogEntry(const CLogEntry &e, CFileStream &file)
{
	std::string line = "Log( { GameCycle = " + std::to_string(e.GameCycle) + ", ";
	if (e.UnitNumber != -1) {
		line += "UnitNumber = " + std::to_string(e.UnitNumber) + ", ";
	}
	if (!e.UnitIdent.empty()) {
		line += "UnitIdent = " + Literal(e.UnitIdent) + ", ";
	}
	line += "Action = " + Literal(e.Action) + ", ";
	line += "Flush = " + std::to_string(e.Flush) + ", ";
	// Both coordinates are left out only when both are -1; for -1 and 5 the two are written.
	if (e.PosX != -1 || e.PosY != -1) {
		line += "PosX = " + std::to_string(e.PosX) + ", PosY = " + std::to_string(e.PosY) + ", ";
	}
	if (e.DestUnitNumber != -1) {
		line += "DestUnitNumber = " + std::to_string(e.DestUnitNumber) + ", ";
	}
	if (!e.Value.empty()) {
		line += "Value = " + Literal(e.Value) + ", ";
	}
	if (e.Num != -1) {
		line += "Num = " + std::to_string(e.Num) + ", ";
	}
	// Written as a signed number, so a seed of 4294967295 appears as -1.
	line += "SyncRandSeed = " + std::to_string(static_cast<int32_t>(e.SyncRandSeed)) + " } )\n";
	// The line goes through "%s" because typed text in it may hold percent signs, which must not
	// act as a format.
	file.Printf("%s", line.c_str());
}

// CurrentReplay must not be null. The key names have to match those ReplayLog accepts, as it
// raises an error on an unknown one.
void WriteReplayLog(CFileStream &file)
{
	const CReplayHeader &h = *CurrentReplay;
	file.Printf("ReplayLog( {\n");
	file.Printf("  Comment1 = %s,\n", Literal(h.Comment1).c_str());
	file.Printf("  Comment2 = %s,\n", Literal(h.Comment2).c_str());
	file.Printf("  Comment3 = %s,\n", Literal(h.Comment3).c_str());
	file.Printf("  Date = %s,\n", Literal(h.Date).c_str());
	file.Printf("  Map = %s,\n", Literal(h.Map).c_str());
	file.Printf("  MapPath = %s,\n", Literal(h.MapPath).c_str());
	file.Printf("  MapId = %u,\n", h.MapId);
	file.Printf("  Type = %d,\n", h.Type);
	file.Printf("  Race = %d,\n", h.Race);
	file.Printf("  LocalPlayer = %d,\n", h.LocalPlayer);
	file.Printf("  Players = {\n");
	// All 16 slots are written, even unnamed ones, because ReplayLog refuses a Players table of
	// another length.
	for (int i = 0; i < 16; ++i) {
		const CReplayPlayer &p = h.Players[i];
		if (p.Name.empty()) {
			file.Printf("\t{");
		} else {
			file.Printf("\t{ Name = %s,", Literal(p.Name).c_str());
		}
		file.Printf(" Race = %d, Team = %d, Type = %d }%s\n", p.Race, p.Team, p.Type,
		            i < 15 ? "," : "");
	}
	file.Printf("  },\n");
	file.Printf("  Resource = %d,\n", h.Resource);
	file.Printf("  NumUnits = %d,\n", h.NumUnits);
	file.Printf("  Difficulty = %d,\n", h.Difficulty);
	file.Printf("  NoFow = %s,\n", h.NoFow ? "true" : "false");
	file.Printf("  RevealMap = %d,\n", h.RevealMap);
	file.Printf("  GameType = %d,\n", h.GameType);
	file.Printf("  Opponents = %d,\n", h.Opponents);
	file.Printf("  MapRichness = %d,\n", h.MapRichness);
	file.Printf("  Engine = { %d, %d, %d },\n", h.Engine[0], h.Engine[1], h.Engine[2]);
	file.Printf("  Network = { %d, %d, %d }\n", h.Network[0], h.Network[1], h.Network[2]);
	file.Printf("} )\n");
	// The entries follow the header because Log raises an error while there is no header to add
	// to.
	for (const CLogEntry *e = h.Commands; e; e = e->Next) {
		WriteLogEntry(*e, file);
	}
}

CReplayHeader *NewReplayHeader()
{
	CReplayHeader *h = new CReplayHeader;
	h->Comment1 = "Generated by Kestrovan Version " KESTROVAN_VERSION_TEXT;
	h->Comment2 = "Visit the Kestrovan project's web site for more information";
	h->Comment3 = "$Id: network/commands.cpp $";
	const time_t now = time(nullptr);
	const char *date = ctime(&now);
	// ctime ends its text with a newline after 24 characters; the cut drops it.
	h->Date = date ? std::string(date).substr(0, 24) : "";
	h->Map = Map.Info.Description;
	h->MapPath = CurrentMapPath;
	h->MapId = static_cast<uint32_t>(Map.Info.MapUID);
	// Only NetGameType 1 is logged as a single-player game; any other value becomes 2.
	h->Type = GameSettings.NetGameType == 1 ? 1 : 2;
	h->Race = 0;
	h->LocalPlayer = ThisPlayer ? ThisPlayer->Index : 0;
	for (int i = 0; i < 16; ++i) {
		h->Players[i].Name = Players[i].Name;
		// The name comes from the live player, but race, team and type come from the presets the
		// game was set up with.
		h->Players[i].Race = GameSettings.Presets[i].Race;
		h->Players[i].Team = GameSettings.Presets[i].Team;
		h->Players[i].Type = GameSettings.Presets[i].Type;
	}
	h->Resource = GameSettings.Resources;
	h->NumUnits = GameSettings.NumUnits;
	h->Difficulty = GameSettings.Difficulty;
	h->NoFow = GameSettings.NoFogOfWar;
	h->RevealMap = GameSettings.RevealMap;
	h->MapRichness = GameSettings.MapRichness;
	h->GameType = GameSettings.GameType;
	h->Opponents = GameSettings.Opponents;
	const int engine[3] = {2, 2, 3};
	const int network[3] = {0, 9, 6};
	for (int i = 0; i < 3; ++i) {
		h->Engine[i] = engine[i];
		h->Network[i] = network[i];
	}
	return h;
}

void DeleteReplayLog(CReplayHeader *header)
{
	if (!header) {
		return;
	}
	for (CLogEntry *e = header->Commands; e;) {
		// The link is read before the entry that holds it is deleted.
		CLogEntry *next = e->Next;
		delete e;
		e = next;
	}
	delete header;
}

void SaveCommandLog(CFileStream &file)
{
	if (CurrentReplay) {
		// Lua takes lines that begin with two dashes as comments, so these headings do not affect
		// loading.
		file.Printf("\n--- -----------------------------------------\n");
		file.Printf("--- MODULE: command log (the header and every command so far)\n");
		WriteReplayLog(file);
	}
}

void CloseCommandLog()
{
	if (CommandLogFile) {
		CommandLogFile->Close();
		delete CommandLogFile;
		CommandLogFile = nullptr;
	}
	// Harmless when nothing was logged, since a null header is accepted.
	DeleteReplayLog(CurrentReplay);
	CurrentReplay = nullptr;
	// The entries are gone by now, so playback must not keep a place among them.
	ResetReplayPosition();
}
