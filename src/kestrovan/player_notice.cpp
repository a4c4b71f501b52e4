// Notices to a player: on the message line of this host when the player is
// the local one or on its team.
#include <cstdarg>
#include <cstdio>

#include "kestrovan/player.h"
#include "kestrovan/player_services.h"
#include "kestrovan/translate.h"
#include "ui/interface.h"
#include "ui/game_screen.h"

namespace {

constexpr size_t NoticeLength = 128; // 127 characters and the end

// The default receiver: an attack marker on the minimap when the notice has
// a position, and the text on the message line.
void NoticeToMessageLine(int x, int y, const char *text)
{
	if (x != -1) {
		UI.Minimap.AddEvent(x, y);
	}
	SetMessageEvent(x, y, "%s", text);
}

// The text of a notice from player as this host shows it; false when this
// host does not show it.
bool FormatNotice(const CPlayer &player, char *text, size_t size, const char *format, va_list args)
{
	if (!ThisPlayer || (&player != ThisPlayer && !player.IsTeamed(*ThisPlayer))) {
		return false;
	}
	char body[NoticeLength];
	// A catalogue is user data: its text becomes the format only when it
	// reads the same arguments as the original.
	vsnprintf(body, sizeof(body), TranslateFormat(format), args);
	if (&player == ThisPlayer) {
		snprintf(text, size, "%s", body);
	} else {
		snprintf(text, size, "(%s): %s", player.Name.c_str(), body);
	}
	return true;
}

} // namespace

void (*PlayerNoticeSink)(int x, int y, const char *text) = NoticeToMessageLine;

void CPlayer::ShowNotice(int, int x, int y, const char *format, ...)
{
	char text[NoticeLength + 64];
	va_list args;
	va_start(args, format);
	const bool shown = FormatNotice(*this, text, sizeof(text), format, args);
	va_end(args);
	if (!shown) {
		return;
	}
	PlayerNoticeSink(x, y, text);
}
