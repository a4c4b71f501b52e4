// Saved games.
#pragma once

#include <string>

// Runs the saved game in file and sets every module up from it.
int LoadGame(const std::string &file);
