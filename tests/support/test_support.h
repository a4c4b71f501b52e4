// Fixtures and utilities the unit tests share.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CFileStream;

struct lua_State;

// Creates the process's script state once (InitScriptHost) and returns it.
// Tests that need a clean state of their own use luaL_newstate instead.
lua_State *EnsureScriptHost();

// Runs a chunk in the script state; returns the error text, empty on success.
std::string RunScriptProtected(lua_State *l, const std::string &chunk);

// The strings of the global table name (its entries 1, 2, ... up to the
// first that is not a string); none when it is no table.
std::vector<std::string> ScriptStrings(lua_State *l, const char *name);

// A fresh, empty directory under the system's temporary directory. All of
// a process's directories lie in one folder, removed when the process exits.
std::string MakeTempDir();

// The bytes of a file as they stand; empty when it cannot be read.
std::string FileBytes(const std::string &name);


// What write puts into a file stream, as text (written to a file of a fresh
// temporary directory and read back); empty when the file cannot be made.
std::string WrittenText(const std::function<void(CFileStream &)> &write);
