// Images: PNG pictures cut into equal frames, shared by file name through a
// reference-counted cache, drawn whole or by frame, clipped, mirrored,
// translucent, or recoloured per player.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <SDL.h>
#include <guichan/sdl/sdlimage.hpp>

#include "kestrovan/limits.h"

// The widest or tallest image the engine reads or makes, in pixels: the
// widest whose row an SDL surface holds at 4 bytes a pixel (a surface's
// row length in bytes is a 16-bit number).
constexpr int MaxImageSide = 16383;
// What the images loaded now belong to ("the unit type `unit-x'", say),
// named beside the file when one cannot be loaded; empty for nothing in
// particular. Set for a while by LoadingGraphicsOf.
extern std::string GraphicsLoadedFor;
class LoadingGraphicsOf
{
public:
	explicit LoadingGraphicsOf(const std::string &owner) : previous_(GraphicsLoadedFor)
	{
		GraphicsLoadedFor = owner;
	}
	~LoadingGraphicsOf() { GraphicsLoadedFor = previous_; }
	LoadingGraphicsOf(const LoadingGraphicsOf &) = delete;
	LoadingGraphicsOf &operator=(const LoadingGraphicsOf &) = delete;

private:
	std::string previous_;
};

// One image. It derives from the widget toolkit's SDL image so the toolkit
// draws it straight from Surface, with no second copy of the pixels.
class CGraphic : public gcn::SDLImage
{
protected:
	CGraphic();
	virtual ~CGraphic();

public:
	// Display-only state: images never take part in the game.
	std::string File;                      // as given to New
	std::string CacheKey;                  // key in GraphicCache, empty when uncached
	SDL_Surface *Surface = nullptr;        // the pixels; null until loaded
	SDL_Surface *MirroredSurface = nullptr; // made by Flip
	int Width = 0;                         // frame size in pixels
	int Height = 0;
	int NumFrames = 1;
	int ImageWidth = 0;                    // whole image in pixels
	int ImageHeight = 0;
	int RefCount = 1;
	int ScriptRefCount = 0;                // of RefCount, those scripts hold
	bool Resized = false;
	// The file's own 8-bit palette picture, kept when it is needed after the
	// conversion to the screen's format (player colours, shadows).
	SDL_Surface *PaletteSurface = nullptr;
	bool Shadow = false;                   // MakeShadow was called

	static CGraphic *New(const std::string &file, int w = 0, int h = 0);
	static CGraphic *NewUncached(const std::string &file, int w = 0, int h = 0);
	static void Free(CGraphic *g);
	// Whether g is an image that exists now: made and not yet freed.
	static bool IsLive(const CGraphic *g);

	// Reads the file once (ends the program when it cannot).
	void Load(bool displayFormat = true);
	void Flip();
	void MakeShadow();
	// Resamples to w x h; refuses sizes of 0 or less and beyond
	// MaxImageSide. Returns false then.
	bool Resize(int w, int h);
	bool TransparentPixel(int x, int y) const;
	bool IsLoaded() const { return Surface != nullptr; }

	void DrawSub(int gx, int gy, int w, int h, int x, int y) const;
	void DrawSubClip(int gx, int gy, int w, int h, int x, int y) const;
	void DrawSubTrans(int gx, int gy, int w, int h, int x, int y, int alpha) const;
	void DrawSubClipTrans(int gx, int gy, int w, int h, int x, int y, int alpha) const;
	void DrawFrame(unsigned frame, int x, int y) const;
	void DrawFrameClip(unsigned frame, int x, int y) const;
	void DrawFrameTrans(unsigned frame, int x, int y, int alpha) const;
	void DrawFrameClipTrans(unsigned frame, int x, int y, int alpha) const;
	void DrawFrameX(unsigned frame, int x, int y) const;
	void DrawFrameClipX(unsigned frame, int x, int y) const;
	void DrawFrameTransX(unsigned frame, int x, int y, int alpha) const;
	void DrawFrameClipTransX(unsigned frame, int x, int y, int alpha) const;

	// The widget toolkit's view: the frame size and the pixels.
	int getWidth() const override { return Width; }
	int getHeight() const override { return Height; }
	SDL_Surface *getSurface() const override { return Surface; }
	void free() override {}

protected:
	virtual void ReleaseSurfaces();
	// Where frame n lies in the surface (x of the plain surface).
	void FramePosition(unsigned frame, int &fx, int &fy) const;
	void FramePositionMirrored(unsigned frame, int &fx, int &fy) const;
	void BlitFrame(unsigned frame, int x, int y, bool mirrored, bool clip, int alpha) const;
	void Blit(SDL_Surface *src, int gx, int gy, int w, int h, int x, int y, bool clip,
	          int alpha) const;
	static CGraphic *Create(bool playerColor);
	static CGraphic *NewOf(const std::string &file, int w, int h, bool playerColor);
	static CGraphic *NewUncachedOf(const std::string &file, int w, int h, bool playerColor);
	friend class CPlayerColorGraphic;
};

// An image whose player-colour palette range is recoloured for the player it
// is drawn for. The screen's 16-bit format has no palette, so each player's
// colours are baked into a 16-bit copy of its own, made on first use and
// remade when that player's colours change.
class CPlayerColorGraphic : public CGraphic
{
public:
	static CPlayerColorGraphic *New(const std::string &file, int w = 0, int h = 0);
	static CPlayerColorGraphic *NewUncached(const std::string &file, int w = 0, int h = 0);

	void DrawPlayerColorFrameClip(int player, unsigned frame, int x, int y);
	void DrawPlayerColorFrameClipX(int player, unsigned frame, int x, int y);

protected:
	void ReleaseSurfaces() override;

private:
	struct PlayerCopy {
		SDL_Surface *Surface = nullptr;
		SDL_Surface *Mirrored = nullptr;
		std::vector<SDL_Color> Colors; // the player's colours it was made with
	};
	PlayerCopy Copies[PlayerMax];
	const PlayerCopy &CopyFor(int player);
	friend class CGraphic;
};

// A copy of s with every row reversed, in the same format and colour key.
SDL_Surface *MirrorSurfaceCopy(SDL_Surface *s);

// The image cache: key to image. It does not own its images.
extern std::map<std::string, CGraphic *> GraphicCache;
