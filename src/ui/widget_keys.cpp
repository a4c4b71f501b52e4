// The toolkit key values of SDL key events.
#include "ui/widget_keys.h"

#include <guichan/key.hpp>

// Scripts name hot keys by these numbers.
static_assert(gcn::Key::TAB == 9 && gcn::Key::ENTER == 10 && gcn::Key::SPACE == 32,
              "the toolkit's Tab, Enter and Space");
// Hot keys that scripts give as numbers depend on these values, so a toolkit that numbers its keys
// differently fails to compile instead of silently moving them.
static_assert(gcn::Key::LEFT_ALT == 1000 && gcn::Key::RIGHT_ALT == 1001 &&
                  gcn::Key::LEFT_SHIFT == 1002 && gcn::Key::RIGHT_SHIFT == 1003 &&
                  gcn::Key::LEFT_CONTROL == 1004 && gcn::Key::RIGHT_CONTROL == 1005 &&
                  gcn::Key::LEFT_META == 1006 && gcn::Key::RIGHT_META == 1007 &&
                  gcn::Key::LEFT_SUPER == 1008 && gcn::Key::RIGHT_SUPER == 1009,
              "the toolkit's modifier key values");
static_assert(gcn::Key::INSERT == 1010 && gcn::Key::HOME == 1011 && gcn::Key::PAGE_UP == 1012 &&
                  gcn::Key::DELETE == 1013 && gcn::Key::END == 1014 &&
                  gcn::Key::PAGE_DOWN == 1015 && gcn::Key::ESCAPE == 1016 &&
                  gcn::Key::CAPS_LOCK == 1017 && gcn::Key::BACKSPACE == 1018,
              "the toolkit's editing key values");
// Of the function keys only F1 and F15 are pinned. SdlKeyToKeyValue computes the ones between by
// offset, which needs the 15 values to run without a gap, 1019 to 1033.
static_assert(gcn::Key::F1 == 1019 && gcn::Key::F15 == 1033 && gcn::Key::PRINT_SCREEN == 1034 &&
                  gcn::Key::SCROLL_LOCK == 1035 && gcn::Key::PAUSE == 1036 &&
                  gcn::Key::NUM_LOCK == 1037 && gcn::Key::ALT_GR == 1038,
              "the toolkit's function key values");
static_assert(gcn::Key::LEFT == 1039 && gcn::Key::RIGHT == 1040 && gcn::Key::UP == 1041 &&
                  gcn::Key::DOWN == 1042,
              "the toolkit's arrow key values");

namespace {

struct SpecialKey {
	int Sym;
	int Value;
};

// Return and the keypad's Enter share one value, so a hot key on Enter answers both. F1 to F15 are
// absent because SdlKeyToKeyValue handles them before it searches here.
const SpecialKey SpecialKeys[] = {
	{SDLK_TAB, gcn::Key::TAB},
	{SDLK_RETURN, gcn::Key::ENTER},
	{SDLK_KP_ENTER, gcn::Key::ENTER},
	{SDLK_SPACE, gcn::Key::SPACE},
	{SDLK_LALT, gcn::Key::LEFT_ALT},
	{SDLK_RALT, gcn::Key::RIGHT_ALT},
	{SDLK_LSHIFT, gcn::Key::LEFT_SHIFT},
	{SDLK_RSHIFT, gcn::Key::RIGHT_SHIFT},
	{SDLK_LCTRL, gcn::Key::LEFT_CONTROL},
	{SDLK_RCTRL, gcn::Key::RIGHT_CONTROL},
	{SDLK_LMETA, gcn::Key::LEFT_META},
	{SDLK_RMETA, gcn::Key::RIGHT_META},
	{SDLK_LSUPER, gcn::Key::LEFT_SUPER},
	{SDLK_RSUPER, gcn::Key::RIGHT_SUPER},
	{SDLK_INSERT, gcn::Key::INSERT},
	{SDLK_HOME, gcn::Key::HOME},
	{SDLK_PAGEUP, gcn::Key::PAGE_UP},
	{SDLK_DELETE, gcn::Key::DELETE},
	{SDLK_END, gcn::Key::END},
	{SDLK_PAGEDOWN, gcn::Key::PAGE_DOWN},
	{SDLK_ESCAPE, gcn::Key::ESCAPE},
	{SDLK_CAPSLOCK, gcn::Key::CAPS_LOCK},
	{SDLK_BACKSPACE, gcn::Key::BACKSPACE},
	{SDLK_PRINT, gcn::Key::PRINT_SCREEN},
	{SDLK_SCROLLOCK, gcn::Key::SCROLL_LOCK},
	{SDLK_PAUSE, gcn::Key::PAUSE},
	{SDLK_NUMLOCK, gcn::Key::NUM_LOCK},
	{SDLK_MODE, gcn::Key::ALT_GR},
	{SDLK_LEFT, gcn::Key::LEFT},
	{SDLK_RIGHT, gcn::Key::RIGHT},
	{SDLK_UP, gcn::Key::UP},
	{SDLK_DOWN, gcn::Key::DOWN},
};

} // namespace

int SdlKeyToKeyValue(int sym, unsigned character)
{
	// F3 lies two symbols after SDLK_F1 and so becomes 1019 + 2 = 1021.
	if (sym >= SDLK_F1 && sym <= SDLK_F15) {
		return gcn::Key::F1 + (sym - SDLK_F1);
	}
	// The table goes before the character because some of these keys carry one too: Return may
	// come with 13, which would otherwise be returned instead of 10.
	for (const SpecialKey &special : SpecialKeys) {
		if (special.Sym == sym) {
			return special.Value;
		}
	}
	if (character == 0) {
		return sym;
	}
	// Character 228 stays 228, while 0x20AC gives 0, the value that stands for no hot key.
	return character <= 254 ? static_cast<int>(character) : 0;
}

// Special keys are not told apart from characters: F1, 1019, yields the two bytes CF BB. Text
// input has to ask IsCharacterKey first.
std::string KeyValueToUtf8(int key)
{
	std::string bytes;
	if (key < 0) {
		return bytes;
	}
	const unsigned v = static_cast<unsigned>(key);
	// Key 0 lands here as well and gives a string holding one zero byte, not an empty one.
	if (v <= 0x7F) {
		bytes += static_cast<char>(v);
	} else if (v < 0x800) {
		// Five high bits, then six low ones: 228 (0xE4) becomes C3 A4.
		bytes += static_cast<char>(0xC0 | (v >> 6 & 0x1F));
		bytes += static_cast<char>(0x80 | (v & 0x3F));
	} else if (v <= 0xFFFF) {
		bytes += static_cast<char>(0xE0 | (v >> 12 & 0x0F));
		bytes += static_cast<char>(0x80 | (v >> 6 & 0x3F));
		bytes += static_cast<char>(0x80 | (v & 0x3F));
	}
	return bytes;
}

bool IsCharacterKey(int key)
{
	// Enter (10), 127 to 161 and the special keys from 1000 up are refused.
	return key == 9 || (key >= 32 && key <= 126) || (key >= 162 && key <= 255);
}
