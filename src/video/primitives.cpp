// Drawing primitives on the 16-bit screen surface.
//
// Every shape is built from one plotting routine: a "pen" writes one pixel
// (opaque or blended) and a clip flag says whether pixels outside the clip
// rectangle are skipped. Rows are addressed by the surface's pitch. The
// unclipped forms trust their callers to stay on the screen, but they never
// write outside the surface itself.
#include "video/primitives.h"

#include <algorithm>
#include <cstdlib>

#include "video/video.h"

Uint16 Blend16(Uint32 c, Uint32 p, int alpha)
{
	// Spread 5-6-5 so that green sits in bits 21-26 and one multiplication
	// blends all three channels; unsigned arithmetic wraps the same way as
	// two's complement would in the bits the mask keeps.
	const Uint32 k = 31 - (static_cast<Uint32>(alpha & 0xFF) >> 3);
	const Uint32 cs = (c | c << 16) & 0x07E0F81F;
	const Uint32 ps = (p | p << 16) & 0x07E0F81F;
	const Uint32 v = (cs + (((ps - cs) * k) >> 5)) & 0x07E0F81F;
	return static_cast<Uint16>(v | v >> 16);
}

Uint32 Blend32(Uint32 c, Uint32 p, int alpha)
{
	// Two channels at a time: the even bytes, then the odd ones shifted
	// down, each with room above it for the product.
	const Uint32 k = 255 - static_cast<Uint32>(alpha & 0xFF);
	const Uint32 ce = c & 0x00FF00FF, pe = p & 0x00FF00FF;
	const Uint32 co = (c >> 8) & 0x00FF00FF, po = (p >> 8) & 0x00FF00FF;
	const Uint32 even = (ce + (((pe - ce) * k) >> 8)) & 0x00FF00FF;
	const Uint32 odd = (co + (((po - co) * k) >> 8)) & 0x00FF00FF;
	return even | odd << 8;
}

bool ClipSpan(int &s, int &n, int low, int high)
{
	// In 64 bits: a span may start and reach anywhere an int can.
	const long long first = std::max<long long>(s, low);
	const long long last = std::min<long long>(static_cast<long long>(s) + n - 1, high);
	if (last < first) {
		return false;
	}
	s = static_cast<int>(first);
	n = static_cast<int>(last - first + 1);
	return true;
}

namespace {

struct Pen {
	Uint16 color;
	int alpha; // < 0: opaque
	bool clip;

