// The file layer: plain and gzip streams, the map-file writers, data-file
// lookup and directory listing.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>
#include <zlib.h>

// Open flags of CFileStream (a bit set).
enum {
	CL_OPEN_READ = 0x1,
	CL_OPEN_WRITE = 0x2,
	CL_WRITE_GZ = 0x4,  // with CL_OPEN_WRITE: write name + ".gz" compressed
};

// A file read plainly or through gzip without the caller knowing which, or
// written plainly or gzip-compressed. Owned by whoever declares it (usually a
// local); destroying an open stream closes it. Every operation on a closed
// stream sets errno to EBADF and fails.
class CFileStream
{
public:
	CFileStream() = default;
	~CFileStream();
	CFileStream(const CFileStream &) = delete;
	CFileStream &operator=(const CFileStream &) = delete;

	// 0 on success, -1 on failure ("<name> in " on standard error; the
	// caller ends the line). Reading opens a file whose first byte is 0x1F
	// through gzip, and falls back to name + ".gz" when name is missing.
	int Open(const char *name, int flags);
	// Writes to the open descriptor fd, which the stream owns from then on,
	// gzip-compressed when gzip. 0 on success, -1 (fd closed) on failure.
	int OpenDescriptor(int fd, bool gzip);
	// The close's result; the stream is closed afterwards whatever it was.
	int Close();
	// Bytes read (0 at the end), or -1 when the data is damaged or cannot be
	// read: a corrupt or cut-off gzip stream never passes as data.
	int Read(void *buf, size_t len);
	// Bytes written, or -1 when nothing could be written.
	int Printf(const char *format, ...) __attribute__((format(printf, 2, 3)));
	// As fseek for a plain file (0 on success); the new offset for gzip.
	long Seek(long offset, int origin);
	long Tell();
	int Flush();
	bool IsOpen() const { return kind != ClfClosed; }
	// A Printf or Flush has failed since the stream was opened: a writer of
	// many pieces checks once at the end instead of after every piece.
	bool WriteFailed() const { return writeFailed; }

private:
	enum { ClfClosed = 0, ClfPlain = 1, ClfGzip = 2 };
	int kind = ClfClosed;
	FILE *cl_plain = nullptr;  // valid when kind is ClfPlain
	gzFile cl_gz = nullptr;    // valid when kind is ClfGzip
	bool writeFailed = false;
};

// Thrown by CreateFileWriter when the file cannot be created.
class FileException
{
};

// The writers of the map files: plain, or gzip at level 9. Made on the heap
// by CreateFileWriter; the user deletes them. Both buffer what they are
// given, so a full disk may show only when the rest goes out: a writer
// whose caller reports success calls Close and checks it. Deleting a
// writer that is still open closes it and drops the result.
class FileWriter
{
public:
	virtual ~FileWriter() = default;
	// Writes size bytes; returns size, or -1 on failure.
	virtual int write(const char *data, unsigned int size) = 0;
	// Writes out what is buffered and closes the file: 0 when all of it
	// reached the file, -1 otherwise. Writing after it fails; a second
	// Close gives -1.
	virtual int Close() = 0;
	// Formats and writes the whole text, however long.
	int Printf(const char *format, ...) __attribute__((format(printf, 2, 3)));
};

class RawFileWriter : public FileWriter
{
public:
	// Writes to the open descriptor fd, which the writer owns from then on.
	explicit RawFileWriter(int fd);
	~RawFileWriter() override;
	int write(const char *data, unsigned int size) override;
	int Close() override;

private:
	FILE *file;
};

class GzFileWriter : public FileWriter
{
public:
	// Writes to the open descriptor fd, which the writer owns from then on.
	explicit GzFileWriter(int fd);
	~GzFileWriter() override;
	int write(const char *data, unsigned int size) override;
	int Close() override;

private:
	gzFile file;
};

// A gzip writer when the name holds ".gz" anywhere (any letter case), else a
// plain one. Throws FileException, after "Can't open file '<name>' for
// writing" on standard error, when the file cannot be created.
FileWriter *CreateFileWriter(const std::string &name);
// The writer name asks for, writing to the open descriptor fd instead (a
// file that is to replace name once complete), which it owns from then on.
// Throws as above, naming name, when fd is -1 or cannot be written through.
FileWriter *CreateFileWriter(const std::string &name, int fd);

// The map file of the current game; FindDataFile also looks beside it.
extern std::string CurrentMapPath;

// 1 when the name in the buffer, or failing that the name with ".gz"
// appended, is readable; the buffer then holds the readable name. A ".gz"
// name that does not fit the buffer's size counts as not found.
int ResolveReadableName(char *name, size_t size);

// Fills buffer (size bytes) with the path of the data file name and returns
// buffer. Tried in order, each also with ".gz": the name itself, beside the
// current map, ./home/<GameName>/ (when HOME is set), then the data path,
// its graphics/ and its sounds/. A name beginning with "/" is taken as it
// is; a name found nowhere is returned unchanged.
char *FindDataFile(const char *name, char *buffer, size_t size);
std::string FindDataFile(const std::string &name);

// One entry of a directory listing.
struct DirectoryEntry {
	std::string name;
	int type = -1;          // 0 directory, 1 regular file (a filter may choose)
	void *extra = nullptr;  // free for a filter's use
};

// Decides about one regular file; given its full path and the entry to fill,
// non-zero keeps it.
using DirectoryFilter = int (*)(const char *path, DirectoryEntry &entry);

// Adds the directories and regular files of directory (links followed; "."
// and ".." left out) to entries, which stays ordered by type, then by name
// byte-wise. Returns the number of entries, including those already there;
// a directory that cannot be opened adds nothing.
int ScanDirectory(const std::string &directory, DirectoryFilter filter,
                  std::vector<DirectoryEntry> &entries);
