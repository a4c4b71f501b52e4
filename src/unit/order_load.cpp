// The saved order reader: one order table of a saved game into a COrder.
#include "unit/unit_save.h"

#include <cstring>

#include "kestrovan/script.h"
#include "kestrovan/spells.h"
#include "map/map.h"
#include "orders/order.h"
#include "unit/unit_load_args.h"
#include "unit/unittype_script.h"
#include "unit/upgrade.h"

namespace {

// The key of an order's action words, by the action that reads them; none
// for the others.
const char *ActionWordsKeyFor(int action)
{
	switch (action) {
	case UnitActionPatrol: return "patrol";
	case UnitActionSpellCast: return "spell";
	case UnitActionResearch: return "upgrade";
	case UnitActionResource:
	case UnitActionReturnGoods: return "mine";
	default: return nullptr;
	}
}

} // namespace

void VsfParseOrder(lua_State *l, COrder &order)
{
	const int table = lua_gettop(l);
	if (!lua_istable(l, table)) {
		LuaError(l, "incorrect argument");
	}
	// The action words are one area too: only the action's own key may
	// fill them.
	const char *words = nullptr;
	const int n = int(lua_objlen(l, table));
	for (int j = 1; j <= n; ++j) {
		lua_rawgeti(l, table, j);
		const char *key = NameAt(l, -1);
		const int action = UnitActionByName(key);
		if (action >= 0) {
			order.Action = (unsigned char)action;
			lua_pop(l, 1);
			continue;
		}
		lua_rawgeti(l, table, ++j);
		const int value = lua_gettop(l);
		if (!strcmp(key, "range")) {
			// A spell's range may be unlimited.
			order.Range = int(NumberIn(l, value, 0, IntMax));
		} else if (!strcmp(key, "min-range")) {
			order.MinRange = int(NumberIn(l, value, 0, 65535));
		} else if (!strcmp(key, "width")) {
			order.Width = (unsigned char)NumberIn(l, value, 0, 255);
		} else if (!strcmp(key, "height")) {
			order.Height = (unsigned char)NumberIn(l, value, 0, 255);
		} else if (!strcmp(key, "goal")) {
			order.Goal = &ReferencedObject(l, NameAt(l, value));
		} else if (!strcmp(key, "tile")) {
			ReadOrderTile(l, value, &order.X, &order.Y);
		} else if (!strcmp(key, "type")) {
			order.Type = &UnitTypeNamed(l, NameAt(l, value));
		} else if (!strcmp(key, "patrol")) {
			ReadOrderTile(l, value, &order.Arg1.Int, &order.Arg2);
			words = "patrol";
		} else if (!strcmp(key, "spell")) {
			const char *ident = NameAt(l, value);
			SpellType *spell = SpellTypeByName(ident);
			if (!spell) {
				LuaErrorFormat(l, "Unsupported tag: %s", ident);
			}
			order.Arg1.Ptr = spell;
			words = "spell";
		} else if (!strcmp(key, "upgrade")) {
			const char *ident = NameAt(l, value);
			CUpgrade *upgrade = CUpgrade::Get(ident);
			if (!upgrade) {
				LuaErrorFormat(l, "Unsupported tag: %s", ident);
			}
			order.Arg1.Ptr = upgrade;
			words = "upgrade";
		} else if (!strcmp(key, "mine")) {
			// -1, or the tile x * 65536 + y of the map.
			const int mine = int(NumberIn(l, value, -1, IntMax));
			if (mine != -1 && !Map.IsOnMap(mine >> 16, mine & 0xFFFF)) {
				LuaError(l, "incorrect argument");
			}
			order.Arg1.Int = mine;
			words = "mine";
		} else {
			LuaErrorFormat(l, "Unsupported tag: %s", key);
		}
		lua_pop(l, 2);
	}
	if (words && (!ActionWordsKeyFor(order.Action) || strcmp(words, ActionWordsKeyFor(order.Action)))) {
		LuaErrorFormat(l, "Unsupported tag: %s", words);
	}
}

