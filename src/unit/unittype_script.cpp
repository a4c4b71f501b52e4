// Script functions of unit types: their registration, the script values that
// stand for a type, and the small look-up and naming functions.
#include "unit/unittype_script.h"

#include <cstring>

#include "unit/animation.h"
#include "unit/decoration.h"
#include "unit/unit_variables.h"
#include "unit/unittype.h"
#include "kestrovan/script_core.h"

// The script value of a unit type: a userdata block holding this tag and the
// type (null for an identifier that names no type).
enum { UnitTypeValueTag = 100 };
struct UnitTypeValue
{
	int Tag;
	CUnitType *Type;
};

static void PushUnitTypeValue(lua_State *l, CUnitType *type)
{
	auto *value = static_cast<UnitTypeValue *>(lua_newuserdata(l, sizeof(UnitTypeValue)));
	value->Tag = UnitTypeValueTag;
	value->Type = type;
}

int GetResourceByName(lua_State *l)
{
	const char *name = ScriptToString(l, -1);
	const int resource = FindResourceByName(name);
	if (resource < 0) {
		LuaErrorFormat(l, "Unsupported resource tag: %s", name);
	}
	return resource;
}

CUnitType *VsfGetUnitType(lua_State *l)
{
	if (lua_isstring(l, -1)) {
		return UnitTypeByIdent(lua_tostring(l, -1));
	}
	if (lua_isuserdata(l, -1) && lua_objlen(l, -1) >= sizeof(UnitTypeValue)) {
		const auto *value = static_cast<const UnitTypeValue *>(lua_touserdata(l, -1));
		if (value && value->Tag == UnitTypeValueTag) {
			return value->Type;
		}
	}
	LuaError(l, "VsfGetUnitType: not a unit-type");
}

CUnitType &VsfDefinedUnitType(lua_State *l)
{
	CUnitType *type = VsfGetUnitType(l);
	if (!type) {
		const char *text = lua_isstring(l, -1) ? lua_tostring(l, -1) : "(unknown)";
		LuaErrorFormat(l, "unit '%s' not defined", text);
	}
	return *type;
}

// The type named by argument 1.
static CUnitType &CheckedUnitType(lua_State *l)
{
	lua_pushvalue(l, 1);
	CUnitType &type = VsfDefinedUnitType(l);
	lua_pop(l, 1);
	return type;
}

// UnitType(ident): the script value of a type.
static int VsfUnitType(lua_State *l)
{
	LuaCheckArgs(l, 1);
	PushUnitTypeValue(l, UnitTypeByIdent(ScriptToString(l, 1)));
	return 1;
}

// UnitTypeArray(): the script values of every type, in slot order.
static int VsfUnitTypeArray(lua_State *l)
{
	LuaCheckArgs(l, 0);
	lua_createtable(l, static_cast<int>(UnitTypes.size()), 0);
	for (size_t i = 0; i < UnitTypes.size(); ++i) {
		PushUnitTypeValue(l, UnitTypes[i]);
		lua_rawseti(l, -2, static_cast<int>(i + 1));
	}
	return 1;
}

static int VsfGetUnitTypeIdent(lua_State *l)
{
	LuaCheckArgs(l, 1);
	lua_pushstring(l, CheckedUnitType(l).Ident.c_str());
	return 1;
}

static int VsfGetUnitTypeName(lua_State *l)
{
	LuaCheckArgs(l, 1);
	lua_pushstring(l, CheckedUnitType(l).Name.c_str());
	return 1;
}

static int VsfSetUnitTypeName(lua_State *l)
{
	LuaCheckArgs(l, 2);
	CUnitType &type = CheckedUnitType(l);
	type.Name = ScriptToString(l, 2);
	lua_pushvalue(l, 2);
	return 1;
}

void UnitTypeScriptRegister()
{
	lua_register(Lua, "DefineUnitType", VsfDefineUnitType);
	lua_register(Lua, "DefineUnitStats", VsfDefineUnitStats);
	VariableScriptRegister(Lua); // DefineBoolFlags, DefineVariables
	lua_register(Lua, "DefineDecorations", VsfDefineDecorations);
	// Types made before a variable or flag is defined get room for it.
	AddDefinitionGrowthHook(ExtendUnitTypeDefinitionArrays);
	// The built-in variables and flags exist before any script defines more.
	InitDefinedVariables();
	lua_register(Lua, "UnitType", VsfUnitType);
	lua_register(Lua, "UnitTypeArray", VsfUnitTypeArray);
	lua_register(Lua, "GetUnitTypeIdent", VsfGetUnitTypeIdent);
	lua_register(Lua, "GetUnitTypeName", VsfGetUnitTypeName);
	lua_register(Lua, "SetUnitTypeName", VsfSetUnitTypeName);
	AnimationScriptRegister(Lua); // DefineAnimations
}
