// The user types of the bound interface, declared in one fixed order
// before the generated declarations (which follow the generator's own).
#pragma once

struct lua_State;

constexpr int BoundUserTypeCount = 64;
extern const char *const BoundUserTypes[BoundUserTypeCount];

// Declares every user type (and its constant variant) in that order.
void DeclareBoundTypes(lua_State *l);