	void Plot(int x, int y) const
	{
		if (clip && (x < ClipLeft || x > ClipRight || y < ClipTop || y > ClipBottom)) {
			return;
		}
		if (!ScreenSurface || x < 0 || y < 0 || x >= ScreenSurface->w || y >= ScreenSurface->h) {
			return;
		}
		Put(reinterpret_cast<Uint16 *>(static_cast<Uint8 *>(ScreenSurface->pixels) +
		                               y * ScreenSurface->pitch) + x);
	}
	void Put(Uint16 *pixel) const { *pixel = alpha < 0 ? color : Blend16(color, *pixel, alpha); }
	// Cuts the n pixels from `first` on along x (or y), at `across` on the
	// other axis, to those Plot draws: inside the clip rectangle when the pen
	// clips, and inside the screen. False when none is left.
	bool Cut(bool alongX, int &first, int &n, int across) const
	{
		if (!ScreenSurface) {
			return false;
		}
		int lo = 0, hi = (alongX ? ScreenSurface->w : ScreenSurface->h) - 1;
		int acrossLo = 0, acrossHi = (alongX ? ScreenSurface->h : ScreenSurface->w) - 1;
		if (clip) {
			lo = std::max(lo, alongX ? ClipLeft : ClipTop);
			hi = std::min(hi, alongX ? ClipRight : ClipBottom);
			acrossLo = std::max(acrossLo, alongX ? ClipTop : ClipLeft);
			acrossHi = std::min(acrossHi, alongX ? ClipBottom : ClipRight);
		}
		return across >= acrossLo && across <= acrossHi && ClipSpan(first, n, lo, hi);
	}
};

Pen Opaque(Uint32 color, bool clip)
{
	return Pen{static_cast<Uint16>(color), -1, clip};
}

Pen Translucent(Uint32 color, int alpha, bool clip)
{
	return Pen{static_cast<Uint16>(color), alpha, clip};
}

// Wraps one shape in a single lock of the screen.
struct ScreenLock {
	ScreenLock() { Video.LockScreen(); }
	~ScreenLock() { Video.UnlockScreen(); }
};

// A line cut once to what the pen may draw, then drawn pixel by pixel.
void HLine(const Pen &pen, int x, int y, int w)
{
	if (!pen.Cut(true, x, w, y)) {
		return;
	}
	Uint16 *pixel = reinterpret_cast<Uint16 *>(static_cast<Uint8 *>(ScreenSurface->pixels) +
	                                           y * ScreenSurface->pitch) + x;
	for (int i = 0; i < w; ++i) {
		pen.Put(pixel + i);
	}
}

void VLine(const Pen &pen, int x, int y, int h)
{
	if (!pen.Cut(false, y, h, x)) {
		return;
	}
	Uint8 *row = static_cast<Uint8 *>(ScreenSurface->pixels) + y * ScreenSurface->pitch;
	for (int i = 0; i < h; ++i, row += ScreenSurface->pitch) {
		pen.Put(reinterpret_cast<Uint16 *>(row) + x);
	}
}

void Line(const Pen &pen, int x1, int y1, int x2, int y2)
{
	if (x1 == x2) {
		VLine(pen, x1, std::min(y1, y2), std::abs(y2 - y1) + 1);
		return;
	}
	if (y1 == y2) {
		HLine(pen, std::min(x1, x2), y1, std::abs(x2 - x1) + 1);
		return;
	}
	if (y1 > y2) {
		std::swap(x1, x2);
		std::swap(y1, y2);
	}
	const int step = x1 > x2 ? -1 : 1;
	const int dx = std::abs(x2 - x1);
	const int dy = y2 - y1;
	if (dx > dy) {
		// Walk along x from the left end; y moves towards the other end.
		int x = std::min(x1, x2);
		int y = x1 < x2 ? y1 : y2;
		const int ystep = x1 < x2 ? 1 : -1;
		const int xend = std::max(x1, x2);
		int e = 2 * dy - dx;
		for (; x < xend; ++x) {
			pen.Plot(x, y);
			if (e >= 0) {
				y += ystep;
				e += 2 * (dy - dx);
			} else {
				e += 2 * dy;
			}
		}
	} else if (dx < dy) {
		int x = x1;
		int e = 2 * dx - dy;
		for (int y = y1; y < y2; ++y) {
			pen.Plot(x, y);
			if (e >= 0) {
				x += step;
				e += 2 * (dx - dy);
			} else {
				e += 2 * dx;
			}
		}
	} else {
		for (int i = 0; i < dy; ++i) {
			pen.Plot(x1 + i * step, y1 + i);
		}
	}
}

void Rectangle(const Pen &pen, int x, int y, int w, int h)
{
	HLine(pen, x, y, w);
	HLine(pen, x, y + h - 1, w);
	VLine(pen, x, y + 1, h - 2);
	VLine(pen, x + w - 1, y + 1, h - 2);
}

// How a circle of radius r around (x, y) stands to the rectangle a pen may
// write in (the clip rectangle, or the screen): beside it, across its edge,
// or around all of it with a pixel to spare. In 64 bits: centre and radius
// may be any int.
enum class CircleReach { Misses, Crosses, Covers };

CircleReach ReachOf(const Pen &pen, int x, int y, int r)
{
	long long left = 0, top = 0, right = -1, bottom = -1;
	if (ScreenSurface) {
		right = ScreenSurface->w - 1;
		bottom = ScreenSurface->h - 1;
	}
	if (pen.clip) {
		left = std::max<long long>(left, ClipLeft);
		top = std::max<long long>(top, ClipTop);
		right = std::min<long long>(right, ClipRight);
		bottom = std::min<long long>(bottom, ClipBottom);
	}
	const long long cx = x, cy = y, cr = r;
	if (right < left || bottom < top || cx + cr < left || cx - cr > right || cy + cr < top ||
	    cy - cr > bottom) {
		return CircleReach::Misses;
	}
	const long long dx = std::max(std::llabs(cx - left), std::llabs(cx - right));
	const long long dy = std::max(std::llabs(cy - top), std::llabs(cy - bottom));
	return cr > 1 && (cr - 1) * (cr - 1) > dx * dx + dy * dy ? CircleReach::Covers : CircleReach::Crosses;
}

void Circle(const Pen &pen, int x, int y, int r)
{
	// An outline around all of the area, or beside it, leaves it alone; so
	// a radius far beyond the screen costs nothing.
	if (r < -1 || ReachOf(pen, x, y, r) != CircleReach::Crosses) {
		return;
	}
	long long d = 1 - static_cast<long long>(r);
	for (int i = 0; i <= static_cast<long long>(r) + 1; ++i) {
		pen.Plot(x + i, y + r);
		pen.Plot(x + i, y - r);
		pen.Plot(x - i, y + r);
		pen.Plot(x - i, y - r);
		pen.Plot(x + r, y + i);
		pen.Plot(x + r, y - i);
		pen.Plot(x - r, y + i);
		pen.Plot(x - r, y - i);
		if (d >= 0) {
			d += 2 * (static_cast<long long>(i) - r) + 5;
			--r;
		} else {
			d += 2 * i + 3;
		}
	}
}

// A disc as vertical spans, every pixel written exactly once.
void Disc(const Pen &pen, int x, int y, int r)
{
	if (r < 0) {
		return;
	}
	switch (ReachOf(pen, x, y, r)) {
	case CircleReach::Misses: return;
	case CircleReach::Covers:
		// Every pixel the pen may write lies inside: each is written once.
		for (int row = 0; ScreenSurface && row < ScreenSurface->h; ++row) {
			HLine(pen, 0, row, ScreenSurface->w);
		}
		return;
	case CircleReach::Crosses: break;
	}
	int right = x + r + 1;
	int left = x - r - 1;
	long long d = 1 - static_cast<long long>(r);
	for (int i = 0; i <= r; ++i) {
		VLine(pen, x + i, y, r + 1);
		VLine(pen, x + i, y - r, r);
		if (i > 0) {
			VLine(pen, x - i, y, r + 1);
			VLine(pen, x - i, y - r, r);
		}
		if (d < 0) {
			d += 2 * i + 3;
		} else {
			d += 2 * (static_cast<long long>(i) - r) + 5;
			--r;
			--right;
			++left;
			if (i <= r) {
				VLine(pen, right, y, i + 1);
				VLine(pen, right, y - i, i);
				VLine(pen, left, y, i + 1);
				VLine(pen, left, y - i, i);
			}
		}
	}
}

} // namespace

