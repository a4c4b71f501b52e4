// Sounds.
#pragma once

// Registers the script functions of sounds.
void RegisterSoundScript();
