// Dependency rules, their checks and their script functions.
#include "unit/depend.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "unit/unittype.h"
#include "unit/unittype_script.h"
#include "unit/upgrade.h"

namespace {

// Records which units and upgrades a player needs before a target becomes available, and answers
// that question for one player. Targets are hashed by the address of their type object into chains
// of heads, each head holding its alternatives. DefineDependency feeds AddDependency one
// requirement at a time, CheckDependByIdent walks the resulting lists, and CleanDependencies frees
// them. Because identifiers are resolved to addresses at once, unit types and upgrades must be
// defined before the rules that name them.
constexpr int DependBuckets = 101;
DependRule *DependHash[DependBuckets];

bool HasPrefix(const std::string &text, const char *prefix)
{
	return text.compare(0, strlen(prefix), prefix) == 0;
}

// The thing an identifier names: false for one without a known prefix;
// *kind is null for one that names nothing defined.
bool Resolve(const std::string &ident, unsigned char *type, const void **kind)
{
	if (HasPrefix(ident, "unit-")) {
		*type = DependRule::UnitType;
		*kind = UnitTypeByIdent(ident);
		return true;
	}
	if (HasPrefix(ident, "upgrade-")) {
		*type = DependRule::Upgrade;
		*kind = CUpgrade::Get(ident);
		return true;
	}
	return false;
}

// Returns the slot by reference so that a caller can link a first node into it.
DependRule *&Bucket(const void *kind)
{
	return DependHash[reinterpret_cast<uintptr_t>(kind) % DependBuckets];
}

DependRule *FindHead(unsigned char type, const void *kind)
{
	for (DependRule *node = Bucket(kind); node; node = node->Next) {
		if (node->Type == type && node->Kind == kind) {
			return node;
		}
	}
	return nullptr;
}

DependRule *FindOrMakeHead(unsigned char type, const void *kind)
{
	if (DependRule *head = FindHead(type, kind)) {
		return head;
	}
	// Following the link rather than the node lets the same assignment fill an empty bucket or
	// extend a chain.
	DependRule **tail = &Bucket(kind);
	while (*tail) {
		tail = &(*tail)->Next;
	}
	*tail = new DependRule;
	(*tail)->Type = type;
	(*tail)->Kind = kind;
	return *tail;
}

bool Holds(const CPlayer &player, const DependRule &requirement)
{
	if (requirement.Type == DependRule::UnitType) {
		const int have = player.CountUnitsOfType(*static_cast<const CUnitType *>(requirement.Kind));
		// A count of 0 reverses the test: 2 needs two or more units, 0 holds only while the player
		// has none.
		return requirement.Count ? have >= requirement.Count : have == 0;
	}
	const auto &upgrade = *static_cast<const CUpgrade *>(requirement.Kind);
	const bool researched = UpgradeIdAllowed(player, upgrade.ID) == 'R';
	return requirement.Count ? researched : !researched;
}

// The target is allowed to the player at all (before its rule is asked).
bool Allowed(const CPlayer &player, unsigned char type, const void *kind)
{
	if (type == DependRule::UnitType) {
		return UnitIdAllowed(player, static_cast<const CUnitType *>(kind)->Slot) != 0;
	}
	// An already researched upgrade is 'R', so it fails here as a target although it satisfies
	// Holds as a requirement.
	return UpgradeIdAllowed(player, static_cast<const CUpgrade *>(kind)->ID) == 'A';
}

} // namespace

