// Icons.
#pragma once

// Registers the script functions of icons (there are none).
void IconScriptRegister();
// Per-game set-up of the icons (nothing to do).
void InitIcons();
// Loads the image of every defined icon.
void LoadIcons();
// Deletes every icon.
void CleanIcons();
