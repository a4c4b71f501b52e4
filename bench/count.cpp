// The benchmarks' instruction counter.
#include "count.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
// The ARM build has no valgrind: there only the ARM counter's marks count.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "count_arm.h"

// Counting takes a second run of the same program: CountInstructions starts it under callgrind
// with "--count", CountRequested recognises that run, and CountStart and CountStop enclose the
// work in it. Collection begins switched off, so the two toggles must come as a pair.
bool CountRequested(int argc, char **argv)
{
	return argc > 1 && !strcmp(argv[1], "--count");
}

void CountStart()
{
	CALLGRIND_ZERO_STATS;
	CALLGRIND_TOGGLE_COLLECT;
	ArmCountMark(true);
}

void CountStop()
{
	ArmCountMark(false);
	CALLGRIND_TOGGLE_COLLECT;
}

long long CountInstructions(const std::string &self, const std::string &args)
{
	if (system("valgrind --version >/dev/null 2>&1") != 0) {
		return -1;
	}
	char out[] = "/tmp/kestrovan-callgrind-XXXXXX";
	const int fd = mkstemp(out);
	if (fd < 0) {
		return -1;
	}
	// Only the unique name is needed, as callgrind opens the file itself.
	close(fd);
	const std::string cmd = "valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=" +
	                        std::string(out) + " '" + self + "' --count " + args +
	                        " >/dev/null 2>&1";
	long long total = -1;
	// A failed run leaves total at -1.
	if (system(cmd.c_str()) == 0) {
		if (FILE *f = fopen(out, "r")) {
			char line[256];
			while (fgets(line, sizeof line, f)) {
				if (!strncmp(line, "totals:", 7) || !strncmp(line, "summary:", 8)) {
					// Reads the number after the colon; if both lines occur, the later one wins.
					total = atoll(strchr(line, ':') + 1);
				}
			}
			fclose(f);
		}
	}
	unlink(out);
	return total;
}
