// The files a new version is written in before it replaces the old one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "kestrovan/part_file.h"
#include "support/test_support.h"

namespace {

std::set<std::string> Names(const std::string &dir)
{
	std::set<std::string> names;
	for (const auto &entry : std::filesystem::directory_iterator(dir)) {
		names.insert(entry.path().filename().string());
	}
	return names;
}

// A name already taken, by a file or by a link (dangling or not), is
// passed over and left as it was: the next free name is made.
TEST(PartFile, ANameAlreadyTakenIsPassedOver)
{
	const std::string pid = std::to_string(getpid());
	const struct {
		const char *ending;
		int taken;  // names taken before the free one
	} cases[] = {{"", 0}, {"", 1}, {"", 3}, {".gz", 2}};
	for (const auto &c : cases) {
		const std::string dir = MakeTempDir();
		const std::string outside = MakeTempDir() + "/outside";
		std::ofstream(outside) << "someone else's";
		std::set<std::string> squatters;
		for (int i = 0; i < c.taken; ++i) {
			const std::string name = "." + std::string("m.kvp.") + pid +
			                         (i ? "." + std::to_string(i) : "") + ".part" + c.ending;
			squatters.insert(name);
			if (i % 3 == 0) {
				std::ofstream(dir + "/" + name) << "left by run " << i;
			} else if (i % 3 == 1) {
				ASSERT_EQ(symlink(outside.c_str(), (dir + "/" + name).c_str()), 0);
			} else {
				ASSERT_EQ(symlink("nowhere", (dir + "/" + name).c_str()), 0);
			}
		}
		std::string part;
		const int fd = CreatePartFile(dir + "/m.kvp", part, c.ending);
		ASSERT_NE(fd, -1) << c.taken << c.ending;
		const std::string expected = ".m.kvp." + pid +
		                             (c.taken ? "." + std::to_string(c.taken) : "") + ".part" +
		                             c.ending;
		EXPECT_EQ(part, dir + "/" + expected);
		ASSERT_EQ(write(fd, "new", 3), 3);
		close(fd);
		EXPECT_EQ(FileBytes(part), "new");
		squatters.insert(expected);
		EXPECT_EQ(Names(dir), squatters);
		for (int i = 0; i < c.taken; i += 3) {
			const std::string name = "/.m.kvp." + pid + (i ? "." + std::to_string(i) : "") +
			                         ".part" + c.ending;
			EXPECT_EQ(FileBytes(dir + name), "left by run " + std::to_string(i));
		}
		EXPECT_EQ(FileBytes(outside), "someone else's");
		EXPECT_FALSE(std::filesystem::exists(dir + "/nowhere"));
	}
}

// A directory no file can be made in gives -1.
TEST(PartFile, NoFileWhereNoneCanBeMade)
{
	std::string part;
	EXPECT_EQ(CreatePartFile(MakeTempDir() + "/none/m.kvp", part), -1);
}

} // namespace
