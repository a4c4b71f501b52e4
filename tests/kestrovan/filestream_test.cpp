// CFileStream and the map-file writers, checked against Python's gzip.
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "kestrovan/iolib.h"
#include "kestrovan/run_command.h"
#include "support/test_support.h"

namespace {

// Runs a Python snippet with the given arguments (sys.argv[1:]) and returns
// what it printed.
std::string Python(const std::string &code, const std::vector<std::string> &args = {})
{
	// Code and arguments go to the shell in single quotes, so neither may contain one; the
	// snippets use double quotes inside.
	std::string command = "python3 -c '" + code + "'";
	for (const std::string &arg : args) {
		command += " '" + arg + "'";
	}
	return RunCommand(command);
}

// The decompressed contents of a gzip file, by Python's gzip module.
std::string GunzipWithPython(const std::string &path)
{
	// The buffer under sys.stdout takes raw bytes, so no text encoding or line-end change gets
	// between the file and the comparison.
	return Python("import gzip,sys; sys.stdout.buffer.write(gzip.open(sys.argv[1]).read())", {path});
}

void GzipWithPython(const std::string &path, const std::string &text)
{
	const std::string plain = path + ".src";
	// The unnamed stream is destroyed at the end of this statement, which flushes and closes the
	// file before Python opens it.
	std::ofstream(plain, std::ios::binary) << text;
	Python("import gzip,sys; gzip.open(sys.argv[2],\"wb\").write(open(sys.argv[1],\"rb\").read())",
	       {plain, path});
	remove(plain.c_str());
}

std::string ReadPlain(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream all;
	all << in.rdbuf();
	return all.str();
}

// Everything CFileStream hands out, or "<error>" when a read fails.
std::string ReadAll(CFileStream &fs)
{
	std::string out;
	char buf[100];
	int n;
	while ((n = fs.Read(buf, sizeof(buf))) > 0) {
		out.append(buf, n);
	}
	// A failure part way discards the pieces read before it, so a damaged file does not pass as a
	// shorter good one.
	return n < 0 ? "<error>" : out;
}

bool Exists(const std::string &path)
{
	struct stat st;
	return stat(path.c_str(), &st) == 0;
}

// Text long enough to span several reads and the first format buffer.
std::string SampleText()
{
	std::string text;
	// A line has 22 characters besides its number, and the numbers take 790 digits, so the text is
	// 7390 bytes: at least 74 reads of the 100-byte buffer in ReadAll.
	for (int i = 0; i < 300; ++i) {
		text += "line " + std::to_string(i) + " \"quoted\" \\ tab\t\n";
	}
	return text;
}

} // namespace

TEST(FileStream, WritesWhatPythonReads)
{
	const std::string dir = MakeTempDir();
	const std::string text = SampleText();
	const struct {
		int flags;
		const char *written;  // the file that appears
		bool gzip;
	} cases[] = {{CL_OPEN_WRITE, "plain.lua", false}, {CL_OPEN_WRITE | CL_WRITE_GZ, "plain.lua.gz", true}};
	for (const auto &c : cases) {
		const std::string name = dir + "/plain.lua";
		remove(name.c_str());
		CFileStream fs;
		ASSERT_EQ(fs.Open(name.c_str(), c.flags), 0);
		EXPECT_EQ(fs.Printf("%s", text.c_str()), static_cast<int>(text.size()));
		EXPECT_GT(fs.Printf("-- %d %s\n", 42, "end"), 0);
		EXPECT_EQ(fs.Close(), 0);
		const std::string path = dir + "/" + c.written;
		const std::string got = c.gzip ? GunzipWithPython(path) : ReadPlain(path);
		EXPECT_EQ(got, text + "-- 42 end\n") << c.written;
		// The compressed mode adds ".gz" to the name and must leave no file under the plain name
		// itself.
		EXPECT_EQ(Exists(name), !c.gzip);
		remove(path.c_str());
	}
}

TEST(FileStream, ReadsPlainAndGzipWhateverTheName)
{
	const std::string dir = MakeTempDir();
	const std::string text = SampleText();
	const struct {
		const char *file;    // created on disk
		const char *opened;  // name given to Open
		bool gzip;
		std::string contents;
	} cases[] = {
	    {"a.lua", "a.lua", false, text},
	    {"b.lua", "b.lua", true, text},           // compressed under a plain name
	    {"c.lua.gz", "c.lua", true, text},        // the twin of a missing name
	    {"d.lua.gz", "d.lua.gz", true, text},
	    {"one", "one", false, "\x1f"},            // too short for the magic
	    {"two", "two", false, "\x1f\x41xyz"},     // magic byte, then no gzip data
	    {"empty", "empty", false, ""},
	};
	for (const auto &c : cases) {
		const std::string path = dir + "/" + c.file;
		if (c.gzip) {
			GzipWithPython(path, c.contents);
		} else {
			std::ofstream(path, std::ios::binary) << c.contents;
		}
		CFileStream fs;
		// What counts is the content, not the name: gzip data begins with 0x1f 0x8b, so b.lua is
		// unpacked in spite of its name, while 0x1f alone or followed by 0x41 comes back as
		// written.
		ASSERT_EQ(fs.Open((dir + "/" + c.opened).c_str(), CL_OPEN_READ), 0) << c.file;
		EXPECT_EQ(ReadAll(fs), c.contents) << c.file;
	}
}

