// Missile types and missiles.
#pragma once

#include <string>

// A missile definition.
class MissileType;

// The missile type with that identifier, or null.
MissileType *MissileTypeByName(const std::string &ident);

// Registers the script functions of missile types and missiles.
void MissileScriptRegister();

// Moves every missile in flight by one game cycle.
void MissileActions();
