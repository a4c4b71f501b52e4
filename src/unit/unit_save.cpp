// The units section of saved games: SlotUsage with the pool's slot counter
// and free list, then one Unit call per live unit with every member that
// the game needs, its order queue and its three held orders.
#include "unit/unit_save.h"

#include <cstdio>
#include <string>

#include "kestrovan/construct.h"
#include "kestrovan/iolib.h"
#include "kestrovan/player.h"
#include "kestrovan/script_core.h"
#include "kestrovan/script_literal.h"
#include "kestrovan/spells.h"
#include "orders/harvest.h"
#include "orders/order.h"
#include "unit/animation.h"
#include "unit/unit.h"
#include "unit/unit_variables.h"
#include "unit/unittype.h"
#include "unit/upgrade.h"

namespace {

// An identifier or name as a script string literal.
std::string Quoted(const std::string &text)
{
	return ScriptStringLiteral(text);
}

// The construction frame of a building under construction by its place in
// its type's construction; 0 without one.
int BuiltFrameIndex(const CUnit &unit)
{
	const CConstruction *construction = unit.Type->Construction;
	const int index =
		construction ? ConstructionFrameIndex(*construction, unit.OrderData.Built.Frame) : -1;
	return index < 0 ? 0 : index;
}

} // namespace

const char *OrderDataKeyFor(const CUnit &unit)
{
	switch (unit.CurrentAction()) {
	case UnitActionStill: return unit.Type->GivesResource ? "resource-active" : "data-move";
	case UnitActionTrain: return "data-train";
	case UnitActionUpgradeTo: return "data-upgrade-to";
	case UnitActionResearch: return "data-research";
	case UnitActionBuilt: return "data-built";
	case UnitActionResource:
		return HarvestStageWalks(unit.SubAction) ? "data-move" : "data-res-worker";
	case UnitActionRepair: return unit.SubAction == RepairWorking ? "data-repair" : "data-move";
	default: return "data-move";
	}
}

