// Checks and conversions of the hand-written wrappers.
#include "bindings/binding_checks.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include <guichan/widget.hpp>
#include <tolua++.h>

extern "C" {
#include <lauxlib.h>
}

// Validates values on the Lua stack for the wrappers and keeps track of who may delete an object.
// Failed checks leave through tolua_error, which does not return, so the code after a check relies
// on it having passed. Ownership rests on tolua++'s collector table and on the set behind
// NoteMadeWithNew. A delete checks the object, tests ownership, makes tolua++ forget it and only
// then destroys it.
void BoundSetText(lua_State *l, int idx, char *member, unsigned size)
{
	if (!size) {
		return;
	}
	// A value without a text form makes lua_tostring return null, stored as empty text. The "%s"
	// keeps percent signs in script text from being read as formats.
	const char *text = lua_isnil(l, idx) ? "" : lua_tostring(l, idx);
	snprintf(member, size, "%s", text ? text : "");
}

void *BoundCheckedObject(lua_State *l, int idx, const char *type, bool element)
{
	tolua_Error err;
	// tolua_isusertype accepts nil, so nil needs its own test, and err is filled by hand because
	// tolua++ has not written it in that case.
	if (lua_isnil(l, idx) || !tolua_isusertype(l, idx, type, 0, &err)) {
		err.index = idx;
		err.array = 0;
		err.type = type;
		tolua_error(l,
		            element ? "#vinvalid type in array element assignment."
		                    : "#vinvalid type in variable assignment.",
		            &err);
	}
	return tolua_tousertype(l, idx, nullptr);
}

void *BoundCheckedPointer(lua_State *l, int idx, const char *type)
{
	if (lua_isnil(l, idx)) {
		return nullptr;
	}
	return BoundCheckedObject(l, idx, type, true);
}

void *BoundCheckedSelf(lua_State *l, const char *name)
{
	void *self = tolua_tousertype(l, 1, nullptr);
	if (!self) {
		const std::string msg = std::string("invalid 'self' in accessing variable '") + name + "'";
		tolua_error(l, msg.c_str(), nullptr);
	}
	return self;
}

void *BoundArrayObject(lua_State *l)
{
	lua_pushstring(l, ".self");
	// The raw read keeps the proxy's own index handler from running.
	lua_rawget(l, 1);
	// tolua++ keeps the object's own address there.
	void *self = lua_touserdata(l, -1);
	lua_pop(l, 1);
	return self;
}

unsigned BoundArrayIndex(lua_State *l, unsigned size)
{
	tolua_Error err;
	if (!tolua_isnumber(l, 2, 0, &err)) {
		tolua_error(l, "#vinvalid type in array indexing.", &err);
	}
	// The generated wrappers check their indices the same way.
	const int index = BoundIndexNumber(tolua_tonumber(l, 2, 0));
	// Indices start at 0: size 8 admits 0 to 7, and size 0 admits none. The negative test must
	// precede the cast, and it also catches the -1 that stands for NaN.
	if (index < 0 || static_cast<unsigned>(index) >= size) {
		tolua_error(l, "array indexing out of range.", nullptr);
	}
	return static_cast<unsigned>(index);
}

int BoundRunChunk(lua_State *l, char *text, unsigned size, const char *name)
{
	// The || reduces Lua's status codes to 0 or 1. Either way the stack ends as it began: success
	// leaves no results, and failure has its message popped.
	const int status = luaL_loadbuffer(l, text, size, name) || lua_pcall(l, 0, 0, 0);
	if (status) {
		const char *msg = lua_tostring(l, -1);
		fprintf(stderr, "%s: %s\n", name, msg ? msg : "(error with no message)");
		fflush(stderr);
		lua_pop(l, 1);
	}
	return status;
}

namespace {

// The table of registry[name], or of the metatable's own entry first when
// it has one; pushed on the stack.
void PushToluaTable(lua_State *l, int object, const char *name)
{
	// Leaves exactly one value on the stack, which is not a table when the registry has no such
	// entry, so callers test it.
	if (lua_getmetatable(l, object)) {
		lua_pushstring(l, name);
		lua_rawget(l, -2);
		lua_remove(l, -2);
		if (lua_istable(l, -1)) {
			return;
		}
		lua_pop(l, 1);
	}
	lua_pushstring(l, name);
	lua_rawget(l, LUA_REGISTRYINDEX);
}

} // namespace

