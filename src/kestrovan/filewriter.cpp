// The map-file writers: plain, or gzip at compression level 9.
#include <cstdarg>
#include <fcntl.h>
#include <unistd.h>

#include "kestrovan/iolib.h"
#include "kestrovan/util.h"

static void CannotCreate(const std::string &name)
{
	fprintf(stderr, "Can't open file '%s' for writing\n", name.c_str());
	fflush(stderr);
	throw FileException();
}

int FileWriter::Printf(const char *format, ...)
{
	std::string text;
	va_list ap;
	va_start(ap, format);
	const bool formatted = FormatToString(text, format, ap);
	va_end(ap);
	if (!formatted) {
		return -1;
	}
	return write(text.data(), static_cast<unsigned int>(text.size()));
}

RawFileWriter::RawFileWriter(int fd) : file(fdopen(fd, "wb"))
{
	if (!file) {
		close(fd);
		throw FileException();
	}
}

RawFileWriter::~RawFileWriter()
{
	if (file) {
		fclose(file);
	}
}

int RawFileWriter::write(const char *data, unsigned int size)
{
	if (!file) {
		return -1;
	}
	if (size == 0) {
		return 0;
	}
	return fwrite(data, size, 1, file) == 1 ? static_cast<int>(size) : -1;
}

int RawFileWriter::Close()
{
	if (!file) {
		return -1;
	}
	// The stream is closed whether or not its buffer could be written.
	const bool flushed = fflush(file) == 0 && !ferror(file);
	const bool closed = fclose(file) == 0;
	file = nullptr;
	return flushed && closed ? 0 : -1;
}

GzFileWriter::GzFileWriter(int fd) : file(gzdopen(fd, "wb9"))
{
	if (!file) {
		close(fd);
		throw FileException();
	}
}

GzFileWriter::~GzFileWriter()
{
	if (file) {
		gzclose(file);
	}
}

int GzFileWriter::write(const char *data, unsigned int size)
{
	if (!file) {
		return -1;
	}
	if (size == 0) {
		return 0;
	}
	const int written = gzwrite(file, data, size);
	return written > 0 ? written : -1;
}

int GzFileWriter::Close()
{
	if (!file) {
		return -1;
	}
	// gzclose compresses and writes the rest and the trailer: Z_OK only
	// when all of it went out and the file closed.
	const int result = gzclose(file);
	file = nullptr;
	return result == Z_OK ? 0 : -1;
}

FileWriter *CreateFileWriter(const std::string &name)
{
	// As fopen's "wb" opens it.
	return CreateFileWriter(name, open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

FileWriter *CreateFileWriter(const std::string &name, int fd)
{
	try {
		if (fd == -1) {
			throw FileException();
		}
		if (FindNoCase(name.c_str(), ".gz")) {
			return new GzFileWriter(fd);
		}
		return new RawFileWriter(fd);
	} catch (const FileException &) {
		CannotCreate(name);
	}
	return nullptr;
}
