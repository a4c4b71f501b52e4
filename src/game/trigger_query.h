// The condition functions of triggers that count units and players.
#pragma once

struct lua_State;

int VsfGetNumUnitsAt(lua_State *l);
int VsfIfNearUnit(lua_State *l);
int VsfIfRescuedNearUnit(lua_State *l);
int VsfGetNumOpponents(lua_State *l);
