// The send functions and the road they choose: logged and run now, or
// queued for every host in a network game.
#include "network/send.h"

#include <cstdio>

#include "network/netgame.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "unit/upgrade.h"

namespace {

// 0xffff is the message's mark for no unit.
uint16_t UnitWire(const CUnit *unit)
{
	return unit ? static_cast<uint16_t>(unit->Slot) : 0xffff;
}

// The message of a unit command: X, Y and Dest as the row says.
void QueueUnitCommand(const Command &c, const CommandKindRow &row, int flush)
{
	int type = row.message;
	uint16_t x = 0;
	uint16_t y = 0;
	uint16_t dest = 0xffff;
	if (row.fields & FieldPosition) {
		// A coordinate of -1, meaning no position, wraps to 0xffff in the 16-bit field.
		x = static_cast<uint16_t>(c.x);
		y = static_cast<uint16_t>(c.y);
	}
	if (row.fields & FieldDest) {
		dest = UnitWire(c.dest);
	}
	// The message has no field of its own for a unit type, so the type's slot travels in dest.
	// This comes after the FieldDest step and would overwrite a destination unit.
	if (row.fields & FieldType) {
		dest = c.type ? static_cast<uint16_t>(c.type->Slot) : 0xffff;
	}
	switch (c.kind) {
	// The training-queue slot takes the place of X; a slot of -1 goes out as 0xffff.
	case CommandKind::CancelTrain: x = static_cast<uint16_t>(c.num); break;
	// The upgrade is used without a null test because SendCommand runs CheckCommand first, which
	// refuses a research command without one.
	case CommandKind::Research: x = static_cast<uint16_t>(c.upgrade->ID); break;
	case CommandKind::SpellCast:
	// The spell slot is part of the message type itself: with a base of 34, slot 3 gives type 37.
	// The highest slot a message can carry, 93, gives 127, just below the flush bit.
	case CommandKind::AutoSpellCast: type += c.num; break;
	default: break;
	}
	// Flush is bit 7 of the type byte, so type 37 with flush set is queued as 165.
	NetworkQueueCommand(type | (flush ? 0x80 : 0), UnitWire(c.unit), x, y, dest);
}

} // namespace

void SendCommand(const Command &command)
{
	const CommandKindRow &row = CommandKindInfo(command.kind);
	// What a replay or another host would refuse is refused here too, so
	// that no log holds a command that does not play back. (A spell that
	// no message could carry, in its type byte below the flush bit, is one.)
	const std::string why = CheckCommand(command);
	// The check stands before the choice of road, so a refused command is neither logged, run nor
	// queued.
	if (!why.empty()) {
		fprintf(stderr, "Command \"%s\" refused: %s\n", row.action, why.c_str());
		return;
	}
	// Without a socket the command takes effect before this function returns. With one, nothing
	// has changed in the game yet when it returns, so callers must not count on the result.
	if (GameSocket == -1) {
		LogAndRunCommand(command);
		return;
	}
	// Commands between players carry no unit and go out as extended messages, with type 0 for
	// diplomacy and 1 for shared vision. They must leave here, since QueueUnitCommand would send
	// them with an empty unit field.
	if (row.fields & FieldPlayers) {
		const int ext = command.kind == CommandKind::Diplomacy ? 0 : 1;
		const int state = ext == 0 ? command.state : (command.state & 0xff);
		NetworkQueueExtendedCommand(ext, 255, static_cast<uint16_t>(command.player),
		                            static_cast<uint16_t>(state),
		                            static_cast<uint16_t>(command.other), 0);
		return;
	}
	// A row marked FlushAlways overrides the caller's flush, so such an order is sent with the bit
	// set even when the caller passed 0.
	QueueUnitCommand(command, row, (row.fields & FlushAlways) ? 1 : command.flush);
}

namespace {

// Leaves x and y at -1 and dest null, the defaults of Command, which stand for no position and no
// destination. Callers that name no flush get 1.
Command UnitCommand(CommandKind kind, CUnit &unit, int flush = 1)
{
	Command c;
	c.kind = kind;
	c.unit = &unit;
	c.flush = flush;
	return c;
}

// Builds on UnitCommand and adds the place and the destination. Either may be absent: -1 for the
// coordinates, null for dest.
Command AtCommand(CommandKind kind, CUnit &unit, int x, int y, CUnit *dest, int flush)
{
	Command c = UnitCommand(kind, unit, flush);
	c.x = x;
	c.y = y;
	c.dest = dest;
	return c;
}

} // namespace

void SendCommandStop(CUnit &unit)
{
	SendCommand(UnitCommand(CommandKind::Stop, unit));
}

void SendCommandStandGround(CUnit &unit, int flush)
{
	SendCommand(UnitCommand(CommandKind::StandGround, unit, flush));
}

void SendCommandFollow(CUnit &unit, CUnit &dest, int flush)
{
	// The target is a unit, so the position stays -1, -1.
	SendCommand(AtCommand(CommandKind::Follow, unit, -1, -1, &dest, flush));
}

void SendCommandMove(CUnit &unit, int x, int y, int flush)
{
	SendCommand(AtCommand(CommandKind::Move, unit, x, y, nullptr, flush));
}

void SendCommandRepair(CUnit &unit, int x, int y, CUnit *dest, int flush)
{
	SendCommand(AtCommand(CommandKind::Repair, unit, x, y, dest, flush));
}

