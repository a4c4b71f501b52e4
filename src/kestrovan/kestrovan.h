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

// Stops sound and network, prints the farewell and ends the process.
[[noreturn]] void Exit(int code);
// Flushes standard error, then standard output, and ends with code.
[[noreturn]] void FatalExit(int code);
void ShowLoadingText(const char *format, ...) __attribute__((format(printf, 1, 2)));
void PrintVersionBanner();
void PrintUsage();

// The first argument left over after the options; read by nothing.
extern const char *CommandLineMapName;
// -n; read by nothing.
extern std::string ServerHostPreset;

// Sets LocalPlayerName to name, cut to 15 characters.
void SetLocalPlayerNameText(const char *name);

// Text colours, fonts, cursors, game settings and the user interface; at
// start-up and when the editor starts.
void FontsAndInterfaceInit();
// Shows the title screens the start script named, in order.
void ShowTitleScreens();
// Video, sound, fonts, title screens, interface, then the menu script; all
// play happens inside it. Everything is freed when the menu script returns.
void InitAndRunMenus();
// The at-exit handler registered first, so it runs last: hands the process
// over to the handheld's menu program.
void ReplaceWithMenuProgram();
