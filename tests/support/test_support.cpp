// Fixtures and utilities the unit tests share.
#include "support/test_support.h"

#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/module_orders.h"
#include "kestrovan/sanitizer_options.h"
#include "kestrovan/iolib.h"
#include "kestrovan/script.h"

// Gives tests one script state, made on first use and shared from then on, and scratch folders
// under a single root that is removed at exit. WrittenText builds on those folders: it lets a
// writer fill a real file and reads the text back.
KESTROVAN_SANITIZER_OPTIONS

lua_State *EnsureScriptHost()
{
	if (!Lua) {
		InitScriptHost(RegisterModuleScripts);
	}
	return Lua;
}

std::string RunScriptProtected(lua_State *l, const std::string &chunk)
{
	// Loading and running each leave one error value on the stack when they fail, so a single pop
	// serves both.
	if (luaL_loadbuffer(l, chunk.data(), chunk.size(), "=test") != 0 ||
	    lua_pcall(l, 0, 0, 0) != 0) {
		std::string msg = lua_tostring(l, -1) ? lua_tostring(l, -1) : "(error with no message)";
		lua_pop(l, 1);
		return msg;
	}
	return "";
}

namespace {

// The folder every MakeTempDir of this process lies in, and the process
// that made it: a child forked by a death test runs the exit handlers too
// and must leave the folder to its parent.
std::string TempRoot;
pid_t TempRootOwner = 0;

int RemoveEntry(const char *path, const struct stat *, int, struct FTW *)
{
	return remove(path);
}

void RemoveTempRoot()
{
	if (getpid() == TempRootOwner && !TempRoot.empty()) {
		// Depth-first order empties a folder before remove reaches it. FTW_PHYS keeps the walk
		// from following symbolic links, so linked source data stays untouched.
		nftw(TempRoot.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
	}
}

} // namespace

std::string FileBytes(const std::string &name)
{
	std::ifstream in(name, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

std::string MakeTempDir()
{
	// A forked child inherits the parent's root but not its process id, so it makes a root of its
	// own.
	if (TempRoot.empty() || TempRootOwner != getpid()) {
		const char *tmp = getenv("TMPDIR");
		std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kestrovan-test-XXXXXX";
		const char *root = mkdtemp(&pattern[0]);
		if (!root) {
			return "";
		}
		// A child with an inherited root also inherited the exit handler, so it is registered only
		// the first time.
		if (TempRoot.empty()) {
			atexit(RemoveTempRoot);
		}
		TempRoot = root;
		TempRootOwner = getpid();
	}
	std::string pattern = TempRoot + "/dir-XXXXXX";
	const char *dir = mkdtemp(&pattern[0]);
	return dir ? dir : "";
}

std::string WrittenText(const std::function<void(CFileStream &)> &write)
{
	const std::string name = MakeTempDir() + "/written.lua";
	CFileStream file;
	if (file.Open(name.c_str(), CL_OPEN_WRITE) != 0) {
		return "";
	}
	write(file);
	// Closed before the reading below, so that buffered text has reached the file.
	file.Close();
	std::string text;
	FILE *in = fopen(name.c_str(), "rb");
	if (!in) {
		return "";
	}
	char buf[4096];
	for (size_t n; (n = fread(buf, 1, sizeof(buf), in)) > 0;) {
		text.append(buf, n);
	}
	fclose(in);
	return text;
}

std::vector<std::string> ScriptStrings(lua_State *l, const char *name)
{
	std::vector<std::string> strings;
	lua_getglobal(l, name);
	// Reads from index 1 to the first entry that isn't a string: {"a", "b", 3} gives two. A global
	// that isn't a table gives an empty list.
	for (int i = 1; lua_istable(l, -1); ++i) {
		lua_rawgeti(l, -1, i);
		if (lua_type(l, -1) != LUA_TSTRING) {
			lua_pop(l, 1);
			break;
		}
		// The explicit length keeps zero bytes inside a string.
		strings.emplace_back(lua_tostring(l, -1), lua_strlen(l, -1));
		lua_pop(l, 1);
	}
	lua_pop(l, 1);
	return strings;
}
