// Fixtures and utilities the unit tests share.
#pragma once

#include <functional>
#include <string>

class CFileStream;
struct lua_State;

// Creates the process's script state once (InitScriptHost) and returns it.
// Tests that need a clean state of their own use luaL_newstate instead.
lua_State *EnsureScriptHost();

// Runs a chunk in the script state; returns the error text, empty on success.
std::string RunScriptProtected(lua_State *l, const std::string &chunk);

// A fresh, empty directory under the system's temporary directory.
std::string MakeTempDir();

// What write puts into a plain file stream, read back; the file is removed
// again.
std::string StreamText(const std::function<void(CFileStream &)> &write);
