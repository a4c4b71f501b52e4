// The send functions: every order the person at this host or a replay gives
// passes through one of them. Outside a network game (GameSocket is -1) the
// command is written to the command log and runs at once; in a network game
// it is only queued, and every host logs and runs it in the cycle for which
// it is due (ExecNetworkCommand, ExecExtendedCommand). The 26 send functions
// are rows of one table of command kinds (command_kinds.cpp).
#pragma once

#include <cstdint>
#include <string>

class CUnit;
class CUnitType;
class CUpgrade;

// The command kinds, in the order of their rows.
enum class CommandKind : unsigned char {
	Stop, StandGround, Follow, Move, Repair, AutoRepair, Attack, AttackGround,
	Patrol, Board, Unload, Build, Dismiss, ResourceLoc, Resource, Return,
	Train, CancelTrain, UpgradeTo, CancelUpgradeTo, Research, CancelResearch,
	SpellCast, AutoSpellCast, Diplomacy, SharedVision,
};
constexpr int CommandKindCount = 26;

// What a row's log line and message carry besides the acting unit.
enum CommandFields : unsigned {
	FieldPosition = 1 << 0, // PosX, PosY (auto-repair, auto-spell-cast: on/off, -1)
	FieldDest = 1 << 1,     // the destination unit
	FieldType = 1 << 2,     // Value: a unit type's identifier
	FieldUpgrade = 1 << 3,  // Value: an upgrade's identifier
	FieldNum = 1 << 4,      // Num: spell slot, queue slot, 0
	FieldPlayers = 1 << 5,  // PosX player, PosY other, Value the state
	FlushAlways = 1 << 6,   // logged and sent with flush 1
};

// The message type of the extended commands and the first spell type.
constexpr int MessageExtended = 33;
constexpr int MessageSpellFirst = 34;
// Spell slots a message can carry: 34 + slot stays below the flush bit.
constexpr int MessageSpellSlots = 0x80 - MessageSpellFirst;

struct CommandKindRow {
	CommandKind kind;
	const char *action; // the log's Action
	int message;        // the message type (34: plus the spell slot)
	unsigned fields;    // CommandFields
};
const CommandKindRow &CommandKindInfo(CommandKind kind);
// The row of a log Action, null for any other name.
const CommandKindRow *CommandKindByAction(const std::string &action);

// One command, decoded: what a send function was given, a message or a log
// entry holds. Unused fields keep their defaults.
struct Command {
	CommandKind kind = CommandKind::Stop;
	CUnit *unit = nullptr;
	int flush = 1;
	int x = -1, y = -1;         // tile, or on/off and -1
	CUnit *dest = nullptr;
	CUnitType *type = nullptr;
	CUpgrade *upgrade = nullptr;
	int num = -1;               // spell slot, training-queue slot, 0
	int player = -1, state = 0, other = -1; // diplomacy and shared vision
};

// The diplomacy state's word ("allied", "neutral", "enemy", "crazy"), null
// for any other state; the state of a word, -1 for any other word.
const char *DiplomacyStateName(int state);
int DiplomacyStateByName(const std::string &word);

// Empty when the command can run now: a live acting unit, a live
// destination where one is named or needed, a type or upgrade where one is
// needed, positions on the map, players below 16, a spell of the table
// (and below MessageSpellSlots). Otherwise why not, in a few words.
std::string CheckCommand(const Command &command);
// The command's road: logged and run now, or queued in a network game.
void SendCommand(const Command &command);
// Writes the command's log entry (nothing for a diplomacy state outside
// 0-3) and calls its command function; both roads end here.
void LogAndRunCommand(const Command &command);

void SendCommandStop(CUnit &unit);
void SendCommandStandGround(CUnit &unit, int flush);
void SendCommandFollow(CUnit &unit, CUnit &dest, int flush);
void SendCommandMove(CUnit &unit, int x, int y, int flush);
void SendCommandRepair(CUnit &unit, int x, int y, CUnit *dest, int flush);
void SendCommandAutoRepair(CUnit &unit, int on);
void SendCommandAttack(CUnit &unit, int x, int y, CUnit *dest, int flush);
void SendCommandAttackGround(CUnit &unit, int x, int y, int flush);
void SendCommandPatrol(CUnit &unit, int x, int y, int flush);
void SendCommandBoard(CUnit &unit, int x, int y, CUnit &dest, int flush);
void SendCommandUnload(CUnit &unit, int x, int y, CUnit *what, int flush);
void SendCommandBuild(CUnit &unit, int x, int y, CUnitType &what, int flush);
// The unit is dismissed: it dies, or its construction is cancelled.
void SendCommandDismiss(CUnit &unit);
void SendCommandResourceLoc(CUnit &unit, int x, int y, int flush);
void SendCommandResource(CUnit &unit, CUnit &dest, int flush);
void SendCommandReturn(CUnit &unit, CUnit *dest, int flush);
void SendCommandTrain(CUnit &unit, CUnitType &what, int flush);
void SendCommandCancelTrain(CUnit &unit, int slot, const CUnitType *type);
void SendCommandUpgradeTo(CUnit &unit, CUnitType &what, int flush);
void SendCommandCancelUpgradeTo(CUnit &unit);
void SendCommandResearch(CUnit &unit, CUpgrade &what, int flush);
void SendCommandCancelResearch(CUnit &unit);
void SendCommandSpellCast(CUnit &unit, int x, int y, CUnit *dest, int spell, int flush);
void SendCommandAutoSpellCast(CUnit &unit, int spell, int on);
void SendCommandDiplomacy(int player, int state, int other);
void SendCommandSharedVision(int player, int state, int other);

// The executors of the in-game protocol, for each message of a cycle's row
// of the input table; player is the row's, the host that sent it. A command
// for a unit of another player, a destroyed unit or anything CheckCommand
// refuses is dropped with a message on standard error and no log line;
// then they return false.
// Unit commands: types 11-32 and 34 and above; flush is bit 7 of type.
bool ExecNetworkCommand(int player, int type, uint16_t unit, uint16_t x, uint16_t y,
                        uint16_t dest);
// Type 33: ExtType 0 diplomacy, 1 shared vision; the flush bit and the
// second byte are not used. Only the sender's own relations change.
bool ExecExtendedCommand(int player, int extType, int flush, int second, uint16_t who,
                         uint16_t state, uint16_t other);
