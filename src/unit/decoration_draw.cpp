// How each kind of decoration draws itself over a unit.
#include <algorithm>

#include "unit/decoration.h"
#include "unit/unit_variables.h"
#include "unit/unittype.h"
#include "video/font.h"
#include "video/graphic.h"
#include "video/video.h"

int DecorationPosition(long long at)
{
	constexpr long long Reach = 1 << 24;
	return static_cast<int>(std::clamp(at, -Reach, Reach));
}

// The part v / m of n, for any int values (v within 0 ... m, m above 0).
static int PartOf(int n, int v, int m)
{
	return static_cast<int>(static_cast<long long>(n) * v / m);
}

void CDecoVarBar::Draw(int x, int y, const CUnitType &type, const CUnitVariable &var) const
{
	const int v = var.Value, m = var.Max;
	const int fullHeight = Height ? Height : type.BoxHeight;
	const int fullWidth = Width ? Width : type.BoxWidth;
	const int h = IsVertical ? PartOf(fullHeight, v, m) : fullHeight;
	const int w = IsVertical ? fullWidth : PartOf(fullWidth, v, m);
	// The colour tells how full the bar is.
	const int percent = PartOf(100, v, m);
	const Uint32 color = percent < 26 ? ColorRed : percent < 51 ? ColorOrange : percent < 76 ? ColorYellow : ColorGreen;
	if (CenterX) {
		x -= w / 2;
	}
	if (CenterY) {
		y -= h / 2;
	}
	// Filled from the south-east end, the bar moves by what is empty.
	const int dx = SEToNW ? fullWidth - w : 0;
	const int dy = SEToNW ? fullHeight - h : 0;
	if (BorderSize) {
		const int b = BorderSize;
		if (ShowFullBackground) {
			FillRectangleClip(ColorBlack, x - b, y - b, fullWidth + 2 * b, fullHeight + 2 * b);
		} else {
			FillRectangleClip(ColorBlack, x - b + dx, y - b + dy, w + 2 * b, h + 2 * b);
		}
	}
	FillRectangleClip(color, x + dx, y + dy, w, h);
}

void CDecoVarText::Draw(int x, int y, const CUnitType &, const CUnitVariable &var) const
{
	if (!Font) {
		return;
	}
	DrawNumberClip(x - (CenterX ? 2 : 0), y - (CenterY ? Font->Height() / 2 : 0), Font, var.Value);
}

// The image of decoration sprite n, null when there is none (yet).
static const DecorationSprite *SpriteOf(int n)
{
	if (n < 0 || n >= static_cast<int>(DecorationSprites.size()) || !DecorationSprites[n].Sprite ||
	    !DecorationSprites[n].Sprite->IsLoaded()) {
		return nullptr;
	}
	return &DecorationSprites[n];
}

// Frame `frame` of a decoration sprite at (x, y) moved by its hot spot and
// centred as the decoration says.
static void DrawSpriteFrame(const CDecoVar &deco, const DecorationSprite &sprite, int frame, int x, int y)
{
	const CGraphic &g = *sprite.Sprite;
	x = DecorationPosition(static_cast<long long>(x) + sprite.HotX - (deco.CenterX ? g.Width / 2 : 0));
	y = DecorationPosition(static_cast<long long>(y) + sprite.HotY - (deco.CenterY ? g.Height / 2 : 0));
	g.DrawFrameClip(std::clamp(frame, 0, g.NumFrames - 1), x, y);
}

void CDecoVarSpriteBar::Draw(int x, int y, const CUnitType &, const CUnitVariable &var) const
{
	const DecorationSprite *sprite = SpriteOf(NSprite);
	if (!sprite) {
		return;
	}
	// Frame 0 shows a full value, the last frame an empty one.
	const int n = sprite->Sprite->NumFrames;
	DrawSpriteFrame(*this, *sprite, (n - 1) - PartOf(n - 1, var.Value, var.Max), x, y);
}

void CDecoVarStaticSprite::Draw(int x, int y, const CUnitType &, const CUnitVariable &) const
{
	if (const DecorationSprite *sprite = SpriteOf(NSprite)) {
		DrawSpriteFrame(*this, *sprite, FrameNumber, x, y);
	}
}
