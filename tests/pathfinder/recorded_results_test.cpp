// The path finder and the benchmark game against their stored record: every
// search of the benchmarks gives the same result, expands as many nodes and
// stores the same steps, and the games end with the same sync hash and
// positions.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "record.h"

namespace {

std::vector<std::string> Lines(const std::string &text)
{
	std::vector<std::string> lines;
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);) {
		lines.push_back(line);
	}
	return lines;
}

std::string ReadRecord(const char *name)
{
	std::ifstream in(std::string(KESTROVAN_SOURCE_DIR "/bench/") + name);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

// Compares line by line and names the first lines that differ.
void ExpectSameAsRecord(const char *name, const std::string &now)
{
	const std::vector<std::string> want = Lines(ReadRecord(name)), got = Lines(now);
	ASSERT_FALSE(want.empty()) << "bench/" << name << " is missing";
	EXPECT_EQ(got.size(), want.size()) << "bench/" << name;
	int shown = 0, differing = 0;
	for (size_t i = 0; i < std::min(want.size(), got.size()); ++i) {
		if (want[i] != got[i]) {
			++differing;
			if (shown++ < 5) {
				ADD_FAILURE() << "bench/" << name << " line " << i + 1 << ":\n  recorded: "
				              << want[i] << "\n  now:      " << got[i];
			}
		}
	}
	EXPECT_EQ(differing, 0) << "lines of bench/" << name << " differ";
}

TEST(RecordedResultsTest, PathSearchesGiveTheRecordedResults)
{
	ExpectSameAsRecord("path_record.txt", PathRecord());
}

TEST(RecordedResultsTest, TheGamesEndAsRecorded)
{
	ExpectSameAsRecord("game_record.txt", GameRecord());
}

} // namespace
