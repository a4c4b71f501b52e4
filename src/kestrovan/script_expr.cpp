// The expression builders: scripts describe computed numbers and texts.
#include "kestrovan/script.h"

// Placeholder builders; each returns its arguments unchanged for now.
static int VsfExpressionPlaceholder(lua_State *l)
{
	return lua_gettop(l);
}

void RegisterExpressionScriptFunctions(lua_State *l)
{
	static const char *const names[] = {
		"Add", "Sub", "Mul", "Div", "Min", "Max", "Rand", "GreaterThan",
		"LessThan", "Equal", "GreaterThanOrEq", "LessThanOrEq", "NotEqual",
		"VideoTextLength", "StringFind", "AttackerVar", "DefenderVar",
		"ActiveUnitVar", "Concat", "String", "InverseVideo", "UnitName",
		"SubString", "Line", "GameInfo", "If",
	};
	for (const char *name : names) {
		lua_register(l, name, VsfExpressionPlaceholder);
	}
}
