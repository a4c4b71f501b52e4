// The file layer: plain and gzip streams, data-file lookup, map-file writers.
#pragma once

#include <cstdio>
#include <string>
#include <zlib.h>

// Open flags of CFileStream.
enum {
	CL_OPEN_READ = 0x1,
	CL_OPEN_WRITE = 0x2,
	CL_WRITE_GZ = 0x4,
};

// A file read or written plainly or through gzip.
class CFileStream
{
public:
	CFileStream() = default;
	~CFileStream();
	CFileStream(const CFileStream &) = delete;
	CFileStream &operator=(const CFileStream &) = delete;

	int Open(const char *name, int flags);
	int Close();
	// Bytes read, or -1 on a read error of the underlying stream.
	int Read(void *buf, size_t len);
	int Printf(const char *format, ...) __attribute__((format(printf, 2, 3)));

private:
	enum { ClfClosed = 0, ClfPlain = 1, ClfGzip = 2 };
	int kind = ClfClosed;
	FILE *cl_plain = nullptr;
	gzFile cl_gz = nullptr;
};

// The directory of the current map, read by FindDataFile.
extern std::string CurrentMapPath;

// 1 when name, or name with ".gz", is readable (the buffer then holds it).
int ResolveReadableName(char *name, size_t size);
// Turns a data-file name into the path of an existing file; never fails.
char *FindDataFile(const char *file, char *buffer, size_t size);
