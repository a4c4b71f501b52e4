// Games: set-up and clean-up of every module.
#pragma once

// Frees every module's state and definitions; when the menu script returned.
void CleanGame();
