// What the unit types need of modules that are not merged yet. Where the
// owner's header exists it is used; otherwise the owner's declaration stands
// here and the weak stand-in in unittype_stand_ins.cpp gives way to the
// owner's definition.
#pragma once

#include <string>

// The core's resource tables (DefaultResourceNames, DefaultIncomes).
#include "kestrovan/player_services.h"

#if __has_include("kestrovan/script_literal.h")
#include "kestrovan/script_literal.h"
#else
// The text as a script string literal, quotes included, escaped.
std::string ScriptStringLiteral(const std::string &text);
#endif
