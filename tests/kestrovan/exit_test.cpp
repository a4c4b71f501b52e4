// The ends of the program: Exit's farewell and status, seen from a parent
// process.
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "kestrovan/kestrovan.h"
#include "kestrovan/translate.h"

namespace {

struct Ended {
	int status;
	std::string out;
};

// Runs body in a child whose standard output is captured.
template <typename Body>
Ended RunInChild(Body body)
{
	int fds[2];
	EXPECT_EQ(0, pipe(fds));
	fflush(stdout);
	const pid_t pid = fork();
	if (pid == 0) {
		close(fds[0]);
		dup2(fds[1], STDOUT_FILENO);
		body();
		_exit(100); // body must not return
	}
	close(fds[1]);
	Ended ended{-1, ""};
	char buf[512];
	ssize_t n;
	while ((n = read(fds[0], buf, sizeof(buf))) > 0) {
		ended.out.append(buf, n);
	}
	close(fds[0]);
	int status = 0;
	waitpid(pid, &status, 0);
	ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	return ended;
}

} // namespace

TEST(ProgramEnd, ExitPrintsTheFarewellAsTextAndEndsWithItsCode)
{
	const struct {
		const char *translation; // empty: none
		int code;
		const char *expected;
	} cases[] = {
		{"", 3, "Thanks for playing Kestrovan.\n"},
		{"Danke.\n", 0, "Danke.\n"},
		// A translation is never a format: conversions come out as written.
		{"%s%s%n %d%%\n", 7, "%s%s%n %d%%\n"},
	};
	for (const auto &c : cases) {
		const Ended ended = RunInChild([&] {
			if (*c.translation) {
				AddTranslation("Thanks for playing Kestrovan.\n", c.translation);
			}
			Exit(c.code);
		});
		EXPECT_EQ(c.code, ended.status) << c.translation;
		EXPECT_EQ(c.expected, ended.out) << c.translation;
	}
}

TEST(ProgramEnd, FatalExitFlushesAndEnds)
{
	const Ended ended = RunInChild([] {
		printf("pending");
		FatalExit(-1);
	});
	EXPECT_EQ(255, ended.status);
	EXPECT_EQ("pending", ended.out);
}
