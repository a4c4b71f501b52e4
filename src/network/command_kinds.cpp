// The table of command kinds: for each, the log's Action, the message type
// and the fields its log line and message carry.
#include "network/send.h"

#include <cstring>

namespace {

// Holds one row per command kind, and turns a kind or a log action into its row and a diplomacy
// state into its word and back. Lookup by kind indexes the table directly, while lookup by action
// scans it and compares text. The rows must therefore stay in the numeric order of CommandKind,
// since the lookup does not look at a row's own kind.
const CommandKindRow Rows[CommandKindCount] = {
	{CommandKind::Stop, "stop", 11, FlushAlways},
	{CommandKind::StandGround, "stand-ground", 12, 0},
	{CommandKind::Follow, "follow", 13, FieldDest},
	{CommandKind::Move, "move", 14, FieldPosition},
	{CommandKind::Repair, "repair", 15, FieldPosition | FieldDest},
	{CommandKind::AutoRepair, "auto-repair", 16, FieldPosition | FieldNum | FlushAlways},
	{CommandKind::Attack, "attack", 17, FieldPosition | FieldDest},
	{CommandKind::AttackGround, "attack-ground", 18, FieldPosition},
	{CommandKind::Patrol, "patrol", 19, FieldPosition},
	{CommandKind::Board, "board", 20, FieldPosition | FieldDest},
	{CommandKind::Unload, "unload", 21, FieldPosition | FieldDest},
	{CommandKind::Build, "build", 22, FieldPosition | FieldType},
	{CommandKind::Dismiss, "dismiss", 23, FlushAlways},
	{CommandKind::ResourceLoc, "resource-loc", 24, FieldPosition},
	{CommandKind::Resource, "resource", 25, FieldDest},
	{CommandKind::Return, "return", 26, FieldDest},
	{CommandKind::Train, "train", 27, FieldType},
	{CommandKind::CancelTrain, "cancel-train", 28, FieldType | FieldNum | FlushAlways},
	{CommandKind::UpgradeTo, "upgrade-to", 29, FieldType},
	{CommandKind::CancelUpgradeTo, "cancel-upgrade-to", 30, FlushAlways},
	{CommandKind::Research, "research", 31, FieldUpgrade},
	{CommandKind::CancelResearch, "cancel-research", 32, FlushAlways},
	{CommandKind::SpellCast, "spell-cast", MessageSpellFirst, FieldPosition | FieldDest | FieldNum},
	{CommandKind::AutoSpellCast, "auto-spell-cast", MessageSpellFirst,
	 FieldPosition | FieldNum | FlushAlways},
	{CommandKind::Diplomacy, "diplomacy", MessageExtended, FieldPlayers},
	{CommandKind::SharedVision, "shared-vision", MessageExtended, FieldPlayers},
};

// A word's place is its state number: 0 is allied, 3 is crazy. The two functions below count to 4
// themselves, so a fifth word means changing both.
const char *const DiplomacyNames[] = {"allied", "neutral", "enemy", "crazy"};

} // namespace

const CommandKindRow &CommandKindInfo(CommandKind kind)
{
	// The kind becomes the index unchecked, so it must lie between 0 and CommandKindCount - 1.
	return Rows[static_cast<int>(kind)];
}

const CommandKindRow *CommandKindByAction(const std::string &action)
{
	for (const CommandKindRow &row : Rows) {
		if (action == row.action) {
			return &row;
		}
	}
	// Actions that have no row, such as "input" and "quit", end here.
	return nullptr;
}

const char *DiplomacyStateName(int state)
{
	// State 2 gives "enemy"; -1 and 4 give null.
	return state >= 0 && state < 4 ? DiplomacyNames[state] : nullptr;
}

int DiplomacyStateByName(const std::string &word)
{
	for (int i = 0; i < 4; ++i) {
		if (word == DiplomacyNames[i]) {
			return i;
		}
	}
	return -1;
}