void AddDependency(const std::string &target, const std::string &required, int count,
                   bool or_flag)
{
	unsigned char type;
	const void *kind;
	if (!Resolve(target, &type, &kind)) {
		return;
	}
	if (!kind) {
		fprintf(stderr, "DefineDependency: unknown target \"%s\", rule passed over\n",
		        target.c_str());
		return;
	}
	// The head is made before the requirement is resolved, so it stays even when the requirement
	// is dropped.
	DependRule *head = FindOrMakeHead(type, kind);
	unsigned char required_type;
	const void *required_kind;
	if (!Resolve(required, &required_type, &required_kind)) {
		return;
	}
	if (!required_kind) {
		fprintf(stderr, "DefineDependency: \"%s\" needs the unknown \"%s\", passed over\n",
		        target.c_str(), required.c_str());
		return;
	}
	auto *node = new DependRule;
	// The field is one byte: 300 and -1 are both stored as 255, while 0 stays 0.
	node->Count = count < 0 || count > 255 ? 255 : static_cast<unsigned char>(count);
	node->Type = required_type;
	node->Kind = required_kind;
	// Adding A, then B without the flag, then C with it gives C or (B and A); a further D without
	// the flag joins C, the newest alternative.
	if (or_flag || !head->Rule) {
		node->Next = head->Rule;
	} else {
		// The node heads the first alternative; the old head of it moves
		// into its requirements and leaves the alternatives' chain, so each
		// node is reachable, and freed, once.
		DependRule *first = head->Rule;
		node->Next = first->Next;
		first->Next = nullptr;
		node->Rule = first;
	}
	head->Rule = node;
}

int CheckDependByIdent(const CPlayer &player, const std::string &ident)
{
	unsigned char type;
	const void *kind;
	// The order matters: kind is unset when Resolve fails, and Allowed dereferences it.
	if (!Resolve(ident, &type, &kind) || !kind || !Allowed(player, type, kind)) {
		return 0;
	}
	const DependRule *head = FindHead(type, kind);
	if (!head) {
		return 1;
	}
	for (const DependRule *alternative = head->Rule; alternative; alternative = alternative->Next) {
		bool all = true;
		for (const DependRule *r = alternative; r && all; r = r->Rule) {
			all = Holds(player, *r);
		}
		if (all) {
			return 1;
		}
	}
	// Also reached when the head has no alternatives at all.
	return 0;
}

void InitDependencies()
{
}

void CleanDependencies()
{
	// The reference makes each slot end up null, so new rules can be added afterwards.
	for (DependRule *&bucket : DependHash) {
		while (bucket) {
			DependRule *head = bucket;
			bucket = head->Next;
			for (DependRule *alternative = head->Rule; alternative;) {
				// Read before the inner loop, which deletes the alternative itself as its first
				// node.
				DependRule *next = alternative->Next;
				for (DependRule *r = alternative; r;) {
					DependRule *following = r->Rule;
					delete r;
					r = following;
				}
				alternative = next;
			}
			delete head;
		}
	}
}

/*----------------------------------------------------------------------------
--  Script functions
----------------------------------------------------------------------------*/

namespace {

// DefineDependency(target, {ident, [count], ...}, "or", {...}, ...)
int VsfDefineDependency(lua_State *l)
{
	const int args = lua_gettop(l);
	const std::string target = ScriptToString(l, 1);
	// Tables sit at even arguments, "or" between them. {"unit-a", 2, "unit-b"}, "or", {"unit-c"}
	// adds unit-a with 2, unit-b with 1, then unit-c with or_flag set.
	for (int k = 2; k <= args; k += 2) {
		if (!lua_istable(l, k)) {
			LuaError(l, "incorrect argument");
		}
		const int n = static_cast<int>(lua_objlen(l, k));
		bool or_flag = k > 2;
		for (int i = 1; i <= n; ++i) {
			lua_rawgeti(l, k, i);
			const std::string required = ScriptToString(l, -1);
			lua_pop(l, 1);
			int count = 1;
			lua_rawgeti(l, k, i + 1);
			if (i < n && lua_type(l, -1) == LUA_TNUMBER) {
				count = ScriptToNumber(l, -1);
				++i;
			}
			lua_pop(l, 1);
			AddDependency(target, required, count, or_flag);
			// Only a table's first entry opens an alternative; the rest join it.
			or_flag = false;
		}
		if (k + 1 <= args) {
			const char *word = ScriptToString(l, k + 1);
			if (strcmp(word, "or")) {
				LuaErrorFormat(l, "not or symbol: %s", word);
			}
		}
	}
	return 0;
}

// Registered for older scripts; they do nothing.
int VsfGetDependency(lua_State *)
{
	return 0;
}

int VsfCheckDependency(lua_State *)
{
	return 0;
}

} // namespace

void DependencyScriptRegister()
{
	lua_register(Lua, "DefineDependency", VsfDefineDependency);
	lua_register(Lua, "GetDependency", VsfGetDependency);
	lua_register(Lua, "CheckDependency", VsfCheckDependency);
}
