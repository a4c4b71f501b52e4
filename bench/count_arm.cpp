// The benchmarks' ARM instruction count.
#include "count_arm.h"

#include <cstdio>
#include <cstdlib>
#include <sys/syscall.h>
#include <unistd.h>

#include "arm_count/count_marks.h"
#include "count.h"

// One half sets the marks inside a counted program; the other runs the ARM twin through the build
// folder's arm-count and reads the figure from its standard output.
void ArmCountMark(bool start)
{
	// getpid ignores its arguments; the counter reads them.
	syscall(SYS_getpid, KESTROVAN_COUNT_MAGIC, start ? 1 : 0);
}

long long CountArmInstructions(const std::string &bench, const std::string &args)
{
	const char *build = getenv("KESTROVAN_ARM_BUILD");
	// An empty variable counts as unset.
	if (!build || !*build) {
		return -1;
	}
	const std::string dir = build;
	const std::string cmd = "'" + dir + "/arm-count' '" + dir + "/bench/" + bench + "' --count " + args;
	FILE *p = popen(cmd.c_str(), "r");
	if (!p) {
		return -1;
	}
	long long count = -1;
	if (fscanf(p, "%lld", &count) != 1) {
		count = -1;
	}
	// pclose also waits for the child; a failing exit status discards even a number that was read.
	return pclose(p) == 0 ? count : -1;
}

void PrintArmCount(const char *what, long long instructions, int runs)
{
	if (instructions <= 0) {
		printf("ARM instructions not counted (no ARM build: KESTROVAN_ARM_BUILD)\n");
		return;
	}
	// 60 million instructions over 30 runs give 2 million each, 30.3% of a frame.
	const double per = double(instructions) / runs;
	printf("ARM instructions per %s: %.0f = %.1f%% of one frame\n", what, per,
	       100.0 * per / BudgetInstructionsPerFrame);
}
