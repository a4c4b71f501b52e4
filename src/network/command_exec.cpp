// How a command runs: its checks, its log entry and its command function,
// and the executors that decode the messages of a network game's cycle.
#include "network/send.h"

#include <cstdio>

#include "kestrovan/limits.h"
#include "kestrovan/spells.h"
#include "kestrovan/player.h"
#include "map/map.h"
#include "network/commands.h"
#include "orders/commands.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "unit/upgrade.h"

namespace {

bool IsLive(const CUnit *unit)
{
	// A slot can still point to a destroyed unit, so a pointer that is not null is not enough.
	return unit && !unit->Destroyed && unit->Type && unit->Player;
}

bool OnMap(int x, int y)
{
	return x >= 0 && y >= 0 && x < Map.Info.MapWidth && y < Map.Info.MapHeight;
}

bool IsSpell(CommandKind kind)
{
	return kind == CommandKind::SpellCast || kind == CommandKind::AutoSpellCast;
}

// A switch (on/off) travels in X; these kinds have no tile.
bool IsSwitch(CommandKind kind)
{
	return kind == CommandKind::AutoRepair || kind == CommandKind::AutoSpellCast;
}

// The kinds that act on a destination unit and cannot do without one.
bool NeedsDest(CommandKind kind)
{
	return kind == CommandKind::Follow || kind == CommandKind::Board ||
	       kind == CommandKind::Resource;
}

// The result points into a type, an upgrade, a state name or *text, so the caller must keep text
// alive until the entry is logged. Null means the command has no value to log.
const char *LogValue(const Command &c, const CommandKindRow &row, std::string *text)
{
	if (row.fields & FieldType) {
		// A training cancel may come without a type and is logged with an empty name.
		return c.type ? c.type->Ident.c_str() : "";
	}
	if (row.fields & FieldUpgrade) {
		// Dereferenced unchecked: CheckCommand has already refused a missing upgrade.
		return c.upgrade->Ident.c_str();
	}
	if (c.kind == CommandKind::Diplomacy) {
		return DiplomacyStateName(c.state);
	}
	if (c.kind == CommandKind::SharedVision) {
		*text = c.state ? "1" : "0";
		return text->c_str();
	}
	return nullptr;
}

void RunCommand(const Command &c)
{
	// The two player commands carry no unit, so they must return before c.unit is dereferenced
	// below.
	if (c.kind == CommandKind::Diplomacy) {
		CommandDiplomacy(c.player, c.state, c.other);
		return;
	}
	if (c.kind == CommandKind::SharedVision) {
		CommandSharedVision(c.player, c.state != 0, c.other);
		return;
	}
	CUnit &u = *c.unit;
	// Relies on CheckCommand having passed. Kinds that dereference c.dest are those in NeedsDest;
	// the others hand on the pointer, which may be null.
	switch (c.kind) {
	case CommandKind::Stop: CommandStop(u); break;
	case CommandKind::StandGround: CommandStandGround(u, c.flush); break;
	case CommandKind::Follow: CommandFollow(u, *c.dest, c.flush); break;
	case CommandKind::Move: CommandMove(u, c.x, c.y, c.flush); break;
	case CommandKind::Repair: CommandRepair(u, c.x, c.y, c.dest, c.flush); break;
	case CommandKind::AutoRepair: CommandAutoRepair(u, c.x); break;
	case CommandKind::Attack: CommandAttack(u, c.x, c.y, c.dest, c.flush); break;
	case CommandKind::AttackGround: CommandAttackGround(u, c.x, c.y, c.flush); break;
	case CommandKind::Patrol: CommandPatrol(u, c.x, c.y, c.flush); break;
	case CommandKind::Board: CommandBoard(u, *c.dest, c.flush); break;
	case CommandKind::Unload: CommandUnload(u, c.x, c.y, c.dest, c.flush); break;
	case CommandKind::Build: CommandBuild(u, c.x, c.y, *c.type, c.flush); break;
	case CommandKind::Dismiss: CommandDismiss(u); break;
	case CommandKind::ResourceLoc: CommandResourceLoc(u, c.x, c.y, c.flush); break;
	case CommandKind::Resource: CommandResource(u, *c.dest, c.flush); break;
	case CommandKind::Return: CommandReturn(u, c.dest, c.flush); break;
	case CommandKind::Train: CommandTrain(u, *c.type, c.flush); break;
	case CommandKind::CancelTrain: CommandCancelTrain(u, c.num, c.type); break;
	case CommandKind::UpgradeTo: CommandUpgradeTo(u, *c.type, c.flush); break;
	case CommandKind::CancelUpgradeTo: CommandCancelUpgradeTo(u); break;
	case CommandKind::Research: CommandResearch(u, *c.upgrade, c.flush); break;
	case CommandKind::CancelResearch: CommandCancelResearch(u); break;
	case CommandKind::SpellCast:
		// CheckCommand has kept num within SpellTypes.
		CommandSpellCast(u, c.x, c.y, c.dest, *SpellTypes[c.num], c.flush);
		break;
	case CommandKind::AutoSpellCast: CommandAutoSpellCast(u, c.num, c.x); break;
	// Handled above; listed so that the switch names these kinds too.
	case CommandKind::Diplomacy:
	case CommandKind::SharedVision: break;
	}
}

} // namespace

