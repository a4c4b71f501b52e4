// The two files of a map: the presentation script (".kvp": what the map is)
// and the setup script (".kvs": how it is built), plain or gzip.
#pragma once

#include <string>

class CMap;

// Set while a setup file runs.
extern bool MapLoadingActive;

// Loads the map named by its presentation file into map. Returns only on
// success; every failure ends the program with a message.
void LoadKestrovanMap(const std::string &name, CMap *map);
// Writes both files: 1 on success, -1 on failure (with a message).
int SaveKestrovanMap(const std::string &name, CMap *map, bool writeTiles);
int SaveMapPresentation(const std::string &name, CMap *map, const std::string &setupName);
int SaveMapSetup(const std::string &name, CMap *map, bool writeTiles);
