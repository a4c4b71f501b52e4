// The command line: the handheld's options, the defaults and the standard
// options. Split from main so tests can drive them.
#pragma once

// Applies the handheld options (-stdlog, -scrollspd, -dpadacc, -dpadmaxv,
// -keymap), scanning from the last argument to the first so that the first
// occurrence of an option is the one that stays. The list is not changed.
void ParseHandheldOptions(int argc, char **argv);

// The process-wide defaults that the standard options then override.
void SetStartupDefaults();

// Parses the standard options; the handheld options and their numbers are
// not seen. A lag below 1, an update rate below 1 or an unknown video mode
// ends the program with FatalExit(-1) after the usage.
void ParseStandardOptions(int argc, char **argv);

// A base-10 integer as the options read it: text that is no number reads 0,
// a number beyond the int range saturates.
int ParseOptionNumber(const char *text);
