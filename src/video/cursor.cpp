// The engine's own pointer. Cursor definitions and images come with the
// cursor module; until then there is nothing to animate or draw.
#include "video/cursor.h"

int CursorState = CursorStatePoint;
CCursor *GameCursor = nullptr;

// For now no cursor is defined, so there is nothing to set up, load or delete.
void InitCursors()
{
}

void LoadCursors(const std::string &)
{
}

void CleanCursors()
{
}

void CursorAnimate(unsigned long)
{
}

void DrawCursor()
{
}
