// The script side of orders for headless scenarios: FollowUnit gives a
// follow order through the command functions and GetSyncHash tells what the
// game has computed.
#include "orders/commands.h"

#include "kestrovan/script.h"
#include "orders/actions.h"
#include "unit/unit.h"

namespace {

// FollowUnit(slot, goal slot): the unit follows the goal, with flush.
int VsfFollowUnit(lua_State *l)
{
	LuaCheckArgs(l, 2);
	CommandFollow(UnitSlotArgument(l, 1), UnitSlotArgument(l, 2), 1);
	return 0;
}

// GetSyncHash(): the hash of every unit's state so far, as the network
// check compares it.
int VsfGetSyncHash(lua_State *l)
{
	LuaCheckArgs(l, 0);
	lua_pushnumber(l, SyncHash);
	return 1;
}

} // namespace

void RegisterOrderScript()
{
	lua_register(Lua, "FollowUnit", VsfFollowUnit);
	lua_register(Lua, "GetSyncHash", VsfGetSyncHash);
}
