// Files written under a name of their own and renamed when complete.
#include "kestrovan/part_file.h"

#include <cstdio>
#include <unistd.h>

std::string PartFileName(const std::string &target)
{
	const size_t slash = target.rfind('/');
	const size_t at = slash == std::string::npos ? 0 : slash + 1;
	return target.substr(0, at) + "." + target.substr(at) + "." + std::to_string(getpid()) +
	       ".part";
}

bool FinishPartFile(const std::string &part, const std::string &target, bool complete)
{
	if (complete && rename(part.c_str(), target.c_str()) == 0) {
		return true;
	}
	unlink(part.c_str());
	return false;
}
