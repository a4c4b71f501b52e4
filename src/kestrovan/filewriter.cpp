// The map-file writers: plain, or gzip at compression level 9.
#include <cstdarg>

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

RawFileWriter::RawFileWriter(const std::string &name) : file(fopen(name.c_str(), "wb"))
{
	if (!file) {
		CannotCreate(name);
	}
}

RawFileWriter::~RawFileWriter()
{
	fclose(file);
}

int RawFileWriter::write(const char *data, unsigned int size)
{
	if (size == 0) {
		return 0;
	}
	return fwrite(data, size, 1, file) == 1 ? static_cast<int>(size) : -1;
}

GzFileWriter::GzFileWriter(const std::string &name) : file(gzopen(name.c_str(), "wb9"))
{
	if (!file) {
		CannotCreate(name);
	}
}

GzFileWriter::~GzFileWriter()
{
	gzclose(file);
}

int GzFileWriter::write(const char *data, unsigned int size)
{
	if (size == 0) {
		return 0;
	}
	const int written = gzwrite(file, data, size);
	return written > 0 ? written : -1;
}

FileWriter *CreateFileWriter(const std::string &name)
{
	if (FindNoCase(name.c_str(), ".gz")) {
		return new GzFileWriter(name);
	}
	return new RawFileWriter(name);
}
