// Files written under a name of their own and renamed when complete.
#include "kestrovan/part_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Names tried before giving up: each taken one is a file left by an earlier
// run whose process had the same number, or one of someone else's.
const int PartNameTries = 100;

std::string PartFileName(const std::string &target, int attempt, const char *ending)
{
	const size_t slash = target.rfind('/');
	const size_t at = slash == std::string::npos ? 0 : slash + 1;
	std::string name = target.substr(0, at) + "." + target.substr(at) + "." +
	                   std::to_string(getpid());
	if (attempt > 0) {
		name += "." + std::to_string(attempt);
	}
	return name + ".part" + ending;
}

} // namespace

int CreatePartFile(const std::string &target, std::string &part, const char *ending)
{
	for (int attempt = 0; attempt < PartNameTries; ++attempt) {
		part = PartFileName(target, attempt, ending);
		const int fd =
			open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
		if (fd != -1 || errno != EEXIST) {
			return fd;
		}
	}
	return -1;
}

bool FinishPartFile(const std::string &part, const std::string &target, bool complete)
{
	if (complete && rename(part.c_str(), target.c_str()) == 0) {
		return true;
	}
	unlink(part.c_str());
	return false;
}