namespace {

void SaveMoveData(const CUnitOrderData &data, CFileStream &file)
{
	file.Printf(",\n  \"data-move\", {");
	// The byte counts a blocked unit's waits too: a count above 1 follows
	// the word, which alone stands for 1.
	if (data.Move.Fast == 1) {
		file.Printf("\"fast\", ");
	} else if (data.Move.Fast) {
		file.Printf("\"fast\", %d, ", data.Move.Fast);
	}
	if (data.Move.Length > 0) {
		file.Printf("\"path\", {");
		for (int i = 0; i < data.Move.Length; ++i) {
			file.Printf("%d, ", data.Move.Path[i]);
		}
		file.Printf("},");
	}
	file.Printf("}");
}

// The order data in the view OrderDataKeyFor names.
void SaveOrderData(const CUnit &unit, CFileStream &file)
{
	char ref[6];
	const CUnitOrderData &data = unit.OrderData;
	const std::string key = OrderDataKeyFor(unit);
	if (key == "resource-active") {
		file.Printf(", \"resource-active\", %d", data.Resource.Active);
	} else if (key == "data-train") {
		file.Printf(",\n  \"data-train\", {\"ticks\", %d, }", data.Train.Ticks);
	} else if (key == "data-upgrade-to") {
		file.Printf(",\n  \"data-upgrade-to\", {\"ticks\", %d,}", data.UpgradeTo.Ticks);
	} else if (key == "data-research") {
		file.Printf(",\n  \"data-research\", {\"ident\", %s,}",
		            Quoted(data.Research ? data.Research->Ident : "").c_str());
	} else if (key == "data-built") {
		file.Printf(",\n  \"data-built\", {");
		if (data.Built.Worker) {
			file.Printf("\"worker\", \"%s\", ", UnitReference(*data.Built.Worker, ref));
		}
		// The frame by its place in the type's construction.
		file.Printf("\"progress\", %d, \"frame\", %d,", data.Built.Progress,
		            BuiltFrameIndex(unit));
		if (data.Built.Cancel) {
			file.Printf(" \"cancel\",");
		}
		file.Printf("}");
	} else if (key == "data-res-worker") {
		file.Printf(", \"data-res-worker\", {\"time-to-harvest\", %d,",
		            data.ResWorker.TimeToHarvest);
		if (data.ResWorker.DoneHarvesting) {
			file.Printf(" \"done-harvesting\",");
		}
		file.Printf("}");
	} else if (key == "data-repair") {
		file.Printf(",\n  \"data-repair\", {\"cycles\", %d,}", data.Repair.Cycles);
	} else {
		SaveMoveData(data, file);
	}
}

void SaveVariables(const CUnit &unit, CFileStream &file)
{
	for (size_t i = 0; i < VariableNames.size(); ++i) {
		const CUnitVariable var = i < unit.Variable.size() ? unit.Variable[i] : CUnitVariable();
		file.Printf("%s, {Value = %d, Max = %d, Increase = %d, Enable = %s},\n  ",
		            Quoted(VariableNames[i]).c_str(), var.Value, var.Max, var.Increase,
		            var.Enable ? "true" : "false");
	}
}

// The units inside, from the one before UnitInside in the ring backwards.
void SaveContained(const CUnit &unit, CFileStream &file)
{
	char ref[6];
	file.Printf("\n  \"units-contained\", {");
	const CUnit *inside = unit.UnitInside->PrevContained;
	for (int i = 0; i < unit.InsideCount; ++i) {
		file.Printf("%s\"%s\"", i ? ", " : "", UnitReference(*inside, ref));
		inside = inside->PrevContained;
	}
	file.Printf("},\n  ");
}

// A key that stands alone, written when the unit has the flag.
void Flag(CFileStream &file, bool on, const char *text)
{
	if (on) {
		file.Printf("%s", text);
	}
}

// Whose statistics the unit uses: its type's for its owner, except for a
// corpse, which keeps those of the unit it was ("stats-type" names that
// type, so that its missiles still in flight hit as hard after a load).
void SaveStatsOwner(const CUnit &unit, CFileStream &file)
{
	const CUnitType *type = unit.Type;
	int player = unit.Player->Index;
	for (const CUnitType *t : UnitTypes) {
		if (unit.Stats >= t->Stats && unit.Stats < t->Stats + PlayerMax) {
			type = t;
			player = int(unit.Stats - t->Stats);
		}
	}
	if (type != unit.Type) {
		file.Printf("\"stats-type\", %s, ", Quoted(type->Ident).c_str());
	}
	file.Printf("\"stats\", %d,\n  ", player);
}

void SaveUnit(const CUnit &unit, CFileStream &file)
{
	file.Printf("\nUnit(%d, ", unit.Slot);
	file.Printf("\"type\", %s, ", Quoted(unit.Type->Ident).c_str());
	if (unit.SeenState.Type) {
		file.Printf("\"seen-type\", %s, ", Quoted(unit.SeenState.Type->Ident).c_str());
	}
	file.Printf("\"player\", %d,\n  ", unit.Player->Index);
	if (unit.Next) {
		file.Printf("\"next\", %d, ", unit.Next->Slot);
	}
	file.Printf("\"tile\", {%d, %d}, ", unit.X, unit.Y);
	file.Printf("\"refs\", %u, ", unit.Refs);
	SaveStatsOwner(unit, file);
	file.Printf("\"pixel\", {%d, %d}, ", unit.IX, unit.IY);
	file.Printf("\"seen-pixel\", {%d, %d}, ", unit.SeenState.IX, unit.SeenState.IY);
	// Where the picture under fog stands, and the building site's step it
	// shows: the fogged unit is drawn from them.
	file.Printf("\"seen-tile\", {%d, %d}, ", unit.SeenState.X, unit.SeenState.Y);
	const CUnitType *seenType = unit.SeenState.Type;
	if (seenType && seenType->Construction && unit.SeenState.CFrame) {
		const int index = ConstructionFrameIndex(*seenType->Construction, unit.SeenState.CFrame);
		if (index >= 0) {
			file.Printf("\"seen-cframe\", %d, ", index);
		}
	}
	file.Printf("\"frame\", %d, ", unit.Frame);
	if (unit.SeenState.Frame == 0x7fffffff) {
		file.Printf("\"not-seen\", ");
	} else {
		file.Printf("\"seen\", %d, ", unit.SeenState.Frame);
	}
	file.Printf("\"direction\", %d,\n  ", unit.Direction);
	file.Printf("\"attacked\", %lu,\n ", unit.Attacked);
	file.Printf(" \"current-sight-range\", %d,", unit.CurrentSightRange);
	Flag(file, unit.Burning, " \"burning\",");
	Flag(file, unit.Destroyed, " \"destroyed\",");
	Flag(file, unit.Removed, " \"removed\",");
	Flag(file, unit.Selected, " \"selected\",");
	if (unit.RescuedFrom) {
		file.Printf(" \"rescued-from\", %d,", unit.RescuedFrom->Index);
	}
	if (unit.Container && unit.Removed) {
		file.Printf(" \"host-info\", {%d, %d, %d, %d}, ", unit.Container->X, unit.Container->Y,
		            unit.Container->Type->TileWidth, unit.Container->Type->TileHeight);
	}
	file.Printf(" \"seen-by-player\", \"%s\",\n ", PlayerMaskText(unit.SeenState.ByPlayer).c_str());
	file.Printf(" \"seen-destroyed\", \"%s\",\n ", PlayerMaskText(unit.SeenState.Destroyed).c_str());
	Flag(file, unit.Constructed, " \"constructed\",");
	Flag(file, unit.SeenState.Constructed, " \"seen-constructed\",");
	file.Printf(" \"seen-state\", %d, ", unit.SeenState.State);
	Flag(file, unit.Active, " \"active\",");
	file.Printf("\"ttl\", %lu, ", unit.TTL);
	SaveVariables(unit, file);
	file.Printf("\"group-id\", %d,\n  ", unit.GroupId);
	file.Printf("\"last-group\", %d,\n  ", unit.LastGroup);
	file.Printf("\"resources-held\", %d,\n  ", unit.ResourcesHeld);
	if (unit.CurrentResource) {
		file.Printf("\"current-resource\", %s,\n  ",
		            Quoted(DefaultResourceNames[unit.CurrentResource]).c_str());
	}
	file.Printf("\"sub-action\", %d, ", unit.SubAction);
	file.Printf("\"wait\", %d, ", unit.Wait);
	file.Printf("\"state\", %d,", unit.State);
	file.Printf("\"anim-wait\", %d,", unit.AnimState.Wait);
	const int animation = AnimationNumber(unit.AnimState.CurrAnim);
	if (animation >= 0) {
		file.Printf("\"curr-anim\", %d,", animation);
		file.Printf("\"anim\", %d,", int(unit.AnimState.Anim - unit.AnimState.CurrAnim));
	}
	Flag(file, unit.AnimState.Unbreakable, " \"unbreakable\",");
	file.Printf("\n  \"blink\", %d,", unit.Blink);
	Flag(file, unit.Moving, " \"moving\",");
	Flag(file, unit.ReCast, " \"re-cast\",");
	Flag(file, unit.Boarded, " \"boarded\",");
	Flag(file, unit.AutoRepair, " \"auto-repair\",");
	file.Printf(" \"units-boarded-count\", %d,", unit.BoardCount);
	// The unit's place in its owner's table: units leave it by giving their
	// place to the last one, so the table's order is not the order the
	// units come in, and the game walks the table in its order (computer
	// players picking workers, KillUnit taking the last listed one).
	if (unit.PlayerSlot) {
		file.Printf(" \"player-slot\", %d,", int(unit.PlayerSlot - unit.Player->Units));
	}
	if (unit.UnitInside) {
		SaveContained(unit, file);
	}
	file.Printf("\"order-count\", %d,\n  ", unit.OrderCount);
	file.Printf("\"order-flush\", %d,\n  ", unit.OrderFlush);
	file.Printf("\"orders\", {");
	for (const COrder *order : unit.Orders) {
		file.Printf("\n ");
		SaveOrder(*order, file);
		file.Printf(",");
	}
	file.Printf("},\n  \"saved-order\", ");
	SaveOrder(unit.SavedOrder, file);
	file.Printf(",\n  \"critical-order\", ");
	SaveOrder(unit.CriticalOrder, file);
	file.Printf(",\n  \"new-order\", ");
	SaveOrder(unit.NewOrder, file);
	SaveOrderData(unit, file);
	if (unit.Goal) {
		file.Printf(",\n  \"goal\", %d", unit.Goal->Slot);
	}
	for (size_t i = 0; i < unit.AutoCastSpell.size() && i < SpellTypes.size(); ++i) {
		if (unit.AutoCastSpell[i]) {
			file.Printf(",\n  \"auto-cast\", %s", Quoted(SpellTypes[i]->Ident).c_str());
		}
	}
	file.Printf(")\n");
}

} // namespace

