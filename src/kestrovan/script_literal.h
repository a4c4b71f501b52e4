// Texts written into script files (preferences, saved games, maps).
#pragma once

#include <string>

// The text as a script string literal, quotes included: a double quote, a
// backslash, a line break and every other control byte is escaped, so the
// file reads back as exactly this text and no value can end the literal
// early and run code of its own.
std::string ScriptStringLiteral(const std::string &text);
