// Build restrictions: their reading from "BuildingRules" and their set-up.
#include "unit/build_restriction.h"

#include <cstring>

#include "kestrovan/script.h"
#include "unit/unittype.h"
#include "unit/unittype_script.h"

// Turns a script table into a two-level list, alternatives that each own their rules, and later
// links those rules to unit types. ParseBuildingRules walks the outer table and passes each word
// and its table to ReadRule, which creates the rule and lets the matching reader fill it. Reading
// stores type names only, so Init must run afterwards to turn them into the pointers. Deleting an
// alternative deletes its rules, so a rule must belong to just one alternative.
CBuildRestrictionAnd::~CBuildRestrictionAnd()
{
	for (CBuildRestriction *rule : And) {
		delete rule;
	}
}

void CBuildRestrictionAnd::Init()
{
	for (CBuildRestriction *rule : And) {
		rule->Init();
	}
}

void CBuildRestrictionAddOn::Init()
{
	Parent = UnitTypeByIdent(ParentName);
}

void CBuildRestrictionOnTop::Init()
{
	Parent = UnitTypeByIdent(ParentName);
}

void CBuildRestrictionDistance::Init()
{
	RestrictType = UnitTypeByIdent(RestrictTypeName);
}

void ClearBuildingRules(std::vector<CBuildRestrictionAnd *> &rules)
{
	// Deleting the alternatives frees their rules too; the list is emptied afterwards so that no
	// dangling pointer stays in it.
	for (CBuildRestrictionAnd *alternative : rules) {
		delete alternative;
	}
	rules.clear();
}

static const struct
{
	const char *text;
	int type;
} DistanceTypeWords[] = {
	{"=", DistanceEqual},         {"==", DistanceEqual},
	{"!=", DistanceNotEqual},     {"<", DistanceLessThan},
	{"<=", DistanceLessThanEqual}, {">", DistanceGreaterThan},
	{">=", DistanceGreaterThanEqual},
};

// Each reader fills its rule from the table at the top of the stack.
static void ReadDistance(lua_State *l, CBuildRestrictionDistance &rule)
{
	// lua_next needs the previous key on top of the stack, so each pass pops the value alone. Keys
	// arrive in no fixed order, so no branch may rely on another having run.
	for (lua_pushnil(l); lua_next(l, -2); lua_pop(l, 1)) {
		if (TableKeyIs(l, "Distance")) {
			rule.Distance = ScriptToNumber(l, -1);
		} else if (TableKeyIs(l, "DistanceType")) {
			const char *text = ScriptToString(l, -1);
			for (const auto &word : DistanceTypeWords) {
				if (!strcmp(text, word.text)) {
					rule.DistanceType = word.type;
				}
			}
		} else if (TableKeyIs(l, "Type")) {
			rule.RestrictTypeName = ScriptToString(l, -1);
		} else {
			LuaErrorFormat(l, "Unsupported BuildingRules distance tag: %s", TableKeyText(l));
		}
	}
}

static void ReadAddOn(lua_State *l, CBuildRestrictionAddOn &rule)
{
	for (lua_pushnil(l); lua_next(l, -2); lua_pop(l, 1)) {
		if (TableKeyIs(l, "OffsetX")) {
			rule.OffsetX = ScriptToNumber(l, -1);
		} else if (TableKeyIs(l, "OffsetY")) {
			rule.OffsetY = ScriptToNumber(l, -1);
		} else if (TableKeyIs(l, "Type")) {
			// The name is copied into the rule's own string, which outlives the value popped after
			// this pass.
			rule.ParentName = ScriptToString(l, -1);
		} else {
			LuaErrorFormat(l, "Unsupported BuildingRules addon tag: %s", TableKeyText(l));
		}
	}
}

static void ReadOnTop(lua_State *l, CBuildRestrictionOnTop &rule)
{
	for (lua_pushnil(l); lua_next(l, -2); lua_pop(l, 1)) {
		if (TableKeyIs(l, "Type")) {
			rule.ParentName = ScriptToString(l, -1);
		} else if (TableKeyIs(l, "ReplaceOnDie")) {
			rule.ReplaceOnDie = ScriptToBoolean(l, -1);
		} else if (TableKeyIs(l, "ReplaceOnBuild")) {
			rule.ReplaceOnBuild = ScriptToBoolean(l, -1);
		} else {
			LuaErrorFormat(l, "Unsupported BuildingRules ontop tag: %s", TableKeyText(l));
		}
	}
}

// Reads one rule word and its table (at the top of the stack) into a rule
// appended to the alternative first, so that nothing leaks when a key is
// refused.
static void ReadRule(lua_State *l, const char *word, CBuildRestrictionAnd &alternative)
{
	if (!strcmp(word, "distance")) {
		auto *rule = new CBuildRestrictionDistance;
		alternative.And.push_back(rule);
		ReadDistance(l, *rule);
	} else if (!strcmp(word, "addon")) {
		auto *rule = new CBuildRestrictionAddOn;
		alternative.And.push_back(rule);
		ReadAddOn(l, *rule);
	} else if (!strcmp(word, "ontop")) {
		auto *rule = new CBuildRestrictionOnTop;
		alternative.And.push_back(rule);
		ReadOnTop(l, *rule);
	} else {
		LuaErrorFormat(l, "Unsupported BuildingRules tag: %s", word);
	}
}

void ParseBuildingRules(lua_State *l, int index, std::vector<CBuildRestrictionAnd *> &rules)
{
	// Later pushes would shift what a negative index refers to, so it is made absolute first: with
	// three values on the stack, -1 becomes 3.
	if (index < 0) {
		index = lua_gettop(l) + index + 1;
	}
	if (!lua_istable(l, index)) {
		LuaError(l, "incorrect argument");
	}
	// Runs after the table check, so an argument that is not a table leaves the earlier rules in
	// place.
	ClearBuildingRules(rules);
	const int alternatives = static_cast<int>(lua_objlen(l, index));
	for (int i = 1; i <= alternatives; ++i) {
		lua_rawgeti(l, index, i);
		if (!lua_istable(l, -1)) {
			LuaError(l, "incorrect argument");
		}
		auto *alternative = new CBuildRestrictionAnd;
		// Stored before its rules are read, so an alternative cut short by a script error still
		// has an owner and is freed by the next clearing.
		rules.push_back(alternative);
		const int entries = static_cast<int>(lua_objlen(l, -1));
		// Entries come in pairs, a word and then its table: four entries give j = 1 and 3. With an
		// odd count the last word is followed by nil, which the table check refuses.
		for (int j = 1; j <= entries; j += 2) {
			lua_rawgeti(l, -1, j);
			const char *word = ScriptToString(l, -1);
			// The word now lies on top, so the alternative's table has moved from -1 to -2.
			lua_rawgeti(l, -2, j + 1);
			if (!lua_istable(l, -1)) {
				LuaError(l, "incorrect argument");
			}
			ReadRule(l, word, *alternative);
			// Word and table are popped together only after ReadRule, which still uses the word's
			// text.
			lua_pop(l, 2);
		}
		lua_pop(l, 1);
	}
}
