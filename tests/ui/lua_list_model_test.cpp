// The script list model: its rows from a table, with the table's field n
// read as the script library's size.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "ui/lua_list_model.h"

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

namespace {

// Runs the chunk, which returns a table, and fills a model from it; the
// rows and the error text (empty when none).
std::pair<std::vector<std::string>, std::string> RowsOf(const char *chunk)
{
	lua_State *l = luaL_newstate();
	LuaListModel model;
	model.List = {"old row"};
	std::string error;
	if (luaL_dostring(l, chunk)) {
		error = lua_tostring(l, -1);
	} else {
		lua_pushcfunction(l, [](lua_State *s) {
			static_cast<LuaListModel *>(lua_touserdata(s, 1))->setList(s, 2);
			return 0;
		});
		lua_pushlightuserdata(l, &model);
		lua_pushvalue(l, -3);
		if (lua_pcall(l, 2, 0, 0)) {
			error = lua_tostring(l, -1);
		}
	}
	lua_close(l);
	return {model.List, error};
}

} // namespace

TEST(LuaListModel, RowsComeFromTheTableAndItsFieldN)
{
	const struct {
		const char *Chunk;
		std::vector<std::string> Rows;
		bool Fails;
	} cases[] = {
		{"return {}", {}, false},
		{"return {'a', 'b', 'c'}", {"a", "b", "c"}, false},
		{"return {'a', 'b', 'c', n = 2}", {"a", "b"}, false},
		{"return {'a', n = 0}", {}, false},
		{"return {'a', 'b', n = -1}", {"a", "b"}, false}, // no size: the length
		{"return {'a', 'b', n = 'x'}", {"a", "b"}, false},
		{"return {'a', 5}", {"a"}, true},                  // a number is no row
		{"return {'a', n = 3}", {"a"}, true},              // a missing row
		{"return {'a', n = 1e300}", {"a"}, true},
	};
	for (const auto &c : cases) {
		const auto got = RowsOf(c.Chunk);
		EXPECT_EQ(c.Rows, got.first) << c.Chunk;
		EXPECT_EQ(c.Fails, !got.second.empty()) << c.Chunk << ": " << got.second;
	}
	LuaListModel model;
	model.List = {"x", "y"};
	EXPECT_EQ(2, model.getNumberOfElements());
	EXPECT_EQ("y", model.getElementAt(1));
	EXPECT_EQ("", model.getElementAt(2));
}
