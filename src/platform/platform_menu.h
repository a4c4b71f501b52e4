// The handheld's menu program, which takes over the process when the engine
// ends.
#pragma once

// The menu program and the directory it runs in.
constexpr const char *MenuProgramDirectory = "/usr/gp2x";
constexpr const char *MenuProgramPath = "/usr/gp2x/gp2xmenu";

// Replaces the process with the menu program. Returns only when that is not
// possible; the caller then simply ends. The handheld build does the real
// replacement; a desktop build never replaces itself, and prints what it
// would do on standard error when KESTROVAN_PLATFORM_TRACE is set to a
// non-empty value.
void PlatformRunMenuProgram();
