// A widget list model whose rows come from a script table of strings.
#pragma once

#include <string>
#include <vector>

#include <guichan/listmodel.hpp>

struct lua_State;

class LuaListModel : public gcn::ListModel
{
public:
	int getNumberOfElements() override { return static_cast<int>(List.size()); }
	// A copy of row i; an index outside the rows gives the empty text.
	std::string getElementAt(int i) override;

	// The rows become the entries 1 ... n of the table at the index, n its
	// field "n" when that is a number, else its length. An entry that is
	// not a string raises the script library's type error; the rows read
	// before it stay.
	void setList(lua_State *l, int index);
	// The number of rows setList takes from the table at the index.
	static int TableSize(lua_State *l, int index);

	std::vector<std::string> List;
};