// On or off travels as X; no position (-1) on either road.
void SendCommandAutoRepair(CUnit &unit, int on)
{
	Command c = AtCommand(CommandKind::AutoRepair, unit, on, -1, nullptr, 1);
	// DecodeLogEntry also sets 0 for this kind, so a command sent and the same one replayed hold
	// equal values.
	c.num = 0;
	SendCommand(c);
}

void SendCommandAttack(CUnit &unit, int x, int y, CUnit *dest, int flush)
{
	SendCommand(AtCommand(CommandKind::Attack, unit, x, y, dest, flush));
}

void SendCommandAttackGround(CUnit &unit, int x, int y, int flush)
{
	SendCommand(AtCommand(CommandKind::AttackGround, unit, x, y, nullptr, flush));
}

void SendCommandPatrol(CUnit &unit, int x, int y, int flush)
{
	SendCommand(AtCommand(CommandKind::Patrol, unit, x, y, nullptr, flush));
}

void SendCommandBoard(CUnit &unit, int x, int y, CUnit &dest, int flush)
{
	SendCommand(AtCommand(CommandKind::Board, unit, x, y, &dest, flush));
}

void SendCommandUnload(CUnit &unit, int x, int y, CUnit *what, int flush)
{
	SendCommand(AtCommand(CommandKind::Unload, unit, x, y, what, flush));
}

void SendCommandBuild(CUnit &unit, int x, int y, CUnitType &what, int flush)
{
	Command c = AtCommand(CommandKind::Build, unit, x, y, nullptr, flush);
	// The type to build has its own field in Command; only on the network does it share the
	// message's dest field.
	c.type = &what;
	SendCommand(c);
}

void SendCommandDismiss(CUnit &unit)
{
	SendCommand(UnitCommand(CommandKind::Dismiss, unit));
}

void SendCommandResourceLoc(CUnit &unit, int x, int y, int flush)
{
	SendCommand(AtCommand(CommandKind::ResourceLoc, unit, x, y, nullptr, flush));
}

void SendCommandResource(CUnit &unit, CUnit &dest, int flush)
{
	SendCommand(AtCommand(CommandKind::Resource, unit, -1, -1, &dest, flush));
}

void SendCommandReturn(CUnit &unit, CUnit *dest, int flush)
{
	// Unlike the resource order, this one may name no destination: a null dest is passed on as it
	// is and becomes 0xffff in a message.
	SendCommand(AtCommand(CommandKind::Return, unit, -1, -1, dest, flush));
}

void SendCommandTrain(CUnit &unit, CUnitType &what, int flush)
{
	Command c = UnitCommand(CommandKind::Train, unit, flush);
	c.type = &what;
	SendCommand(c);
}

void SendCommandCancelTrain(CUnit &unit, int slot, const CUnitType *type)
{
	Command c = UnitCommand(CommandKind::CancelTrain, unit);
	c.num = slot;
	// The cast is needed only because Command holds a non-const pointer; the send code here just
	// reads the type's slot. A null type is allowed and is sent as 0xffff.
	c.type = const_cast<CUnitType *>(type);
	SendCommand(c);
}

void SendCommandUpgradeTo(CUnit &unit, CUnitType &what, int flush)
{
	Command c = UnitCommand(CommandKind::UpgradeTo, unit, flush);
	c.type = &what;
	SendCommand(c);
}

void SendCommandCancelUpgradeTo(CUnit &unit)
{
	SendCommand(UnitCommand(CommandKind::CancelUpgradeTo, unit));
}

void SendCommandResearch(CUnit &unit, CUpgrade &what, int flush)
{
	Command c = UnitCommand(CommandKind::Research, unit, flush);
	c.upgrade = &what;
	SendCommand(c);
}

void SendCommandCancelResearch(CUnit &unit)
{
	SendCommand(UnitCommand(CommandKind::CancelResearch, unit));
}

void SendCommandSpellCast(CUnit &unit, int x, int y, CUnit *dest, int spell, int flush)
{
	Command c = AtCommand(CommandKind::SpellCast, unit, x, y, dest, flush);
	// The spell is given by its slot number, which CheckCommand tests against the spell table
	// before the message type is formed from it.
	c.num = spell;
	SendCommand(c);
}

void SendCommandAutoSpellCast(CUnit &unit, int spell, int on)
{
	// On or off travels as X with Y at -1, as for auto-repair, because num is already taken by the
	// spell slot.
	Command c = AtCommand(CommandKind::AutoSpellCast, unit, on, -1, nullptr, 1);
	c.num = spell;
	SendCommand(c);
}

namespace {

// The acting unit stays null, so these commands must be told apart by FieldPlayers before anything
// reads the unit. Flush is 0 here, and SendCommand queues them with 0 as well.
Command PlayersCommand(CommandKind kind, int player, int state, int other)
{
	Command c;
	c.kind = kind;
	c.flush = 0;
	c.player = player;
	c.state = state;
	c.other = other;
	return c;
}

} // namespace

void SendCommandDiplomacy(int player, int state, int other)
{
	SendCommand(PlayersCommand(CommandKind::Diplomacy, player, state, other));
}

void SendCommandSharedVision(int player, int state, int other)
{
	// The state is passed on as a number; a replay reads it back from the entry's Value as 0 or 1.
	SendCommand(PlayersCommand(CommandKind::SharedVision, player, state, other));
}
