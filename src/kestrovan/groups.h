// Control groups.
#pragma once

// Game start and end: every control group empty.
void InitUnitGroups();
void CleanUnitGroups();

class CUnit;
// Takes the unit out of every control group it belongs to.
void RemoveUnitFromAllGroups(CUnit &unit);

class CFileStream;
// The groups' section of a saved game; no group holds units yet, so there
// is nothing to write.
void SaveUnitGroups(CFileStream &file);

// Registers the script functions of control groups.
void GroupScriptRegister();
