// The hand-over to the handheld's menu program.
#include "platform/platform_menu.h"

#include "platform/platform.h"

#include <cstdio>
#include <unistd.h>

void PlatformRunMenuProgram()
{
#ifdef KESTROVAN_HANDHELD
	// The menu program is named by its absolute path, so a failed change of
	// directory does not stop the attempt.
	if (chdir(MenuProgramDirectory) != 0) {
		perror(MenuProgramDirectory);
	}
	execl(MenuProgramPath, MenuProgramPath, static_cast<char *>(nullptr));
	// The replacement failed: the process simply ends.
#else
	PlatformTrace("would change to %s and run %s", MenuProgramDirectory, MenuProgramPath);
#endif
}
