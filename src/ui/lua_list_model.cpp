// The list model of the list widgets, filled from a script table.
#include "ui/lua_list_model.h"

#include "kestrovan/script.h"

std::string LuaListModel::getElementAt(int i)
{
	if (i < 0 || static_cast<size_t>(i) >= List.size()) {
		return "";
	}
	return List[i];
}

int LuaListModel::TableSize(lua_State *l, int index)
{
	if (index < 0 && index > LUA_REGISTRYINDEX) {
		index = lua_gettop(l) + index + 1;
	}
	// The table's field n when it holds a number not below 0, else its
	// length: the size the script library's compatibility switch gives,
	// which this build of the library lacks.
	lua_pushliteral(l, "n");
	lua_rawget(l, index);
	const int n = lua_isnumber(l, -1) ? ScriptNumberTo<int>(lua_tonumber(l, -1)) : -1;
	lua_pop(l, 1);
	return n < 0 ? static_cast<int>(lua_objlen(l, index)) : n;
}

void LuaListModel::setList(lua_State *l, int index)
{
	if (index < 0 && index > LUA_REGISTRYINDEX) {
		index = lua_gettop(l) + index + 1;
	}
	List.clear();
	const int n = TableSize(l, index);
	for (int i = 1; i <= n; ++i) {
		lua_rawgeti(l, index, i);
		List.push_back(ScriptToString(l, -1));
		lua_pop(l, 1);
	}
}