// Returns an empty string for a command that may run, otherwise the reason for refusing it.
// RunCommand repeats none of these tests.
std::string CheckCommand(const Command &c)
{
	const CommandKindRow &row = CommandKindInfo(c.kind);
	// Player commands name two players and no unit, so the unit tests below must not see them.
	if (row.fields & FieldPlayers) {
		if (c.player < 0 || c.player >= PlayerMax || c.other < 0 || c.other >= PlayerMax) {
			return "no such player";
		}
		return "";
	}
	if (!IsLive(c.unit)) {
		return "no such unit";
	}
	// A switch keeps its on/off value in x and has no tile, so testing it against the map would be
	// meaningless.
	if ((row.fields & FieldPosition) && !IsSwitch(c.kind) && !OnMap(c.x, c.y)) {
		return "position off the map";
	}
	// A missing destination passes unless NeedsDest lists the kind, but one that is given must be
	// live.
	if ((row.fields & FieldDest) && (c.dest || NeedsDest(c.kind)) && !IsLive(c.dest)) {
		return "no such destination unit";
	}
	if ((row.fields & FieldType) && !c.type && c.kind != CommandKind::CancelTrain) {
		return "no such unit type";
	}
	if ((row.fields & FieldUpgrade) && !c.upgrade) {
		return "no such upgrade";
	}
	// A spell number must fit both the range messages can carry and the list of spells actually
	// defined.
	if (IsSpell(c.kind) &&
	    (c.num < 0 || c.num >= MessageSpellSlots || c.num >= static_cast<int>(SpellTypes.size()))) {
		return "no such spell";
	}
	return "";
}

void LogAndRunCommand(const Command &c)
{
	const CommandKindRow &row = CommandKindInfo(c.kind);
	int flush = c.flush;
	int x = -1;
	int y = -1;
	// Changes only what the log shows; the command function still gets c.flush.
	if (row.fields & FlushAlways) {
		flush = 1;
	}
	if (row.fields & FieldPosition) {
		x = c.x;
		y = c.y;
	}
	// The log has no columns for players, so the pair takes the place of the position.
	if (row.fields & FieldPlayers) {
		flush = 0;
		x = c.player;
		y = c.other;
	}
	std::string text;
	const char *value = LogValue(c, row, &text);
	// A diplomacy state without a name runs unlogged.
	if (c.kind != CommandKind::Diplomacy || value) {
		// Logged before it runs, so the entry describes the unit before the command can change it.
		LogCommand(row.action, c.unit, flush, x, y, (row.fields & FieldDest) ? c.dest : nullptr,
		           value, (row.fields & FieldNum) ? c.num : -1);
	}
	RunCommand(c);
}