void DrawPixelClip(Uint32 color, int x, int y)
{
	ScreenLock lock;
	Opaque(color, true).Plot(x, y);
}

void DrawTransPixelClip(Uint32 color, int x, int y, int alpha)
{
	ScreenLock lock;
	Translucent(color, alpha, true).Plot(x, y);
}

// The 32-bit word of pixel (x, y) of a 32-bit screen; null otherwise.
static Uint32 *ScreenPixel32(int x, int y)
{
	if (!ScreenSurface || ScreenSurface->format->BytesPerPixel != 4 || x < 0 || y < 0 ||
	    x >= ScreenSurface->w || y >= ScreenSurface->h) {
		return nullptr;
	}
	return reinterpret_cast<Uint32 *>(static_cast<Uint8 *>(ScreenSurface->pixels) +
	                                  y * ScreenSurface->pitch) + x;
}

void DrawPixel32(Uint32 color, int x, int y)
{
	ScreenLock lock;
	if (Uint32 *p = ScreenPixel32(x, y)) {
		*p = color;
	}
}

void DrawTransPixel32(Uint32 color, int x, int y, int alpha)
{
	ScreenLock lock;
	if (Uint32 *p = ScreenPixel32(x, y)) {
		*p = Blend32(color, *p, alpha);
	}
}

void DrawHLine(Uint32 color, int x, int y, int w)
{
	ScreenLock lock;
	HLine(Opaque(color, false), x, y, w);
}

void DrawVLine(Uint32 color, int x, int y, int h)
{
	ScreenLock lock;
	VLine(Opaque(color, false), x, y, h);
}

