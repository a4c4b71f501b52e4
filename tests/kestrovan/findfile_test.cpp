// FindDataFile's search order and ScanDirectory's listing.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "kestrovan/iolib.h"
#include "kestrovan/kestrovan.h"
#include "support/test_support.h"

namespace {

// Creates path (and its directories) as an empty file.
void Touch(const std::string &path)
{
	// Makes the directories one prefix at a time, "data" and then "data/sounds" for
	// "data/sounds/f.lua". The search starts at 1 to step over a leading slash, and mkdir's
	// failure on an existing directory is ignored.
	for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
		mkdir(path.substr(0, slash).c_str(), 0777);
	}
	std::ofstream(path) << "x";
}

// Runs each case in a fresh working directory with the file layer's
// settings of the case, and puts everything back afterwards.
class FindDataFileTest : public testing::Test
{
protected:
	void SetUp() override
	{
		char cwd[4096];
		ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
		oldCwd = cwd;
		const char *home = getenv("HOME");
		oldHome = home ? home : "";
		// Kept apart from the text, because an unset HOME has to be unset again, not set to an
		// empty string.
		hadHome = home != nullptr;
		oldLibPath = KestrovanLibPath;
		oldGameName = GameName;
		oldMapPath = CurrentMapPath;
	}
	void TearDown() override
	{
		EXPECT_EQ(chdir(oldCwd.c_str()), 0);
		if (hadHome) {
			setenv("HOME", oldHome.c_str(), 1);
		} else {
			unsetenv("HOME");
		}
		KestrovanLibPath = oldLibPath;
		GameName = oldGameName;
		CurrentMapPath = oldMapPath;
	}
	void EnterFreshDirectory()
	{
		ASSERT_EQ(chdir(MakeTempDir().c_str()), 0);
	}

	std::string oldCwd, oldHome, oldLibPath, oldGameName, oldMapPath;
	bool hadHome = false;
};

} // namespace

TEST_F(FindDataFileTest, SearchOrder)
{
	const struct {
		const char *name;
		std::vector<std::string> files;  // created for the case
		bool home;                       // HOME set
		const char *mapPath;             // CurrentMapPath
		const char *found;
	} cases[] = {
	    {"f.lua", {"data/sounds/f.lua"}, true, "", "data/sounds/f.lua"},
	    {"f.lua", {"data/sounds/f.lua", "data/graphics/f.lua"}, true, "", "data/graphics/f.lua"},
	    {"f.lua", {"data/graphics/f.lua", "data/f.lua"}, true, "", "data/f.lua"},
	    {"f.lua", {"data/f.lua", "home/G/f.lua"}, true, "", "./home/G/f.lua"},
	    {"f.lua", {"data/f.lua", "home/G/f.lua"}, false, "", "data/f.lua"},
	    {"f.lua", {"home/G/f.lua", "data/maps/m/f.lua"}, true, "maps/m/a.kvp", "data/maps/m/f.lua"},
	    {"f.lua", {"data/f.lua", "own/f.lua"}, true, "./own/a.kvp", "./own/f.lua"},
	    {"f.lua", {"data/maps/m/f.lua", "f.lua"}, true, "maps/m/a.kvp", "f.lua"},
	    {"f.lua", {"data/graphics/f.lua.gz"}, true, "", "data/graphics/f.lua.gz"},
	    {"f.lua", {"f.lua.gz", "data/f.lua"}, true, "", "f.lua.gz"},
	    {"f.lua", {"data/other.lua"}, true, "", "f.lua"},
	    {"/no/such/file", {}, true, "", "/no/such/file"},
	};
	// The rows fix the order of places: the name as given, the map's directory, home/G, the data
	// path, its graphics and then its sounds. A ".gz" twin is tried before moving on, so f.lua.gz
	// beats data/f.lua. With no match the name comes back unchanged.
	for (const auto &c : cases) {
		EnterFreshDirectory();
		for (const std::string &file : c.files) {
			Touch(file);
		}
		// These cases depend on whether HOME is set, not on its value: it names /nowhere, yet the
		// file found lies in ./home/G.
		if (c.home) {
			setenv("HOME", "/nowhere", 1);
		} else {
			unsetenv("HOME");
		}
		KestrovanLibPath = "data";
		GameName = "G";
		CurrentMapPath = c.mapPath;
		char buffer[1024];
		EXPECT_STREQ(FindDataFile(c.name, buffer, sizeof(buffer)), c.found) << c.found;
		EXPECT_EQ(FindDataFile(std::string(c.name)), c.found);
	}
}