void SaveOrder(const COrder &order, CFileStream &file)
{
	char ref[6];
	file.Printf("{");
	if (order.Action < UnitActionCount) {
		file.Printf("\"%s\",", UnitActionNames[order.Action]);
	}
	file.Printf(" \"range\", %d,", order.Range);
	file.Printf(" \"width\", %d,", order.Width);
	file.Printf(" \"height\", %d,", order.Height);
	file.Printf(" \"min-range\", %d,", order.MinRange);
	if (order.Goal) {
		// A goal destroyed but not yet released is written too: its object
		// waits for this very reference, and the loaded game releases it the
		// same way.
		file.Printf(" \"goal\", \"%s\",", UnitReference(*order.Goal, ref));
	}
	file.Printf(" \"tile\", {%d, %d},", order.X, order.Y);
	if (order.Type) {
		file.Printf(" \"type\", %s,", Quoted(order.Type->Ident).c_str());
	}
	switch (order.Action) {
	case UnitActionSpellCast:
		if (order.Arg1.Ptr) {
			file.Printf(" \"spell\", %s,",
			            Quoted(static_cast<const SpellType *>(order.Arg1.Ptr)->Ident).c_str());
		}
		break;
	case UnitActionResearch:
		if (order.Arg1.Ptr) {
			file.Printf(" \"upgrade\", %s,",
			            Quoted(static_cast<const CUpgrade *>(order.Arg1.Ptr)->Ident).c_str());
		}
		break;
	case UnitActionPatrol:
		file.Printf(" \"patrol\", {%d, %d},", order.Arg1.Int, order.Arg2);
		break;
	case UnitActionResource:
	case UnitActionReturnGoods:
		file.Printf(" \"mine\", %d,", order.Arg1.Int);
		break;
	default:
		break;
	}
	file.Printf("}");
}

void SaveUnits(CFileStream &file)
{
	file.Printf("\n--- -----------------------------------------\n");
	file.Printf("--- MODULE: units (the slot pool, then every live unit)\n\n");
	file.Printf("-- Unit slot usage bitmap\n");
	file.Printf("SlotUsage(%u", UnitSlotFree);
	for (const CUnit *unit = ReleasedHead; unit; unit = unit->Next) {
		file.Printf(", {Slot = %d, FreeCycle = %u}", unit->Slot, unit->Refs);
	}
	file.Printf(")\n");
	for (int i = 0; i < NumUnits; ++i) {
		SaveUnit(*Units[i], file);
		file.Flush();
	}
}
