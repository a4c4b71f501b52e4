// Spells and their script functions.
#include "kestrovan/spells.h"

#include <cstring>

#include "kestrovan/script.h"

std::vector<SpellType *> SpellTypes;

SpellType *SpellTypeByName(const std::string &ident)
{
	for (SpellType *spell : SpellTypes) {
		if (spell->Ident == ident) {
			return spell;
		}
	}
	return nullptr;
}

int ParseSpellConditionFlag(lua_State *l, const char *word)
{
	static const char *const words[] = {"true", "false", "only"};
	for (int i = 0; i < 3; ++i) {
		if (!strcmp(word, words[i])) {
			return i;
		}
	}
	lua_pushfstring(l, "Bad condition result: %s", word);
	LuaError(l, lua_tostring(l, -1));
}

// Nothing to set up.
void NullSpellInit()
{
}

// For now the spell table is left as it is.
void CleanSpellTypes()
{
}

void SpellScriptRegister()
{
}

// Spells have no actions yet: every range is 0.
int SpellRange(const SpellType &)
{
	return 0;
}

// Spells have no actions yet: nothing is cast.
int CastSpell(CUnit &, const SpellType *, CUnit *, int, int)
{
	return 0;
}
