// CFileStream: one file read or written plainly or through gzip.
#include "kestrovan/iolib.h"

#include <cerrno>
#include <cstdarg>
#include <unistd.h>

#include "kestrovan/util.h"

// Reads or writes one file through either stdio or zlib; kind records which of the two handles is
// live, and the operations switch on it. Open and OpenDescriptor first close a stream still open,
// so one object can serve several files in turn. Failures of Printf and Flush gather in
// writeFailed, which outlives Close and is cleared by the next opening. Close does not add to it,
// so a writer checks both.
std::string CurrentMapPath;

CFileStream::~CFileStream()
{
	if (kind != ClfClosed) {
		Close();
	}
}

// Prints the name that could not be opened; the caller finishes the line.
static int OpenFailed(const std::string &name)
{
	fprintf(stderr, "%s in ", name.c_str());
	fflush(stderr);
	return -1;
}

int CFileStream::Open(const char *name, int flags)
{
	if (kind != ClfClosed) {
		Close();
	}
	writeFailed = false;
	if (flags & CL_OPEN_READ) {
		FILE *plain = fopen(name, "rb");
		if (!plain) {
			// Missing: try the compressed twin.
			const std::string gzname = std::string(name) + ".gz";
			cl_gz = gzopen(gzname.c_str(), "rb");
			if (!cl_gz) {
				return OpenFailed(gzname);
			}
			kind = ClfGzip;
			return 0;
		}
		unsigned char magic[2];
		// Only the first byte is compared, yet two must be present: a one-byte file stays plain. A
		// longer file that merely starts with 0x1F still reads correctly, as gzread passes data
		// without a gzip header through unchanged.
		if (fread(magic, 1, 2, plain) == 2 && magic[0] == 0x1F) {
			fclose(plain);
			cl_gz = gzopen(name, "rb");
			if (cl_gz) {
				kind = ClfGzip;
				return 0;
			}
			plain = fopen(name, "rb");
			if (!plain) {
				return OpenFailed(name);
			}
		}
		// The probe has consumed up to two bytes, which the caller would otherwise miss.
		rewind(plain);
		cl_plain = plain;
		kind = ClfPlain;
		return 0;
	}
	if (flags & CL_OPEN_WRITE) {
		if (flags & CL_WRITE_GZ) {
			const std::string gzname = std::string(name) + ".gz";
			cl_gz = gzopen(gzname.c_str(), "wb");
			if (cl_gz) {
				kind = ClfGzip;
				return 0;
			}
		}
		// Also reached when the ".gz" file cannot be created; the output then goes uncompressed to
		// the bare name, which reading tries first.
		cl_plain = fopen(name, "wb");
		if (!cl_plain) {
			return OpenFailed((flags & CL_WRITE_GZ) ? std::string(name) + ".gz" : name);
		}
		kind = ClfPlain;
		return 0;
	}
	return -1;
}

int CFileStream::OpenDescriptor(int fd, bool gzip)
{
	if (kind != ClfClosed) {
		Close();
	}
	writeFailed = false;
	if (gzip && (cl_gz = gzdopen(fd, "wb"))) {
		kind = ClfGzip;
		return 0;
	}
	if (!gzip && (cl_plain = fdopen(fd, "wb"))) {
		kind = ClfPlain;
		return 0;
	}
	// Neither gzdopen nor fdopen closes the descriptor when it fails.
	if (fd != -1) {
		close(fd);
	}
	return -1;
}

int CFileStream::Close()
{
	int ret = -1;
	switch (kind) {
		case ClfPlain: ret = fclose(cl_plain); break;
		case ClfGzip: ret = gzclose(cl_gz); break;
		default: errno = EBADF; break;
	}
	// Reset even after a failed close, since the handle is gone by then and must not be closed
	// twice.
	kind = ClfClosed;
	cl_plain = nullptr;
	cl_gz = nullptr;
	return ret;
}

int CFileStream::Read(void *buf, size_t len)
{
	switch (kind) {
		case ClfPlain: {
			const size_t got = fread(buf, 1, len, cl_plain);
			// A short count alone is no error: asking for 100 bytes with 40 left gives 40, then 0.
			return got < len && ferror(cl_plain) ? -1 : static_cast<int>(got);
		}
		case ClfGzip: {
			const int got = gzread(cl_gz, buf, static_cast<unsigned>(len));
			if (got < 0) {
				return -1;
			}
			// zlib hands out what it decoded before a cut-off or a bad
			// check value and reports the fault only through gzerror.
			if (static_cast<size_t>(got) < len) {
				int err = Z_OK;
				gzerror(cl_gz, &err);
				if (err != Z_OK && err != Z_STREAM_END) {
					errno = EIO;
					return -1;
				}
			}
			return got;
		}
		default:
			errno = EBADF;
			return 0;
	}
}

int CFileStream::Printf(const char *format, ...)
{
	if (kind == ClfClosed) {
		errno = EBADF;
		return -1;
	}
	std::string text;
	va_list ap;
	va_start(ap, format);
	const bool formatted = FormatToString(text, format, ap);
	va_end(ap);
	if (!formatted) {
		fputs("printf Could not format the text ", stderr);
		fflush(stderr);
		writeFailed = true;
		return -1;
	}
	// Writing zero bytes returns 0 from both libraries, which the checks below would take for a
	// failure.
	if (text.empty()) {
		return 0;
	}
	int written;
	if (kind == ClfPlain) {
		// Written as a single item, so a partial write counts as failed.
		written = fwrite(text.data(), text.size(), 1, cl_plain) == 1 ? static_cast<int>(text.size()) : -1;
	} else {
		written = gzwrite(cl_gz, text.data(), static_cast<unsigned>(text.size()));
		written = written > 0 ? written : -1;
	}
	writeFailed = writeFailed || written < 0;
	return written;
}

long CFileStream::Seek(long offset, int origin)
{
	switch (kind) {
		case ClfPlain: return fseek(cl_plain, offset, origin);
		// Offsets count uncompressed bytes; gzseek does not support SEEK_END and, when writing,
		// only moves forward.
		case ClfGzip: return gzseek(cl_gz, offset, origin);
		default: errno = EBADF; return -1;
	}
}

long CFileStream::Tell()
{
	switch (kind) {
		case ClfPlain: return ftell(cl_plain);
		case ClfGzip: return gztell(cl_gz);
		default: errno = EBADF; return -1;
	}
}

int CFileStream::Flush()
{
	int ret;
	switch (kind) {
		case ClfPlain: ret = fflush(cl_plain); break;
		case ClfGzip: ret = gzflush(cl_gz, Z_SYNC_FLUSH) == Z_OK ? 0 : -1; break;
		default: errno = EBADF; return -1;
	}
	writeFailed = writeFailed || ret != 0;
	return ret;
}
