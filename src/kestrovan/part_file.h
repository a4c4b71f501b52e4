// Files that replace others whole: the new version is written under a name
// of its own beside the file it replaces and renamed over it only when
// complete, so that a write that fails part way leaves the earlier file as
// it was and no half-written file behind.
#pragma once

#include <string>

// Creates the empty file a new version of target is written in, in target's
// directory under the first free name of ".<name>.<pid>.part",
// ".<name>.<pid>.1.part", ".<name>.<pid>.2.part", ... each followed by
// ending: a file or link already under a name is never opened nor
// replaced. Returns the descriptor, open for writing, and sets part to the
// file's name; -1 (errno set) when no file could be made.
int CreatePartFile(const std::string &target, std::string &part, const char *ending = "");

// When complete, renames part over target; otherwise, or when the rename
// fails, removes part. True when target now holds what part held.
bool FinishPartFile(const std::string &part, const std::string &target, bool complete);
