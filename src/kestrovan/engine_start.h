// The program's start-up, from the command line to the end of the menus:
// the engine's entry point and the programs built on the engine library
// run the same one.
#pragma once

// Runs once the script host is up and every module's script functions are
// registered, before the start script: a program built on the engine
// library adds its own script functions here.
using AfterScriptHost = void (*)();

// Options, script host, the AI module, start script, then the menus; the
// program's exit code once the menu script returns.
int RunEngine(int argc, char **argv, AfterScriptHost afterScriptHost = nullptr);
