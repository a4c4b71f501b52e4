// The keys every screen handles first: the modifiers and the screenshot.
#pragma once

// Shift sets KeyModifiers bit 1, Ctrl 2, Alt and Meta 4, Super 8; Print and
// SysReq write the screen into the first free "screen%02d.png". True when
// the key was one of them.
bool HandleKeyModifiersDown(unsigned key, unsigned keychar);
// Clears the modifier's bit; true when the key was a modifier.
bool HandleKeyModifiersUp(unsigned key, unsigned keychar);
// Writes the screen into the first free "screen01.png" ... "screen99.png"
// of the working directory; 0 on success, -1 on failure or when all 99
// exist (nothing is overwritten). Says so on screen while a game runs.
int TakeScreenshot();
