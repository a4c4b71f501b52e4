// The handheld's extras behind one small interface. The handheld build
// (KESTROVAN_HANDHELD) talks to the real device; a desktop build uses
// stand-ins, so the engine above this layer never asks which one it runs on.
#pragma once

#include <cstdint>

/*----------------------------------------------------------------------------
--  Display extras of the handheld's video library
----------------------------------------------------------------------------*/

// Lets hardware surfaces use the upper block of graphics memory. Called once
// after the video library started. Does nothing on a desktop.
void PlatformAllowUpperMemory();
// Waits for the display's vertical blank. Called once a frame by the game
// loop between the event pump and the drawing. Returns at once on a desktop.
void PlatformWaitVBlank();

// The pointer device the video driver found.
enum PlatformPointerKind {
	PointerNone = 0,
	PointerMouse = 1,
	PointerTouchscreen = 2,
};
// Which pointer device there is. A desktop has a mouse.
int PlatformPointerDevice();
// True where the pad itself reads the pointer's buttons, so the pointer's
// own button events are duplicates of the pad's and the event pump drops
// them.
bool PlatformPadReadsPointerButtons();
// True where the pointer's button events reach the handlers as they come
// (a desktop's mouse: every button, the wheel too); false where a click
// passes only in a frame in which the pad pushed one (the handheld).
bool PlatformPointerButtonsPass();
// The event pump reports each pointer-button event it drops for that reason,
// so that a click shorter than a frame still reaches the pad.
void PlatformNotePointerButton(int button, bool down);

/*----------------------------------------------------------------------------
--  The register block (the pad's buttons)
----------------------------------------------------------------------------*/

// Byte offsets of the three 16-bit registers that hold the pad's buttons,
// all active low (a held button reads 0).
constexpr unsigned PadRegisterDpad = 0x1198;
constexpr unsigned PadRegisterButtons = 0x1184;
constexpr unsigned PadRegisterExtra = 0x1186;
// Size of the register block in bytes.
constexpr unsigned RegisterBlockSize = 0x10000;

// Maps the register block; null when it cannot be had. The handheld maps
// "/dev/mem" read-only; a desktop hands out a stand-in block whose pad
// registers follow the keyboard and the mouse buttons (see
// PlatformRefreshRegisters). The block is read as 16-bit registers.
const volatile uint16_t *PlatformMapRegisters();
// Brings the stand-in pad registers up to date before the pad is read.
// Does nothing on the handheld, whose registers are live.
void PlatformRefreshRegisters();

// Tests drive the stand-in pad directly: while set, the pad registers hold
// exactly this pad word (bit layout of ReadPad: 0-7 d-pad contacts, 8-15
// START SELECT L R A B X Y, 16-31 the extra register) instead of the
// keyboard and mouse state.
void PlatformSetPadOverride(uint32_t word);
void PlatformClearPadOverride();

/*----------------------------------------------------------------------------
--  The handheld's kernel module
----------------------------------------------------------------------------*/

// A desktop build runs none of the handheld's commands. With the environment
// variable KESTROVAN_PLATFORM_TRACE set to a non-empty value it says what it
// would do: "platform: " and the formatted text, as one line on standard
// error.
void PlatformTrace(const char *format, ...) __attribute__((format(printf, 1, 2)));

// The commands that reload the module, run by absolute path.
constexpr const char *RemoveModuleCommand = "/sbin/rmmod";
constexpr const char *InsertModuleCommand = "/sbin/insmod";
constexpr const char *KernelModuleName = "mmuhack";
constexpr const char *KernelModuleFile = "mmuhack.o";

// Reloads the handheld's memory kernel module and probes its device.
// Returns 1 when the probe opened, 0 when it did not, -1 where there is no
// such module (a desktop runs no command at all and only traces them). The
// handheld runs its commands by absolute path, without a shell.
int PlatformLoadKernelModule();
// Unloads the kernel module (at exit). Does nothing on a desktop.
void PlatformUnloadKernelModule();