TEST(FileStream, DamagedGzipIsAFailureNeverData)
{
	const std::string dir = MakeTempDir();
	const std::string path = dir + "/save.gz";
	GzipWithPython(path, SampleText());
	const std::string good = ReadPlain(path);
	// A gzip file ends in eight bytes, a 4-byte check value and then the 4-byte length of the
	// plain data. The second case overwrites the first four of these and the third the last four,
	// so the two checks are tried one at a time.
	const struct {
		const char *what;
		std::string bytes;
	} cases[] = {
	    {"cut off", good.substr(0, good.size() / 2)},
	    {"bad check value", good.substr(0, good.size() - 8) + "\x01\x02\x03\x04" + good.substr(good.size() - 4)},
	    {"bad length", good.substr(0, good.size() - 4) + "\x01\x02\x03\x04"},
	    {"corrupt data", good.substr(0, 20) + std::string(40, '\xff') + good.substr(60)},
	};
	for (const auto &c : cases) {
		std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
		CFileStream fs;
		// Opening succeeds, because the start of the file is intact; the damage shows up as a
		// negative result from Read.
		ASSERT_EQ(fs.Open(path.c_str(), CL_OPEN_READ), 0) << c.what;
		EXPECT_EQ(ReadAll(fs), "<error>") << c.what;
	}
}

TEST(FileStream, CompressedWriteFallsBackToPlain)
{
	// A directory in the way of name + ".gz" stops gzip; the plain name is
	// written instead.
	const std::string dir = MakeTempDir();
	const std::string name = dir + "/save.sav";
	ASSERT_EQ(mkdir((name + ".gz").c_str(), 0777), 0);
	CFileStream fs;
	ASSERT_EQ(fs.Open(name.c_str(), CL_OPEN_WRITE | CL_WRITE_GZ), 0);
	fs.Printf("x = %d\n", 1);
	fs.Close();
	EXPECT_EQ(ReadPlain(name), "x = 1\n");
}

TEST(FileStream, OpenFailuresNameTheFileTried)
{
	const std::string dir = MakeTempDir();
	const struct {
		std::string name;
		int flags;
		std::string message;
	} cases[] = {
	    {dir + "/missing.lua", CL_OPEN_READ, dir + "/missing.lua.gz in "},
	    {dir + "/no/such/dir.sav", CL_OPEN_WRITE | CL_WRITE_GZ, dir + "/no/such/dir.sav.gz in "},
	    {dir + "/no/such/dir.log", CL_OPEN_WRITE, dir + "/no/such/dir.log in "},
	    {dir + "/x", 0, ""},
	};
	// Reading tries the plain name and then its ".gz" twin, so the message names the twin, the
	// last one tried. Flags of 0 ask for neither reading nor writing, and Open fails without
	// printing.
	for (const auto &c : cases) {
		CFileStream fs;
		testing::internal::CaptureStderr();
		EXPECT_EQ(fs.Open(c.name.c_str(), c.flags), -1);
		EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
		EXPECT_FALSE(fs.IsOpen());
	}
}

TEST(FileStream, ClosedStreamReportsBadDescriptor)
{
	CFileStream fs;
	char buf[4];
	const struct {
		const char *what;
		// Wrappers with one signature let methods that take different parameters share a table.
		long (*call)(CFileStream &, char *);
		long result;
	} cases[] = {
	    {"Read", [](CFileStream &f, char *b) -> long { return f.Read(b, 4); }, 0},
	    {"Close", [](CFileStream &f, char *) -> long { return f.Close(); }, -1},
	    {"Printf", [](CFileStream &f, char *) -> long { return f.Printf("x"); }, -1},
	    {"Seek", [](CFileStream &f, char *) -> long { return f.Seek(0, SEEK_SET); }, -1},
	    {"Tell", [](CFileStream &f, char *) -> long { return f.Tell(); }, -1},
	    {"Flush", [](CFileStream &f, char *) -> long { return f.Flush(); }, -1},
	};
	for (const auto &c : cases) {
		// Cleared before the call, or EBADF left by the previous case would hide a method that
		// does not set it. Read needs this most: it returns 0, which looks like the end of a file.
		errno = 0;
		EXPECT_EQ(c.call(fs, buf), c.result) << c.what;
		EXPECT_EQ(errno, EBADF) << c.what;
	}
}

