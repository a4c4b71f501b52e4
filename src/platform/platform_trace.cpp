// What a desktop build would have done on the handheld, said on request.
#include "platform/platform.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void PlatformTrace(const char *format, ...)
{
	const char *trace = getenv("KESTROVAN_PLATFORM_TRACE");
	if (!trace || !*trace) {
		return;
	}
	fputs("platform: ", stderr);
	va_list args;
	va_start(args, format);
	vfprintf(stderr, format, args);
	va_end(args);
	fputc('\n', stderr);
	fflush(stderr);
}
