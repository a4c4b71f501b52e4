// Images: the cache, loading, mirroring, shadows and resampling.
#include "video/graphic.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "kestrovan/kestrovan.h"
#include "video/png.h"

std::map<std::string, CGraphic *> GraphicCache;
// Makes the cache keys of uncached images unique.
static int UncachedCount = 0;

/*----------------------------------------------------------------------------
--  Creating and releasing
----------------------------------------------------------------------------*/

// Every image that exists, so that a pointer a script kept can be checked
// before it is used. Never destroyed: images may outlive other statics.
static std::unordered_set<const CGraphic *> &LiveGraphics()
{
	static auto *live = new std::unordered_set<const CGraphic *>;
	return *live;
}

CGraphic::CGraphic() : gcn::SDLImage(nullptr, false)
{
	LiveGraphics().insert(this);
}

CGraphic::~CGraphic()
{
	LiveGraphics().erase(this);
}

bool CGraphic::IsLive(const CGraphic *g)
{
	return LiveGraphics().count(g) != 0;
}

CGraphic *CGraphic::Create(bool playerColor)
{
	return playerColor ? new CPlayerColorGraphic : new CGraphic;
}

CGraphic *CGraphic::NewOf(const std::string &file, int w, int h, bool playerColor)
{
	if (file.empty()) {
		return Create(playerColor);
	}
	auto it = GraphicCache.find(file);
	if (it != GraphicCache.end()) {
		CGraphic *g = it->second;
		// A player-colour image shares only with its own kind; a plain image
		// under the name stays valid for its holders but leaves the cache.
		if (!playerColor || dynamic_cast<CPlayerColorGraphic *>(g)) {
			++g->RefCount;
			return g;
		}
		g->CacheKey.clear();
		GraphicCache.erase(it);
	}
	CGraphic *g = Create(playerColor);
	g->File = file;
	g->CacheKey = file;
	g->Width = w;
	g->Height = h;
	GraphicCache[file] = g;
	return g;
}

CGraphic *CGraphic::NewUncachedOf(const std::string &file, int w, int h, bool playerColor)
{
	CGraphic *g = Create(playerColor);
	g->File = file;
	g->CacheKey = file + std::to_string(UncachedCount++);
	g->Width = w;
	g->Height = h;
	GraphicCache[g->CacheKey] = g;
	return g;
}

CGraphic *CGraphic::New(const std::string &file, int w, int h)
{
	return NewOf(file, w, h, false);
}

CGraphic *CGraphic::NewUncached(const std::string &file, int w, int h)
{
	return NewUncachedOf(file, w, h, false);
}

CPlayerColorGraphic *CPlayerColorGraphic::New(const std::string &file, int w, int h)
{
	return static_cast<CPlayerColorGraphic *>(NewOf(file, w, h, true));
}

CPlayerColorGraphic *CPlayerColorGraphic::NewUncached(const std::string &file, int w, int h)
{
	return static_cast<CPlayerColorGraphic *>(NewUncachedOf(file, w, h, true));
}

// Frees a surface and, for one made over our own buffer (Resize), that
// buffer too, which SDL does not free.
static void FreeSurfaceAndBuffer(SDL_Surface *s)
{
	if (!s) {
		return;
	}
	void *own = s->flags & SDL_PREALLOC ? s->pixels : nullptr;
	SDL_FreeSurface(s);
	delete[] static_cast<Uint8 *>(own);
}

void CGraphic::ReleaseSurfaces()
{
	for (SDL_Surface **s : {&Surface, &MirroredSurface, &PaletteSurface}) {
		FreeSurfaceAndBuffer(*s);
		*s = nullptr;
	}
}

void CPlayerColorGraphic::ReleaseSurfaces()
{
	CGraphic::ReleaseSurfaces();
	for (PlayerCopy &copy : Copies) {
		SDL_FreeSurface(copy.Surface);
		SDL_FreeSurface(copy.Mirrored);
		copy = PlayerCopy();
	}
}

void CGraphic::Free(CGraphic *g)
{
	if (!g || --g->RefCount > 0) {
		return;
	}
	g->ReleaseSurfaces();
	// Only the image's own entry goes: another image may hold the same file
	// name under its key.
	if (!g->CacheKey.empty()) {
		auto it = GraphicCache.find(g->CacheKey);
		if (it != GraphicCache.end() && it->second == g) {
			GraphicCache.erase(it);
		}
	}
	delete g;
}

/*----------------------------------------------------------------------------
--  Loading and changing the pixels
----------------------------------------------------------------------------*/

std::string GraphicsLoadedFor;