namespace {

// Whether tolua++'s collector table lists the object (the script owns it).
bool ScriptOwns(lua_State *l, void *self)
{
	lua_pushstring(l, "tolua_gc");
	lua_rawget(l, LUA_REGISTRYINDEX);
	lua_pushlightuserdata(l, self);
	lua_rawget(l, -2);
	const bool owned = !lua_isnil(l, -1);
	lua_pop(l, 2);
	return owned;
}

// Takes the object out of tolua++'s collector table.
void ReleaseFromCollector(lua_State *l, void *self)
{
	lua_pushstring(l, "tolua_gc");
	lua_rawget(l, LUA_REGISTRYINDEX);
	lua_pushlightuserdata(l, self);
	lua_pushnil(l);
	lua_rawset(l, -3);
	lua_pop(l, 1);
}

std::set<const void *> &MadeWithNew()
{
	// One set serves the whole process. An entry must go before its object is freed, since a later
	// object may get the same address.
	static std::set<const void *> objects;
	return objects;
}

} // namespace

void BoundRefuseNil(lua_State *l, int idx, const char *type, const char *function)
{
	tolua_Error err;
	err.index = idx;
	err.array = 0;
	err.type = type;
	const std::string message = std::string("#ferror in function '") + function + "'.";
	tolua_error(l, message.c_str(), &err);
	// tolua_error raises a script error and does not return.
	std::abort();
}

bool BoundScriptOwns(lua_State *l, void *object)
{
	return ScriptOwns(l, object);
}

void BoundPushObject(lua_State *l, void *object, const char *type)
{
	// Pushing does not enter the object in the collector table, so ownership stays as it was.
	tolua_pushusertype(l, object, type);
}

void *BoundCheckedTakenObject(lua_State *l, int idx, const char *type)
{
	if (lua_isnil(l, idx)) {
		return nullptr;
	}
	void *object = BoundCheckedObject(l, idx, type, false);
	if (ScriptOwns(l, object)) {
		ReleaseFromCollector(l, object);
	}
	return object;
}

void NoteMadeWithNew(const void *object)
{
	MadeWithNew().insert(object);
}

bool ForgetMadeWithNew(const void *object)
{
	// Test and removal are one step, so the same address cannot pass twice without being noted
	// again.
	return MadeWithNew().erase(object) != 0;
}

void BoundCheckNew(lua_State *l, const char *type)
{
	tolua_Error err;
	if (!tolua_isusertable(l, 1, type, 0, &err) || !tolua_isnoobj(l, 2, &err)) {
		tolua_error(l, "#ferror in function 'new'.", &err);
	}
}

void *BoundCheckDelete(lua_State *l, const char *type)
{
	tolua_Error err;
	if (!tolua_isusertype(l, 1, type, 0, &err) || !tolua_isnoobj(l, 2, &err)) {
		tolua_error(l, "#ferror in function 'delete'.", &err);
	}
	void *self = tolua_tousertype(l, 1, nullptr);
	// Catches nil, which the type check lets through, and a value whose object was already
	// deleted, since BoundForgetObject sets its pointer to null.
	if (!self) {
		tolua_error(l, "invalid 'self' in function 'delete'", nullptr);
	}
	return self;
}

void BoundForgetObject(lua_State *l, void *self)
{
	ReleaseFromCollector(l, self);
	// tolua++ looks up existing Lua values by address here. A leftover entry would give a new
	// object at the same address the old value.
	PushToluaTable(l, 1, "tolua_ubox");
	if (lua_istable(l, -1)) {
		lua_pushlightuserdata(l, self);
		lua_pushnil(l);
		lua_rawset(l, -3);
	}
	lua_settop(l, 1);
	*static_cast<void **>(lua_touserdata(l, 1)) = nullptr;
}

void BoundRefuseDelete(lua_State *l, const char *why)
{
	const std::string msg = std::string("delete refused: ") + why;
	tolua_error(l, msg.c_str(), nullptr);
	abort(); // tolua_error does not return
}

int BoundDeleteOwned(lua_State *l, const char *type, void (*destroy)(void *))
{
	void *self = BoundCheckDelete(l, type);
	// Lua owns exactly the objects listed in tolua++'s collector table.
	if (!ScriptOwns(l, self)) {
		BoundRefuseDelete(l, "the object is not owned by the script");
	}
	// Forgetting comes before destroying, so no table still lists the object once its memory is
	// gone.
	BoundForgetObject(l, self);
	destroy(self);
	return 0;
}

void BoundRefuseInsideItself(lua_State *l, const gcn::Widget *place, const gcn::Widget *widget,
                             const char *function)
{
	// The walk starts at the place itself, which covers direct self-placement, and ends at the
	// topmost widget, whose parent is null. A null widget matches nothing and passes.
	for (const gcn::Widget *holder = place; holder; holder = holder->getParent()) {
		if (holder == widget) {
			luaL_error(l, "error in function '%s'.\n     a widget cannot be placed inside itself.", function);
		}
	}
}
