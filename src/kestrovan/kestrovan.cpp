// Process-wide settings and the ends of the program.
#include "kestrovan/kestrovan.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string KestrovanLibPath = "data";
std::string CompileOptions = "ZLIB ";
const char *StartScriptName = "scripts/kestrovan.lua";
const char *EditorStartScript = "scripts/editor.lua";
char LocalPlayerName[16];
int MenusActive = 0;
std::string GameName;

void Exit(int code)
{
	fputs("Thanks for playing Kestrovan.\n", stdout);
	fflush(stdout);
	exit(code);
}

void FatalExit(int code)
{
	fflush(stderr);
	fflush(stdout);
	exit(code);
}

void ShowLoadingText(const char *, ...)
{
}

void PrintVersionBanner()
{
	printf("Kestrovan V" KESTROVAN_VERSION_TEXT);
	fflush(stdout);
}

void PrintUsage()
{
	PrintVersionBanner();
}
