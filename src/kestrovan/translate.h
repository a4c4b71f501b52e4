// The translation catalogue: msgid -> msgstr pairs read from .po files.
#pragma once

#include <string>

// Names given to SetTranslationsFiles (the engine's and the game's
// catalogue); scripts see them as variables of the same names.
extern std::string KestrovanTranslation;
extern std::string GameTranslation;

// The catalogue's translation of text when it has a non-empty one, else text
// itself. The result stays valid until the pair is replaced.
const char *Translate(const char *text);
std::string Translate(const std::string &text);

// The translation of a printf format, but only when it asks for the same
// arguments in the same order as format does (flags, widths and the words
// around them may differ); otherwise format itself. Use it wherever a
// translated text is handed to a printf-style function as its format: a
// catalogue is user data and must never decide what is read off the stack.
const char *TranslateFormat(const char *format);

// Adds the pair, or replaces the translation of an existing msgid.
void AddTranslation(const std::string &msgid, const std::string &msgstr);
// Empties the catalogue: a fresh start for tests and fuzzing (the game
// never calls it, its translated texts are handed out by pointer).
void ClearTranslations();
// Reads a .po catalogue into the catalogue; an empty name does nothing.
void LoadPO(const std::string &file);
// LoadPO of both files, then remembers their names.
void SetTranslationsFiles(const std::string &engineFile, const std::string &gameFile);

// 1 when the two printf formats ask for the same argument types in the same
// order; 0 when they differ or either holds a conversion that is not safe
// (%n, positional arguments, an unknown conversion).
int FormatsAgree(const char *original, const char *translation);
