// One replay entry: decoded whole and checked, then handed to its send
// function. A bad entry changes nothing and says why once.
#include <cstdio>
#include <cstdlib>

#include "kestrovan/limits.h"
#include "kestrovan/script_literal.h"
#include "network/commands.h"
#include "network/replay.h"
#include "network/send.h"
#include "orders/commands.h"
#include "ui/script_hooks.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "unit/upgrade.h"

namespace {

// Gives null for a number outside the slots in use. A slot inside the range can still hold a
// destroyed unit, so callers must test for that.
CUnit *UnitOfNumber(int number)
{
	if (number < 0 || static_cast<unsigned>(number) >= UnitSlotFree) {
		return nullptr;
	}
	return UnitSlots[number];
}

} // namespace

std::string DecodeLogEntry(const CLogEntry &e, Command *c)
{
	const CommandKindRow *row = CommandKindByAction(e.Action);
	if (!row) {
		return "unknown action";
	}
	*c = Command();
	c->kind = row->kind;
	c->flush = e.Flush != 0;
	// Diplomacy and shared vision have no acting unit, so they are decoded and checked here,
	// before the unit lookup could refuse them.
	if (row->fields & FieldPlayers) {
		c->player = e.PosX;
		c->other = e.PosY;
		if (c->kind == CommandKind::Diplomacy) {
			c->state = DiplomacyStateByName(e.Value);
		} else {
			// Shared vision's state is a decimal number reduced to 0 or 1: "5" gives 1, while "0"
			// or text without a leading number gives 0.
			c->state = strtol(e.Value.c_str(), nullptr, 10) != 0;
		}
		return CheckCommand(*c);
	}
	c->unit = UnitOfNumber(e.UnitNumber);
	// The slot number alone is not enough: if the game has diverged from the logged one, the slot
	// may hold another kind of unit, and the order would go to it.
	if (!c->unit || c->unit->Destroyed || !c->unit->Type || c->unit->Type->Ident != e.UnitIdent) {
		return "no live unit of that number and type";
	}
	if (row->fields & FieldPosition) {
		c->x = e.PosX;
		c->y = e.PosY;
	}
	// A destination of -1 leaves dest null, and CheckCommand decides whether this kind can do
	// without one.
	if ((row->fields & FieldDest) && e.DestUnitNumber != -1) {
		c->dest = UnitOfNumber(e.DestUnitNumber);
		if (!c->dest) {
			return "no such destination unit";
		}
	}
	// A cancelled training may come with an empty Value; type then stays null instead of failing
	// the lookup.
	if ((row->fields & FieldType) && !(c->kind == CommandKind::CancelTrain && e.Value.empty())) {
		c->type = UnitTypeByIdent(e.Value);
		if (!c->type) {
			return "no such unit type";
		}
	}
	if (row->fields & FieldUpgrade) {
		c->upgrade = CUpgrade::Get(e.Value);
	}
	if (row->fields & FieldNum) {
		// Auto-repair has 0 here whatever the entry says, the same value SendCommandAutoRepair
		// sets.
		c->num = c->kind == CommandKind::AutoRepair ? 0 : e.Num;
	}
	return CheckCommand(*c);
}

void RunLogEntry(const CLogEntry &e)
{
	std::string why;
	if (e.Action == "input") {
		// Typed text goes where it went when typed: to the game's hook. It
		// is never run as script code.
		CallCheatsHook(e.Value);
		return;
	}
	if (e.Action == "quit") {
		if (e.PosX < 0 || e.PosX >= PlayerMax) {
			why = "no such player";
		} else {
			CommandQuit(e.PosX);
			return;
		}
	} else {
		Command c;
		why = DecodeLogEntry(e, &c);
		if (why.empty()) {
			SendCommand(c);
			return;
		}
	}
	fprintf(stderr, "Replay: entry %s of cycle %u skipped: %s\n",
	        ScriptStringLiteral(e.Action).c_str(), e.GameCycle, why.c_str());
}