TEST_F(FindDataFileTest, NamesThatDoNotFitAreNotFound)
{
	EnterFreshDirectory();
	Touch("abc.gz");
	Touch("data/longer-name.lua");
	KestrovanLibPath = "data";
	CurrentMapPath = "";
	// Only the twin exists and it needs three more bytes than the buffer has.
	char small[4] = "abc";
	EXPECT_EQ(ResolveReadableName(small, sizeof(small)), 0);
	EXPECT_STREQ(small, "abc");
	char fits[7] = "abc";
	// "abc.gz" and its terminator fill the seven bytes exactly, and the name is rewritten in
	// place.
	EXPECT_EQ(ResolveReadableName(fits, sizeof(fits)), 1);
	EXPECT_STREQ(fits, "abc.gz");
	// The candidate under the data path does not fit: the name comes back.
	char buffer[20];
	// "data/longer-name.lua" has 20 characters and needs 21 bytes with its terminator, one more
	// than buffer holds.
	EXPECT_STREQ(FindDataFile("longer-name.lua", buffer, sizeof(buffer)), "longer-name.lua");
	char roomy[32];
	EXPECT_STREQ(FindDataFile("longer-name.lua", roomy, sizeof(roomy)), "data/longer-name.lua");
}

TEST(ScanDirectory, DirectoriesFirstThenFilesByName)
{
	const std::string dir = MakeTempDir();
	Touch(dir + "/b");
	Touch(dir + "/a");
	Touch(dir + "/z/inside");
	ASSERT_EQ(symlink((dir + "/a").c_str(), (dir + "/link").c_str()), 0);
	ASSERT_EQ(symlink((dir + "/gone").c_str(), (dir + "/dangling").c_str()), 0);
	ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0666), 0);

	std::vector<DirectoryEntry> entries;
	EXPECT_EQ(ScanDirectory(dir, nullptr, entries), 4);
	// Type 0 marks a directory and 1 a file. A link counts as what it leads to, so link is a file,
	// while the dangling link and the pipe are left out.
	const std::vector<std::pair<std::string, int>> expected = {{"z", 0}, {"a", 1}, {"b", 1}, {"link", 1}};
	ASSERT_EQ(entries.size(), expected.size());
	for (size_t i = 0; i < expected.size(); ++i) {
		EXPECT_EQ(entries[i].name, expected[i].first);
		EXPECT_EQ(entries[i].type, expected[i].second);
	}
	// A second scan adds to what is there, equal entries after the old ones.
	EXPECT_EQ(ScanDirectory(dir + "/", nullptr, entries), 8);
	// Sorting covers the old and new entries together and keeps directories in front, so the
	// second z comes before the first a.
	EXPECT_EQ(entries[1].name, "z");
	EXPECT_EQ(entries[2].name, "a");
	// A missing directory adds nothing, and the 8 is the size of the unchanged list.
	EXPECT_EQ(ScanDirectory(dir + "/missing", nullptr, entries), 8);
}

TEST(ScanDirectory, FilterChoosesFiles)
{
	const std::string dir = MakeTempDir();
	for (const char *name : {"b.lua", "a.txt", "c.lua", "sub/x.lua"}) {
		Touch(dir + "/" + name);
	}
	// Keeps a file by returning 1 after filling in name and type, and drops it with 0. The length
	// test comes first, since base + len - 4 would point before a shorter name.
	const DirectoryFilter onlyScripts = [](const char *path, DirectoryEntry &entry) {
		const char *base = strrchr(path, '/') + 1;
		const size_t len = strlen(base);
		if (len < 4 || strcmp(base + len - 4, ".lua")) {
			return 0;
		}
		entry.name = base;
		entry.type = 5;
		return 1;
	};
	std::vector<DirectoryEntry> entries;
	// sub is listed although its name does not end in ".lua", because the filter does not decide
	// on directories; x.lua inside it is missing, as the scan does not descend.
	EXPECT_EQ(ScanDirectory(dir, onlyScripts, entries), 3);
	ASSERT_EQ(entries.size(), 3u);
	EXPECT_EQ(entries[0].name, "sub");
	EXPECT_EQ(entries[1].name, "b.lua");
	EXPECT_EQ(entries[1].type, 5);
	EXPECT_EQ(entries[2].name, "c.lua");
}