TEST(FileStream, SeekTellAndFlush)
{
	const std::string dir = MakeTempDir();
	for (int flags : {int(CL_OPEN_WRITE), CL_OPEN_WRITE | CL_WRITE_GZ}) {
		const std::string name = dir + "/seek";
		CFileStream out;
		ASSERT_EQ(out.Open(name.c_str(), flags), 0);
		out.Printf("0123456789");
		// Tell counts the bytes handed in, not the compressed ones, so both modes report 10.
		EXPECT_EQ(out.Tell(), 10);
		EXPECT_EQ(out.Flush(), 0);
		out.Close();

		CFileStream in;
		ASSERT_EQ(in.Open(name.c_str(), CL_OPEN_READ), 0);
		EXPECT_GE(in.Seek(4, SEEK_SET), 0);
		EXPECT_EQ(in.Tell(), 4);
		EXPECT_EQ(ReadAll(in), "456789") << flags;
		// Both names go, because a plain file left by the first pass would be opened in place of
		// the compressed one in the second.
		remove(name.c_str());
		remove((name + ".gz").c_str());
	}
}

TEST(FileWriter, PlainOrGzipByName)
{
	const std::string dir = MakeTempDir();
	ASSERT_EQ(mkdir((dir + "/maps.gz").c_str(), 0777), 0);
	const std::string long_line(5000, 'w');
	const struct {
		std::string name;
		bool gzip;
	} cases[] = {
	    {dir + "/map.kvs", false},
	    {dir + "/map.kvs.gz", true},
	    {dir + "/MAP.KVS.GZ", true},
	    {dir + "/maps.gz/map.kvs", true},  // ".gz" in the directory part counts
	};
	for (const auto &c : cases) {
		FileWriter *f = CreateFileWriter(c.name);
		ASSERT_NE(f, nullptr);
		EXPECT_EQ(dynamic_cast<GzFileWriter *>(f) != nullptr, c.gzip) << c.name;
		f->Printf("SetTile(%d, %d, %d)\n", 1, 2, 3);
		f->Printf("-- %s\n", long_line.c_str());  // never cut short
		// The caller owns the writer. Deleting it without Close must still put the bytes on disk,
		// since the file is read right after.
		delete f;
		const std::string got = c.gzip ? GunzipWithPython(c.name) : ReadPlain(c.name);
		EXPECT_EQ(got, "SetTile(1, 2, 3)\n-- " + long_line + "\n") << c.name;
	}
}

TEST(FileWriter, UncreatableFileThrows)
{
	const std::string dir = MakeTempDir();
	for (const std::string name : {dir + "/none/map.kvs", dir + "/none/map.kvs.gz"}) {
		testing::internal::CaptureStderr();
		// Both kinds of writer report failure by throwing rather than by a null pointer, and the
		// message on stderr carries the name as given.
		EXPECT_THROW(CreateFileWriter(name), FileException);
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "Can't open file '" + name + "' for writing\n");
	}
}

// Both writers keep what they are given until it fills a buffer: on a full
// device each write still succeeds and only Close finds that the bytes did
// not arrive. A closed writer takes nothing more.
TEST(FileWriter, CloseReportsBytesThatNeverReachedTheFile)
{
	if (access("/dev/full", W_OK) != 0) {
		GTEST_SKIP() << "no /dev/full to write to";
	}
	const std::string dir = MakeTempDir();
	const struct {
		std::string name;
		bool full, gzip;
	} cases[] = {
	    {dir + "/map.kvs", false, false},
	    {dir + "/map.kvs.gz", false, true},
	    {dir + "/full.kvs", true, false},
	    {dir + "/full.kvs.gz", true, true},
	};
	for (const auto &c : cases) {
		if (c.full) {
			// The writer is chosen by name, so a link named like a map but leading to /dev/full,
			// where writes fail for lack of space, gives both kinds a full device.
			ASSERT_EQ(symlink("/dev/full", c.name.c_str()), 0) << c.name;
		}
		std::unique_ptr<FileWriter> f(CreateFileWriter(c.name));
		// The result is the length of the formatted text: "SetTile(1, 2, 3)" has 16 characters and
		// the newline makes 17.
		EXPECT_EQ(f->Printf("SetTile(%d, %d, %d)\n", 1, 2, 3), 17) << c.name;
		EXPECT_EQ(f->Close(), c.full ? -1 : 0) << c.name;
		EXPECT_EQ(f->Printf("late\n"), -1) << c.name;
		// A second Close has no open file left and fails, also when the first one succeeded.
		EXPECT_EQ(f->Close(), -1) << c.name;
		if (!c.full) {
			const std::string got = c.gzip ? GunzipWithPython(c.name) : ReadPlain(c.name);
			EXPECT_EQ(got, "SetTile(1, 2, 3)\n") << c.name;
		}
	}
}
