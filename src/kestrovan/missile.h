// Missile types and missiles.
#pragma once

// Registers the script functions of missile types and missiles.
void MissileScriptRegister();
