// Missile types and missiles.
#pragma once

// Registers the script functions of missile types and missiles.
void MissileScriptRegister();

// Moves every missile in flight by one game cycle.
void MissileActions();