void CGraphic::Load(bool displayFormat)
{
	if (Surface) {
		return;
	}
	const int result = displayFormat ? LoadGraphicPNG(this) : LoadGraphicPNGPlain(this);
	if (result == -1) {
		if (GraphicsLoadedFor.empty()) {
			fprintf(stderr, "Can't load the graphic `%s'\n", File.c_str());
		} else {
			fprintf(stderr, "Can't load the graphic `%s' of %s\n", File.c_str(),
			        GraphicsLoadedFor.c_str());
		}
		FatalExit(-1);
	}
	if (Width == 0) {
		Width = ImageWidth;
	}
	if (Height == 0) {
		Height = ImageHeight;
	}
	if (Width <= 0 || Height <= 0 || ImageWidth % Width || ImageHeight % Height) {
		fprintf(stderr, "Invalid graphic (width, height) %s%s%s\n", File.c_str(),
		        GraphicsLoadedFor.empty() ? "" : " of ", GraphicsLoadedFor.c_str());
		fflush(stderr);
		fprintf(stderr, "Expected: (%d,%d)  Found: (%d,%d)\n", Width, Height, ImageWidth, ImageHeight);
		fflush(stderr);
		FatalExit(1);
	}
	NumFrames = (ImageWidth / Width) * (ImageHeight / Height);
}

// A copy of s with every row reversed, in the same format and colour key.
SDL_Surface *MirrorSurfaceCopy(SDL_Surface *s)
{
	SDL_Surface *m = SDL_ConvertSurface(s, s->format, s->flags & ~SDL_PREALLOC);
	if (!m) {
		return nullptr;
	}
	if (s->flags & SDL_SRCCOLORKEY) {
		SDL_SetColorKey(m, SDL_SRCCOLORKEY | SDL_RLEACCEL, s->format->colorkey);
	}
	const int bpp = s->format->BytesPerPixel;
	if (bpp < 1 || bpp > 4) {
		fprintf(stderr, "Invalid BitDepth: %i\n", s->format->BitsPerPixel);
		return m;
	}
	SDL_LockSurface(s);
	SDL_LockSurface(m);
	for (int y = 0; y < s->h; ++y) {
		const Uint8 *src = static_cast<const Uint8 *>(s->pixels) + y * s->pitch;
		Uint8 *dst = static_cast<Uint8 *>(m->pixels) + y * m->pitch;
		for (int x = 0; x < s->w; ++x) {
			memcpy(dst + (s->w - 1 - x) * bpp, src + x * bpp, bpp);
		}
	}
	SDL_UnlockSurface(m);
	SDL_UnlockSurface(s);
	return m;
}

void CGraphic::Flip()
{
	if (MirroredSurface || !Surface) {
		return;
	}
	MirroredSurface = MirrorSurfaceCopy(Surface);
}

// Every palette entry black, or on a surface without a palette every pixel
// that is not see-through; then half translucent.
static void ShadowSurface(SDL_Surface *s)
{
	if (!s) {
		return;
	}
	if (s->format->palette) {
		SDL_Color black[256] = {};
		SDL_SetPalette(s, SDL_LOGPAL | SDL_PHYSPAL, black, 0, 256);
	} else if (s->format->BytesPerPixel == 2) {
		const bool keyed = s->flags & SDL_SRCCOLORKEY;
		const Uint16 key = static_cast<Uint16>(s->format->colorkey);
		const Uint16 shade = static_cast<Uint16>(SDL_MapRGB(s->format, 0, 0, 0));
		SDL_LockSurface(s);
		for (int y = 0; y < s->h; ++y) {
			Uint16 *row = reinterpret_cast<Uint16 *>(static_cast<Uint8 *>(s->pixels) + y * s->pitch);
			for (int x = 0; x < s->w; ++x) {
				if (!keyed || row[x] != key) {
					row[x] = shade == key && keyed ? shade ^ 1 : shade;
				}
			}
		}
		SDL_UnlockSurface(s);
	}
	SDL_SetAlpha(s, SDL_SRCALPHA | SDL_RLEACCEL, 128);
}

void CGraphic::MakeShadow()
{
	Shadow = true;
	ShadowSurface(Surface);
	ShadowSurface(MirroredSurface);
}

