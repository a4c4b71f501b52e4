// Data-file lookup: the fixed list of places a data file may live in.
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "kestrovan/iolib.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/util.h"

int ResolveReadableName(char *name, size_t size)
{
	if (access(name, R_OK) == 0) {
		return 1;
	}
	const size_t len = strlen(name);
	// The twin must fit, or the caller would go on to open a name that is
	// not there.
	if (len + 3 >= size) {
		return 0;
	}
	char twin[4096];
	if (len + 3 >= sizeof(twin)) {
		return 0;
	}
	memcpy(twin, name, len);
	memcpy(twin + len, ".gz", 4);
	if (access(twin, R_OK) != 0) {
		return 0;
	}
	memcpy(name, twin, len + 4);
	return 1;
}

// Composes one candidate in buffer and tests it; a candidate that does not
// fit is not tried.
static bool TryCandidate(char *buffer, size_t size, const std::string &candidate)
{
	if (candidate.size() >= size) {
		return false;
	}
	memcpy(buffer, candidate.c_str(), candidate.size() + 1);
	return ResolveReadableName(buffer, size) != 0;
}

// The directory of the current map, with its trailing "/"; empty when there
// is no map or its path has no directory part.
static std::string CurrentMapDirectory()
{
	if (CurrentMapPath.empty()) {
		return "";
	}
	std::string path = CurrentMapPath;
	if (path[0] != '.' && path[0] != '/') {
		path = KestrovanLibPath + (KestrovanLibPath.empty() ? "" : "/") + path;
	}
	const size_t slash = path.rfind('/');
	return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

char *FindDataFile(const char *name, char *buffer, size_t size)
{
	if (size == 0) {
		return buffer;
	}
	if (!name) {
		buffer[0] = '\0';
		return buffer;
	}
	const std::string file = name;
	// A name that does not fit is not cut to some other name.
	if (file.size() >= size) {
		buffer[0] = '\0';
		return buffer;
	}
	memcpy(buffer, name, file.size() + 1);
	if (file[0] == '/' || ResolveReadableName(buffer, size)) {
		return buffer;
	}

	std::vector<std::string> candidates;
	if (!CurrentMapPath.empty()) {
		candidates.push_back(CurrentMapDirectory() + file);
	}
	if (getenv("HOME") && !GameName.empty()) {
		candidates.push_back("./home/" + GameName + "/" + file);
	}
	candidates.push_back(KestrovanLibPath + "/" + file);
	candidates.push_back(KestrovanLibPath + "/graphics/" + file);
	candidates.push_back(KestrovanLibPath + "/sounds/" + file);
	for (const std::string &candidate : candidates) {
		if (TryCandidate(buffer, size, candidate)) {
			return buffer;
		}
	}
	memcpy(buffer, name, file.size() + 1);
	return buffer;
}

std::string FindDataFile(const std::string &name)
{
	char buffer[4096];
	return FindDataFile(name.c_str(), buffer, sizeof(buffer));
}
