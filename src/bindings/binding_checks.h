// Checks and conversions shared by the hand-written wrappers of the bound
// interface; they raise the same script errors as the generated ones.
#pragma once

#include "kestrovan/script_number.h"

struct lua_State;

// An array index: truncated, and NaN no index at all (-1, which every
// bounds check refuses).
inline int BoundIndexNumber(double value)
{
	return std::isnan(value) ? -1 : ScriptNumberTo<int>(value);
}

// Stores the text at idx into a character-array member of `size` bytes:
// nil stores the empty text, a longer text is cut to fit, and the array is
// always terminated. The value must have passed the string check.
void BoundSetText(lua_State *l, int idx, char *member, unsigned size);

// The object at idx for a whole-object assignment: nil and values of
// another type raise "invalid type in variable assignment." (or "array
// element assignment." for elements) with the value line.
void *BoundCheckedObject(lua_State *l, int idx, const char *type, bool element);
// A pointer element: nil gives null, another object of the type its
// pointer; any other value is refused like a whole-object element.
void *BoundCheckedPointer(lua_State *l, int idx, const char *type);
// The object of a class variable wrapper; null raises "invalid 'self' in
// accessing variable 'name'".
void *BoundCheckedSelf(lua_State *l, const char *name);
// The object behind the array proxy in slot 1.
void *BoundArrayObject(lua_State *l);
// The index in slot 2, checked against the array's size.
unsigned BoundArrayIndex(lua_State *l, unsigned size);

template <class T>
T *BoundObjectValue(lua_State *l, int idx, const char *type)
{
	return static_cast<T *>(BoundCheckedObject(l, idx, type, false));
}
template <class T>
T *BoundElementValue(lua_State *l, int idx, const char *type)
{
	return static_cast<T *>(BoundCheckedObject(l, idx, type, true));
}
template <class T>
T *BoundElementPointer(lua_State *l, int idx, const char *type)
{
	return static_cast<T *>(BoundCheckedPointer(l, idx, type));
}
template <class T>
T *BoundSelf(lua_State *l, const char *name)
{
	return static_cast<T *>(BoundCheckedSelf(l, name));
}
template <class T>
T *BoundArraySelf(lua_State *l)
{
	return static_cast<T *>(BoundArrayObject(l));
}

// Runs an embedded chunk of the package; a chunk that fails to compile or
// run has its error printed on standard error (the open function goes on).
int BoundRunChunk(lua_State *l, char *text, unsigned size, const char *name);

// The "delete" of a bound class whose objects scripts may own: checks the
// object in slot 1 and that nothing follows it ("#ferror in function
// 'delete'."), refuses null ("invalid 'self' in function 'delete'") and
// objects the script does not own (engine objects, or those made with
// "new"), then takes the object out of tolua++'s ownership and object
// tables, so that no collector deletes it again and the Lua value reads as
// null from then on, and destroys it.
int BoundDeleteOwned(lua_State *l, const char *type, void (*destroy)(void *));
