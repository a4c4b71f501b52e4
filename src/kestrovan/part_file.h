// Files that replace others whole: the new version is written under a name
// of its own beside the file it replaces and renamed over it only when
// complete, so that a write that fails part way leaves the earlier file as
// it was and no half-written file behind.
#pragma once

#include <string>

// The name a new version of target is written under: ".<name>.<pid>.part"
// in target's directory, hidden and of this process alone.
std::string PartFileName(const std::string &target);

// When complete, renames part over target; otherwise, or when the rename
// fails, removes part. True when target now holds what part held.
bool FinishPartFile(const std::string &part, const std::string &target, bool complete);
