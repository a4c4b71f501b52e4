// The engine's own pointer. Cursor definitions and images come with the
// cursor module; until then there is nothing to animate or draw.
#include "video/cursor.h"

int CursorState = CursorStatePoint;
CCursor *GameCursor = nullptr;

void CursorAnimate(unsigned long)
{
}

void DrawCursor()
{
}
