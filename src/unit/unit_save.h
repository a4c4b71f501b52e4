// The units section of saved games: the slot pool and one Unit call per
// live unit, and their loaders SlotUsage, Unit and the order reader.
#pragma once

#include <string>

class CFileStream;
class COrder;
struct lua_State;

// The whole section; called by SaveGame in its fixed order.
void SaveUnits(CFileStream &file);
class CUnit;
// The key of the order data as the unit's current action and stage read
// it: "resource-active", "data-move", "data-train", ... A harvest order on
// the way and a repair order before the work read it as a path.
const char *OrderDataKeyFor(const CUnit &unit);
// One order as a table (also used by the computer players' section).
void SaveOrder(const COrder &order, CFileStream &file);

// The saved order table on top of the stack into order; raises a script
// error for a key or value it does not take. The goal is stored without a
// new reference: the saved counts already hold it.
void VsfParseOrder(lua_State *l, COrder &order);
// Script functions SlotUsage and Unit.
int VsfSlotUsage(lua_State *l);
int VsfUnit(lua_State *l);
// After a saved game has run: every slot the pool was given holds a loaded
// unit or waits on the free list, and every unit a unit names (goals,
// containers, builders) was loaded; then every player's unit table takes
// the order the file gave it. False with the reason in *error.
bool CheckLoadedUnits(std::string *error);
