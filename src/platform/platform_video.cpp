// The handheld's display extras and kernel module, with desktop stand-ins.
#include "platform/platform.h"

#ifdef KESTROVAN_HANDHELD
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

// The handheld port of the video library adds these three calls.
extern "C" {
void SDL_GP2X_AllowGfxMemory(char *start, int size);
void SDL_GP2X_WaitForVBlank();
int SDL_GP2X_GetPointerDevice();
}
#endif

#ifdef KESTROVAN_HANDHELD

void PlatformAllowUpperMemory()
{
	SDL_GP2X_AllowGfxMemory(nullptr, 0);
}

void PlatformWaitVBlank()
{
	SDL_GP2X_WaitForVBlank();
}

int PlatformPointerDevice()
{
	return SDL_GP2X_GetPointerDevice();
}

bool PlatformPadReadsPointerButtons()
{
	return false;
}

bool PlatformPointerButtonsPass()
{
	return false;
}

// Runs a program by its absolute path with one argument, without a shell,
// and waits for it. The result is not needed by the callers.
static void RunModuleCommand(const char *path, const char *arg)
{
	const pid_t pid = fork();
	if (pid == 0) {
		execl(path, path, arg, static_cast<char *>(nullptr));
		_exit(127);
	}
	if (pid > 0) {
		int status;
		waitpid(pid, &status, 0);
	}
}

int PlatformLoadKernelModule()
{
	RunModuleCommand(RemoveModuleCommand, KernelModuleName);
	// The module file lies in the working directory.
	RunModuleCommand(InsertModuleCommand, KernelModuleFile);
	const int fd = open("/dev/mmuhack", O_RDWR);
	if (fd < 0) {
		return 0;
	}
	close(fd);
	return 1;
}

void PlatformUnloadKernelModule()
{
	RunModuleCommand(RemoveModuleCommand, KernelModuleName);
}

#else // desktop stand-ins

void PlatformAllowUpperMemory()
{
}

void PlatformWaitVBlank()
{
}

int PlatformPointerDevice()
{
	return PointerMouse;
}

// The desktop's mouse is the pointer itself: the stand-in pad leaves its
// buttons alone, so that every one of them, the middle button and the wheel
// too, reaches the game.
bool PlatformPadReadsPointerButtons()
{
	return false;
}

bool PlatformPointerButtonsPass()
{
	return true;
}

int PlatformLoadKernelModule()
{
	PlatformTrace("would run %s %s", RemoveModuleCommand, KernelModuleName);
	PlatformTrace("would run %s %s", InsertModuleCommand, KernelModuleFile);
	return -1;
}

void PlatformUnloadKernelModule()
{
	PlatformTrace("would run %s %s", RemoveModuleCommand, KernelModuleName);
}

#endif
