// The file layer (first cut: plain and gzip reading, simple lookup).
#include "kestrovan/iolib.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "kestrovan/kestrovan.h"

std::string CurrentMapPath;

CFileStream::~CFileStream()
{
	Close();
}

int CFileStream::Open(const char *name, int flags)
{
	if (flags & CL_OPEN_READ) {
		char buf[4096];
		snprintf(buf, sizeof(buf), "%s", name);
		if (!ResolveReadableName(buf, sizeof(buf))) {
			fprintf(stderr, "%s in ", name);
			return -1;
		}
		cl_gz = gzopen(buf, "rb");
		if (!cl_gz) {
			fprintf(stderr, "%s in ", name);
			return -1;
		}
		kind = ClfGzip;
		return 0;
	}
	if (flags & CL_OPEN_WRITE) {
		if (flags & CL_WRITE_GZ) {
			std::string gzname = std::string(name) + ".gz";
			cl_gz = gzopen(gzname.c_str(), "wb9");
			if (cl_gz) {
				kind = ClfGzip;
				return 0;
			}
		}
		cl_plain = fopen(name, "wb");
		if (!cl_plain) {
			fprintf(stderr, "%s in ", name);
			return -1;
		}
		kind = ClfPlain;
		return 0;
	}
	errno = EINVAL;
	return -1;
}

int CFileStream::Close()
{
	int ret = -1;
	if (kind == ClfPlain) {
		ret = fclose(cl_plain);
	} else if (kind == ClfGzip) {
		ret = gzclose(cl_gz);
	} else {
		errno = EBADF;
	}
	kind = ClfClosed;
	cl_plain = nullptr;
	cl_gz = nullptr;
	return ret;
}

int CFileStream::Read(void *buf, size_t len)
{
	if (kind == ClfPlain) {
		return static_cast<int>(fread(buf, 1, len, cl_plain));
	}
	if (kind == ClfGzip) {
		return gzread(cl_gz, buf, static_cast<unsigned>(len));
	}
	errno = EBADF;
	return 0;
}

int CFileStream::Printf(const char *format, ...)
{
	va_list ap;
	va_start(ap, format);
	va_list copy;
	va_copy(copy, ap);
	const int len = vsnprintf(nullptr, 0, format, copy);
	va_end(copy);
	std::vector<char> text(len + 1);
	vsnprintf(text.data(), text.size(), format, ap);
	va_end(ap);
	if (kind == ClfPlain) {
		return static_cast<int>(fwrite(text.data(), 1, len, cl_plain));
	}
	if (kind == ClfGzip) {
		return gzwrite(cl_gz, text.data(), len);
	}
	errno = EBADF;
	return -1;
}

int ResolveReadableName(char *name, size_t size)
{
	if (access(name, R_OK) == 0) {
		return 1;
	}
	std::string gz = std::string(name) + ".gz";
	if (access(gz.c_str(), R_OK) == 0 && gz.size() < size) {
		memcpy(name, gz.c_str(), gz.size() + 1);
		return 1;
	}
	return 0;
}

char *FindDataFile(const char *file, char *buffer, size_t size)
{
	snprintf(buffer, size, "%s", file);
	if (*file == '/' || ResolveReadableName(buffer, size)) {
		return buffer;
	}
	std::string candidate = KestrovanLibPath + "/" + file;
	if (candidate.size() < size) {
		snprintf(buffer, size, "%s", candidate.c_str());
		if (ResolveReadableName(buffer, size)) {
			return buffer;
		}
	}
	snprintf(buffer, size, "%s", file);
	return buffer;
}