// Nearest-neighbour resampling of a 1- or 2-byte image; mean of three linear
// interpolations for 3- and 4-byte images (one byte per channel).
static SDL_Surface *ResampleSurface(SDL_Surface *s, int sw, int sh, int w, int h)
{
	const int bpp = s->format->BytesPerPixel;
	Uint8 *data = new Uint8[static_cast<size_t>(w) * h * bpp];
	SDL_LockSurface(s);
	const Uint8 *src = static_cast<const Uint8 *>(s->pixels);
	auto at = [&](int x, int y) { return src + y * s->pitch + x * bpp; };
	for (int i = 0; i < h; ++i) {
		for (int j = 0; j < w; ++j) {
			Uint8 *out = data + (static_cast<size_t>(i) * w + j) * bpp;
			if (bpp <= 2) {
				memcpy(out, at(sw * j / w, sh * i / h), bpp);
				continue;
			}
			const double sy = static_cast<double>(i) * sh / h;
			const double sx = static_cast<double>(j) * sw / w;
			const int y0 = static_cast<int>(sy), x0 = static_cast<int>(sx);
			const double fy = sy - y0, fx = sx - x0, d = (fx + fy) / 2;
			const bool lastRow = y0 + 1 >= sh, lastCol = x0 + 1 >= sw;
			const Uint8 *p00 = at(x0, y0);
			const Uint8 *p10 = lastRow ? p00 : at(x0, y0 + 1);
			const Uint8 *p01 = lastCol ? p00 : at(x0 + 1, y0);
			const Uint8 *p11 = lastRow || lastCol ? p00 : at(x0 + 1, y0 + 1);
			for (int c = 0; c < bpp; ++c) {
				out[c] = static_cast<Uint8>((p00[c] * (1 - fy) + p10[c] * fy + p00[c] * (1 - fx) +
				                             p01[c] * fx + p00[c] * (1 - d) + p11[c] * d) / 3 + 0.5);
			}
		}
	}
	SDL_UnlockSurface(s);
	const SDL_PixelFormat *f = s->format;
	SDL_Surface *r;
	if (bpp <= 2) {
		r = SDL_CreateRGBSurfaceFrom(data, w, h, f->BitsPerPixel, w * bpp, f->Rmask, f->Gmask,
		                             f->Bmask, f->Amask);
		if (r && f->palette) {
			SDL_SetPalette(r, SDL_LOGPAL | SDL_PHYSPAL, f->palette->colors, 0, f->palette->ncolors);
		}
		if (r && (s->flags & SDL_SRCCOLORKEY)) {
			SDL_SetColorKey(r, SDL_SRCCOLORKEY | SDL_RLEACCEL, f->colorkey);
		}
	} else {
		r = SDL_CreateRGBSurfaceFrom(data, w, h, 8 * bpp, w * bpp, 0x000000FF, 0x0000FF00,
		                             0x00FF0000, bpp == 4 ? 0xFF000000 : 0);
	}
	if (!r) {
		delete[] data;
	}
	return r;
}

bool CGraphic::Resize(int w, int h)
{
	if (w <= 0 || h <= 0 || w > MaxImageSide || h > MaxImageSide || !Surface) {
		return false;
	}
	if (ImageWidth == w && ImageHeight == h) {
		return true;
	}
	if (Resized) {
		ReleaseSurfaces();
		Width = Height = 0;
		Resized = false;
		Load();
		if (ImageWidth == w && ImageHeight == h) {
			return true;
		}
	}
	SDL_Surface *r = ResampleSurface(Surface, Width, Height, w, h);
	// The palette picture of a player-colour image is resampled alike, so
	// that its player copies keep the new size.
	SDL_Surface *palette = PaletteSurface ? ResampleSurface(PaletteSurface, Width, Height, w, h) : nullptr;
	if (!r || (PaletteSurface && !palette)) {
		FreeSurfaceAndBuffer(r);
		FreeSurfaceAndBuffer(palette);
		return false;
	}
	const bool mirrored = MirroredSurface != nullptr;
	Resized = true;
	ReleaseSurfaces();
	Surface = r;
	PaletteSurface = palette;
	Width = ImageWidth = w;
	Height = ImageHeight = h;
	// A mirrored copy of the old pixels would be stale: make it again.
	if (mirrored) {
		Flip();
	}
	return true;
}

bool CGraphic::TransparentPixel(int x, int y) const
{
	if (!Surface || x < 0 || y < 0 || x >= Surface->w || y >= Surface->h) {
		return false;
	}
	const int bpp = Surface->format->BytesPerPixel;
	const bool keyed = Surface->flags & SDL_SRCCOLORKEY;
	// Run-length encoded surfaces show their pixels only while locked.
	SDL_LockSurface(Surface);
	const Uint8 *p = static_cast<const Uint8 *>(Surface->pixels) + y * Surface->pitch + x * bpp;
	bool transparent = false;
	if (bpp == 1) {
		transparent = keyed && *p == Surface->format->colorkey;
	} else if (bpp == 2) {
		transparent = keyed && *reinterpret_cast<const Uint16 *>(p) == Surface->format->colorkey;
	} else if (bpp == 4) {
		transparent = p[3] != 255;
	}
	SDL_UnlockSurface(Surface);
	return transparent;
}
