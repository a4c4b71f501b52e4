// Runs the real tools (python3, msgfmt) that the file-layer tests compare with.
#pragma once

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

// Runs a shell command and returns its standard output; the command must
// succeed.
inline std::string RunCommand(const std::string &command)
{
	FILE *pipe = popen(command.c_str(), "r");
	EXPECT_NE(pipe, nullptr) << command;
	if (!pipe) {
		return "";
	}
	std::string out;
	char buf[4096];
	size_t n;
	while ((n = fread(buf, 1, sizeof(buf), pipe)) > 0) {
		out.append(buf, n);
	}
	EXPECT_EQ(pclose(pipe), 0) << command;
	return out;
}
