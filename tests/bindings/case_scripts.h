// The binding tests' case scripts, read from tests/bindings.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

inline std::string ReadTestFile(const std::string &name)
{
	std::ifstream in(KESTROVAN_SOURCE_DIR "/tests/bindings/" + name);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

// A case script after the helpers it uses, as one chunk.
inline std::string ReadCases(const std::string &name = "binding_cases.lua")
{
	return ReadTestFile("binding_helpers.lua") + ReadTestFile(name);
}
