// The register block that holds the pad's buttons, with a desktop stand-in
// whose pad registers follow the keyboard and the mouse buttons.

// The block lies at physical address 0xC0000000, beyond a 32-bit signed
// offset: mmap needs the 64-bit offset type on the handheld's 32-bit ARM,
// which the build sets for every file.

#include "platform/platform.h"

#include <cstring>

#include <SDL.h>

#ifdef KESTROVAN_HANDHELD
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// The test override of the pad word; active while PadOverrideOn is set.
bool PadOverrideOn = false;
uint32_t PadOverrideWord = 0;

#ifndef KESTROVAN_HANDHELD
// The stand-in block, 16-bit registers. Only the three pad registers are
// ever written; the rest reads as 0.
uint16_t StandInBlock[RegisterBlockSize / 2];

// Desktop keys and mouse buttons that hold a pad button, by bit of the pad
// word. The keypad is used so that the pad does not shadow the keys the
// game itself binds.
struct PadKey {
	int Bit;
	SDLKey Key;
	int MouseButton; // SDL button number, 0 for none
};
const PadKey DesktopPadKeys[] = {
	{0, SDLK_KP8, 0},       // d-pad up
	{1, SDLK_KP7, 0},       // up-left
	{2, SDLK_KP4, 0},       // left
	{3, SDLK_KP1, 0},       // down-left
	{4, SDLK_KP2, 0},       // down
	{5, SDLK_KP3, 0},       // down-right
	{6, SDLK_KP6, 0},       // right
	{7, SDLK_KP9, 0},       // up-right
	{8, SDLK_KP_ENTER, 0},  // START
	{9, SDLK_KP_PERIOD, 0}, // SELECT
	{10, SDLK_KP_DIVIDE, 0},   // L
	{11, SDLK_KP_MULTIPLY, 0}, // R
	{12, SDLK_KP0, 0},                     // A
	{13, SDLK_KP5, 0},                     // B
	{14, SDLK_KP_EQUALS, 0},               // X
	{15, SDLK_KP_PLUS, 0},                 // Y
	{22, SDLK_PAGEDOWN, 0}, // volume down
	{23, SDLK_PAGEUP, 0},   // volume up
};

// Pointer buttons pressed since the last refresh (SDL button bits), so that
// a press and release within one frame still holds the button for a frame.
Uint8 LatchedPointerButtons = 0;

// The pad word of the keyboard and mouse buttons held now.
uint32_t DesktopPadWord()
{
	if (!SDL_WasInit(SDL_INIT_VIDEO)) {
		return 0;
	}
	int numkeys = 0;
	const Uint8 *keys = SDL_GetKeyState(&numkeys);
	const Uint8 mouse = SDL_GetMouseState(nullptr, nullptr) | LatchedPointerButtons;
	LatchedPointerButtons = 0;
	uint32_t word = 0;
	for (const PadKey &k : DesktopPadKeys) {
		const bool key = keys && k.Key < numkeys && keys[k.Key];
		const bool button = k.MouseButton && (mouse & SDL_BUTTON(k.MouseButton));
		if (key || button) {
			word |= 1u << k.Bit;
		}
	}
	return word;
}
#else
const volatile uint16_t *MappedBlock = nullptr;
bool MappingTried = false;
#endif

} // namespace

#ifndef KESTROVAN_HANDHELD

const volatile uint16_t *PlatformMapRegisters()
{
	return StandInBlock;
}

void PlatformRefreshRegisters()
{
	const uint32_t word = PadOverrideOn ? PadOverrideWord : DesktopPadWord();
	// Active low, as the device's registers are.
	StandInBlock[PadRegisterDpad / 2] = static_cast<uint16_t>(0xFF00 | (~word & 0xFF));
	StandInBlock[PadRegisterButtons / 2] = static_cast<uint16_t>(~word & 0xFF00);
	StandInBlock[PadRegisterExtra / 2] = static_cast<uint16_t>(~(word >> 16));
}

#else

const volatile uint16_t *PlatformMapRegisters()
{
	if (MappingTried) {
		return MappedBlock;
	}
	MappingTried = true;
	// The pad only reads the block, so it is mapped read-only; the
	// descriptor stays open for the life of the process.
	const int fd = open("/dev/mem", O_RDONLY);
	if (fd < 0) {
		return nullptr;
	}
	void *block = mmap(nullptr, RegisterBlockSize, PROT_READ, MAP_SHARED, fd, static_cast<off_t>(0xC0000000u));
	if (block == MAP_FAILED) {
		close(fd);
		return nullptr;
	}
	MappedBlock = static_cast<const volatile uint16_t *>(block);
	return MappedBlock;
}

void PlatformRefreshRegisters()
{
}

#endif

void PlatformNotePointerButton(int button, bool down)
{
#ifndef KESTROVAN_HANDHELD
	if (down && button >= 1 && button <= 8) {
		LatchedPointerButtons |= SDL_BUTTON(button);
	}
#else
	(void)button;
	(void)down;
#endif
}

void PlatformSetPadOverride(uint32_t word)
{
	PadOverrideOn = true;
	PadOverrideWord = word;
}

void PlatformClearPadOverride()
{
	PadOverrideOn = false;
	PadOverrideWord = 0;
}
