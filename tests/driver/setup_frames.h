// The driver's stand-in for the menu screens' per-frame set-up step.
#pragma once

// Registers RunSetupFrames(n) in the script state.
void RegisterSetupFrames();
