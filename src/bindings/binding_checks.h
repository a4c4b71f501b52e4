// Checks and conversions shared by the hand-written wrappers of the bound
// interface; they raise the same script errors as the generated ones.
#pragma once

#include "kestrovan/script_number.h"

struct lua_State;
namespace gcn {
class Widget;
}

// A widget placed inside itself, directly or through the widgets that hold
// the place, would make every walk over the widget tree endless (the
// toolkit recurses without a bound): raises "error in function 'function'."
// with the reason when `widget` is `place` or holds it.
void BoundRefuseInsideItself(lua_State *l, const gcn::Widget *place, const gcn::Widget *widget,
                             const char *function);

// An array index: truncated, and NaN no index at all (-1, which every
// bounds check refuses).
inline int BoundIndexNumber(double value)
{
	return std::isnan(value) ? -1 : ScriptNumberTo<int>(value);
}

// A widget size from a script: half of it, an odd number rounded away from
// zero (7 gives 4, -7 gives -4).
inline int HalvedScriptSize(int n)
{
	return n / 2 + n % 2;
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

// Raises the argument error of `function` for a nil where an object of the
// type is needed: "#ferror in function 'function'." with the line "argument
// #idx is 'nil'; 'type' expected.".
[[noreturn]] void BoundRefuseNil(lua_State *l, int idx, const char *type, const char *function);
// Whether the script's collector owns the object (tolua++'s collector table
// lists it).
bool BoundScriptOwns(lua_State *l, void *object);

// Pushes an engine-owned object (tolua_pushusertype).
void BoundPushObject(lua_State *l, void *object, const char *type);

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

// The object at idx for a pointer the engine keeps and deletes itself: nil
// gives null; another value than an object of the type is refused ("invalid
// type in variable assignment."); an object the script's collector owned is
// taken out of its care.
void *BoundCheckedTakenObject(lua_State *l, int idx, const char *type);
template <class T>
T *BoundTakeObject(lua_State *l, int idx, const char *type)
{
	return static_cast<T *>(BoundCheckedTakenObject(l, idx, type));
}

// The objects scripts made with "new" of a class whose "delete" only they
// may be given to.
void NoteMadeWithNew(const void *object);
// Whether the object was made so; it is forgotten when it was.
bool ForgetMadeWithNew(const void *object);
// Checks the class table in slot 1 and that nothing follows ("#ferror in
// function 'new'.").
void BoundCheckNew(lua_State *l, const char *type);
// Checks a "delete" call on an object of the type and returns the object:
// "#ferror in function 'delete'." and "invalid 'self' in function
// 'delete'" as every wrapper.
void *BoundCheckDelete(lua_State *l, const char *type);
// Takes the object in slot 1 out of tolua++'s collector and object tables,
// so that no collector deletes it and its Lua value reads as null from then
// on.
void BoundForgetObject(lua_State *l, void *self);
// Raises "delete refused: <why>".
[[noreturn]] void BoundRefuseDelete(lua_State *l, const char *why);

// "new" and "delete" of a vector class: only a vector made with "new" may
// be deleted, never one held inside another object or one the script's
// collector owns.
template <class V>
int BoundNewVector(lua_State *l, const char *type)
{
	BoundCheckNew(l, type);
	V *v = new V;
	NoteMadeWithNew(v);
	BoundPushObject(l, v, type);
	return 1;
}
template <class V>
int BoundDeleteVector(lua_State *l, const char *type)
{
	V *v = static_cast<V *>(BoundCheckDelete(l, type));
	if (!ForgetMadeWithNew(v)) {
		BoundRefuseDelete(l, "only a vector made with new can be deleted");
	}
	BoundForgetObject(l, v);
	delete v;
	return 0;
}