namespace {

CUnit *UnitOfSlot(uint16_t slot)
{
	// Slot numbers come from messages, so any value may arrive; those at or past UnitSlotFree give
	// null.
	return slot < UnitSlotFree ? UnitSlots[slot] : nullptr;
}

// A message decoded into a command; false when its type is no unit
// command or what it names does not exist.
bool DecodeUnitMessage(int type, uint16_t x, uint16_t y, uint16_t dest, Command *c)
{
	// The low seven bits are the message and the top bit is the flush flag: 0x8e is message 14
	// with flush 1.
	const int message = type & 0x7f;
	c->flush = (type & 0x80) ? 1 : 0;
	if (message >= MessageSpellFirst) {
		c->num = message - MessageSpellFirst;
		// Both spell commands share the message number, and a y of 0xffff marks the auto-cast
		// switch.
		c->kind = y == 0xffff ? CommandKind::AutoSpellCast : CommandKind::SpellCast;
	} else if (message >= 11 && message < MessageExtended) {
		// Message 11 is the enum's value 0, so the order of CommandKind is part of the message
		// format: moving an entry changes what hosts understand.
		c->kind = static_cast<CommandKind>(message - 11);
	} else {
		return false;
	}
	const CommandKindRow &row = CommandKindInfo(c->kind);
	if (row.fields & FieldPosition) {
		c->x = x;
		c->y = IsSwitch(c->kind) ? -1 : y;
	}
	// 0xffff means no destination, which CheckCommand judges later. Any other number must name a
	// unit, or decoding fails.
	if ((row.fields & FieldDest) && dest != 0xffff) {
		c->dest = UnitOfSlot(dest);
		if (!c->dest) {
			return false;
		}
	}
	// For these kinds dest carries a unit type number instead of a slot. 0xffff leaves the type
	// null, which CheckCommand accepts only for CancelTrain.
	if ((row.fields & FieldType) && dest != 0xffff) {
		if (dest >= UnitTypes.size()) {
			return false;
		}
		c->type = UnitTypes[dest];
	}
	switch (c->kind) {
	case CommandKind::AutoRepair: c->num = 0; break;
	// The cast restores the sign: 0xffff becomes -1.
	case CommandKind::CancelTrain: c->num = static_cast<int16_t>(x); break;
	case CommandKind::Research:
		// Research has no position, so x carries the upgrade's number.
		if (x >= AllUpgrades.size()) {
			return false;
		}
		c->upgrade = AllUpgrades[x];
		break;
	default: break;
	}
	return true;
}

} // namespace

// Returns false only when a command is dropped with a message; what is deliberately ignored counts
// as true.
bool ExecNetworkCommand(int player, int type, uint16_t unit, uint16_t x, uint16_t y,
                        uint16_t dest)
{
	const int message = type & 0x7f;
	// Sync, quit and chat belong to the cycle step.
	if (message == 4 || message == 6 || message == 9) {
		return true;
	}
	Command c;
	c.unit = UnitOfSlot(unit);
	// Tested before decoding, so an order that arrives too late is skipped without a complaint. An
	// empty slot goes on and is refused by CheckCommand.
	if (c.unit && c.unit->Destroyed) {
		return true; // died while the message travelled
	}
	std::string why;
	if (!DecodeUnitMessage(type, x, y, dest, &c)) {
		why = "unknown command or target";
	} else if (c.unit && c.unit->Player && c.unit->Player->Index != player) {
		why = "the unit is not the sender's";
	} else {
		why = CheckCommand(c);
	}
	if (!why.empty()) {
		fprintf(stderr, "Command %d of player %d for unit %u dropped: %s\n", message, player, unit,
		        why.c_str());
		return false;
	}
	LogAndRunCommand(c);
	return true;
}

bool ExecExtendedCommand(int player, int extType, int, int, uint16_t who, uint16_t state,
                         uint16_t other)
{
	// Other extended types are ignored, not reported as errors.
	if (extType != 0 && extType != 1) {
		return true;
	}
	Command c;
	c.kind = extType == 0 ? CommandKind::Diplomacy : CommandKind::SharedVision;
	c.flush = 0;
	c.player = who;
	// Diplomacy keeps the state as sent; shared vision reduces it to 0 or 1.
	c.state = extType == 0 ? state : (state != 0);
	c.other = other;
	std::string why = CheckCommand(c);
	// The range check comes first, so a player number that does not exist is reported as such and
	// not as a foreign one.
	if (why.empty() && who != player) {
		why = "a host changes only its own player's relations";
	}
	if (!why.empty()) {
		fprintf(stderr, "Extended command %d of player %d dropped: %s\n", extType, player,
		        why.c_str());
		return false;
	}
	LogAndRunCommand(c);
	return true;
}