void DrawHLineClip(Uint32 color, int x, int y, int w)
{
	if (y < ClipTop || y > ClipBottom || !ClipSpan(x, w, ClipLeft, ClipRight)) {
		return;
	}
	DrawHLine(color, x, y, w);
}

void DrawVLineClip(Uint32 color, int x, int y, int h)
{
	if (x < ClipLeft || x > ClipRight || !ClipSpan(y, h, ClipTop, ClipBottom)) {
		return;
	}
	DrawVLine(color, x, y, h);
}

void DrawTransHLine(Uint32 color, int x, int y, int w, int alpha)
{
	ScreenLock lock;
	HLine(Translucent(color, alpha, false), x, y, w);
}

void DrawTransVLine(Uint32 color, int x, int y, int h, int alpha)
{
	ScreenLock lock;
	VLine(Translucent(color, alpha, false), x, y, h);
}

void DrawTransHLineClip(Uint32 color, int x, int y, int w, int alpha)
{
	ScreenLock lock;
	HLine(Translucent(color, alpha, true), x, y, w);
}

void DrawTransVLineClip(Uint32 color, int x, int y, int h, int alpha)
{
	ScreenLock lock;
	VLine(Translucent(color, alpha, true), x, y, h);
}

void DrawLine(Uint32 color, int x1, int y1, int x2, int y2)
{
	ScreenLock lock;
	Line(Opaque(color, false), x1, y1, x2, y2);
}

void DrawLineClip(Uint32 color, int x1, int y1, int x2, int y2)
{
	ScreenLock lock;
	Line(Opaque(color, true), x1, y1, x2, y2);
}

void DrawRectangle(Uint32 color, int x, int y, int w, int h)
{
	ScreenLock lock;
	Rectangle(Opaque(color, false), x, y, w, h);
}

void DrawRectangleClip(Uint32 color, int x, int y, int w, int h)
{
	ScreenLock lock;
	Rectangle(Opaque(color, true), x, y, w, h);
}

void DrawTransRectangle(Uint32 color, int x, int y, int w, int h, int alpha)
{
	ScreenLock lock;
	Rectangle(Translucent(color, alpha, false), x, y, w, h);
}

void DrawTransRectangleClip(Uint32 color, int x, int y, int w, int h, int alpha)
{
	ScreenLock lock;
	Rectangle(Translucent(color, alpha, true), x, y, w, h);
}

void FillTransRectangle(Uint32 color, int x, int y, int w, int h, int alpha)
{
	ScreenLock lock;
	const Pen pen = Translucent(color, alpha, false);
	for (int j = 0; j < h; ++j) {
		HLine(pen, x, y + j, w);
	}
}

void FillTransRectangleClip(Uint32 color, int x, int y, int w, int h, int alpha)
{
	if (!ClipSpan(x, w, ClipLeft, ClipRight) || !ClipSpan(y, h, ClipTop, ClipBottom)) {
		return;
	}
	FillTransRectangle(color, x, y, w, h, alpha);
}

void DrawCircle(Uint32 color, int x, int y, int r)
{
	ScreenLock lock;
	Circle(Opaque(color, true), x, y, r);
}

void DrawCircleUnclipped(Uint32 color, int x, int y, int r)
{
	ScreenLock lock;
	Circle(Opaque(color, false), x, y, r);
}

void DrawTransCircle(Uint32 color, int x, int y, int r, int alpha)
{
	ScreenLock lock;
	Circle(Translucent(color, alpha, true), x, y, r);
}

void DrawTransCircleUnclipped(Uint32 color, int x, int y, int r, int alpha)
{
	ScreenLock lock;
	Circle(Translucent(color, alpha, false), x, y, r);
}

void FillCircle(Uint32 color, int x, int y, int r)
{
	ScreenLock lock;
	Disc(Opaque(color, false), x, y, r);
}

void FillCircleClip(Uint32 color, int x, int y, int r)
{
	ScreenLock lock;
	Disc(Opaque(color, true), x, y, r);
}

void FillTransCircle(Uint32 color, int x, int y, int r, int alpha)
{
	ScreenLock lock;
	Disc(Translucent(color, alpha, true), x, y, r);
}

void FillTransCircleUnclipped(Uint32 color, int x, int y, int r, int alpha)
{
	ScreenLock lock;
	Disc(Translucent(color, alpha, false), x, y, r);
}
