// Process-wide settings, the version, and the ways the program ends.
#pragma once

#include <string>

#define KESTROVAN_VERSION_TEXT "2.2.4"
// The numeric version written into saved games, map blocks and replays.
#define KESTROVAN_VERSION_NUMBER 20203

extern std::string KestrovanLibPath;   // -d, default "data"
extern std::string CompileOptions;     // "ZLIB "
extern const char *StartScriptName;    // -c, default "scripts/kestrovan.lua"
extern const char *EditorStartScript;  // -E, default "scripts/editor.lua"
extern char LocalPlayerName[16];       // -N, USER or "Anonymous"
extern int MenusActive;                // 1 while the menus are up
// SetGameName; the user's directory is ./home/<GameName>/.
extern std::string GameName;

[[noreturn]] void Exit(int code);
[[noreturn]] void FatalExit(int code);
void ShowLoadingText(const char *format, ...) __attribute__((format(printf, 1, 2)));
void PrintVersionBanner();
void PrintUsage();
