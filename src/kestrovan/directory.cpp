// ScanDirectory: a directory's entries as an ordered vector.
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "kestrovan/iolib.h"

// Large file systems hand out directory positions beyond 32 bits: with a
// 32-bit off_t (the default of 32-bit targets) readdir fails on them with
// EOVERFLOW and every listing comes back empty.
static_assert(sizeof(off_t) == 8, "the build must use 64-bit file offsets (_FILE_OFFSET_BITS=64)");

int ScanDirectory(const std::string &directory, DirectoryFilter filter,
                  std::vector<DirectoryEntry> &entries)
{
	DIR *dir = opendir(directory.c_str());
	if (!dir) {
		return static_cast<int>(entries.size());
	}
	std::string prefix = directory;
	if (prefix.empty() || prefix.back() != '/') {
		prefix += '/';
	}
	const auto before = [](const DirectoryEntry &a, const DirectoryEntry &b) {
		return a.type != b.type ? a.type < b.type : a.name < b.name;
	};
	while (const dirent *dp = readdir(dir)) {
		if (!strcmp(dp->d_name, ".") || !strcmp(dp->d_name, "..")) {
			continue;
		}
		const std::string path = prefix + dp->d_name;
		struct stat st;
		if (path.size() >= 4096 || stat(path.c_str(), &st) != 0) {
			continue;
		}
		DirectoryEntry entry;
		if (S_ISDIR(st.st_mode)) {
			entry.name = dp->d_name;
			entry.type = 0;
		} else if (!S_ISREG(st.st_mode)) {
			continue;
		} else if (!filter) {
			entry.name = dp->d_name;
			entry.type = 1;
		} else if (!filter(path.c_str(), entry)) {
			continue;
		}
		// Equal entries go after those already there.
		entries.insert(std::upper_bound(entries.begin(), entries.end(), entry, before), entry);
	}
	closedir(dir);
	return static_cast<int>(entries.size());
}
