// PNG reading through the file layer, and PNG screenshots.
#include "video/png.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include <png.h>

#include "kestrovan/iolib.h"
#include "video/graphic.h"
#include "video/video.h"

namespace {

// libpng's read function: bytes come from the image's file stream.
void PngReadCallback(png_structp png, png_bytep data, png_size_t length)
{
	CFileStream *fp = static_cast<CFileStream *>(png_get_io_ptr(png));
	if (fp->Read(data, length) != static_cast<int>(length)) {
		png_error(png, "Read Error");
	}
}

// The bytes the stream holds (a gzip stream's once decompressed), with the
// stream back at its start; -1 when it cannot be read through.
long StreamLength(CFileStream &f)
{
	if (f.Seek(0, SEEK_END) == 0) { // a plain file
		const long length = f.Tell();
		return f.Seek(0, SEEK_SET) == 0 ? length : -1;
	}
	long length = 0;
	char buf[16384];
	int got;
	while ((got = f.Read(buf, sizeof(buf))) > 0) {
		length += got;
	}
	return got < 0 || f.Seek(0, SEEK_SET) != 0 ? -1 : length;
}

// What the loaders read of a file beyond the pixels: the palette and the
// transparency chunk. Every other known chunk is passed over unread, so
// that no chunk costs memory (a text chunk may claim gigabytes).
const png_byte IgnoredChunks[] = {
	'b', 'K', 'G', 'D', '\0', 'c', 'H', 'R', 'M', '\0', 'e', 'X', 'I', 'f', '\0',
	'g', 'A', 'M', 'A', '\0', 'h', 'I', 'S', 'T', '\0', 'i', 'C', 'C', 'P', '\0',
	'i', 'T', 'X', 't', '\0', 'o', 'F', 'F', 's', '\0', 'p', 'C', 'A', 'L', '\0',
	'p', 'H', 'Y', 's', '\0', 's', 'B', 'I', 'T', '\0', 's', 'C', 'A', 'L', '\0',
	's', 'P', 'L', 'T', '\0', 's', 'R', 'G', 'B', '\0', 't', 'E', 'X', 't', '\0',
	't', 'I', 'M', 'E', '\0', 'z', 'T', 'X', 't', '\0',
};

// Deflate packs at most 1032 bytes into one: raw pixel rows beyond that
// many times the file's bytes cannot be in the file, and are never
// allocated for.
constexpr double MostInflatedPerByte = 1032.0;

// Releases what a load made, whatever step it reached.
struct PngReadState {
	CFileStream file;
	long length = 0; // bytes the stream holds
	png_structp png = nullptr;
	png_infop info = nullptr;
	~PngReadState()
	{
		if (png) {
			png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
		}
	}
};

// The palette index whose colour is exactly (r, g, b), or -1.
int ExactPaletteIndex(const SDL_Surface *s, Uint8 r, Uint8 g, Uint8 b)
{
	const SDL_Palette *pal = s->format->palette;
	for (int i = 0; pal && i < pal->ncolors; ++i) {
		const SDL_Color &c = pal->colors[i];
		if (c.r == r && c.g == g && c.b == b) {
			return i;
		}
	}
	return -1;
}

// A see-through colour: any pixel value of a surface (a palette index, or a
// 32-bit pixel such as 0xFFFCFCFC), and whether there is one at all.
struct ColorKey {
	bool Has = false;
	Uint32 Pixel = 0;
	void Set(Uint32 pixel)
	{
		Has = true;
		Pixel = pixel;
	}
};

// The surface the PNG decodes into, or null; fills ckey when the image is
// keyed. The caller owns the surface.
SDL_Surface *ReadPng(CGraphic *g, bool displayFormat, ColorKey *ckey, bool *isRgb, bool *isPalette)
{
	if (g->File.empty()) {
		return nullptr;
	}
	char name[4096];
	FindDataFile(g->File.c_str(), name, sizeof(name));
	if (!*name) {
		return nullptr;
	}
	PngReadState st;
	if (st.file.Open(name, CL_OPEN_READ) == -1) {
		perror("Can't open file");
		return nullptr;
	}
	st.length = StreamLength(st.file);
	if (st.length < 0) {
		fprintf(stderr, "Error reading the PNG file.\n");
		return nullptr;
	}
	st.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	if (!st.png) {
		fprintf(stderr, "Couldn't allocate memory for PNG file");
		fflush(stderr);
		return nullptr;
	}
	st.info = png_create_info_struct(st.png);
	if (!st.info) {
		fprintf(stderr, "Couldn't create image information for PNG file");
		fflush(stderr);
		return nullptr;
	}
	// Everything that setjmp's return path touches lives outside this frame
	// or is volatile.
	SDL_Surface *volatile surface = nullptr;
	std::vector<png_bytep> rows;
	if (setjmp(png_jmpbuf(st.png))) {
		fprintf(stderr, "Error reading the PNG file.\n");
		if (surface) {
			SDL_FreeSurface(surface);
		}
		return nullptr;
	}
	png_set_read_fn(st.png, &st.file, PngReadCallback);
	// libpng refuses wider or taller headers itself; the chunks it still
	// keeps are small (a palette, a transparency table).
	png_set_user_limits(st.png, MaxImageSide, MaxImageSide);
	png_set_keep_unknown_chunks(st.png, PNG_HANDLE_CHUNK_NEVER, IgnoredChunks,
	                            sizeof(IgnoredChunks) / 5);
	png_set_chunk_malloc_max(st.png, 65536);
	png_read_info(st.png, st.info);
	png_uint_32 width, height;
	int bitDepth, colorType, interlace;
	png_get_IHDR(st.png, st.info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
	if (static_cast<double>(png_get_rowbytes(st.png, st.info)) * height >
	    MostInflatedPerByte * st.length) {
		fprintf(stderr, "%s: %u x %u pixels do not fit in a file of %ld bytes\n", name,
		        static_cast<unsigned>(width), static_cast<unsigned>(height), st.length);
		fprintf(stderr, "Error reading the PNG file.\n");
		return nullptr;
	}

	if (bitDepth == 16) {
		png_set_strip_16(st.png);
	}
	if (bitDepth < 8) {
		png_set_packing(st.png);
	}
	if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
		png_set_expand_gray_1_2_4_to_8(st.png);
	}

	*ckey = ColorKey();
	int keyR = 0, keyG = 0, keyB = 0;
	bool keyFromChunk = false;
	if (png_get_valid(st.png, st.info, PNG_INFO_tRNS)) {
		png_bytep trans = nullptr;
		int numTrans = 0;
		png_color_16p transColor = nullptr;
		png_get_tRNS(st.png, st.info, &trans, &numTrans, &transColor);
		if (colorType == PNG_COLOR_TYPE_PALETTE) {
			int zeroes = 0, zeroIndex = -1, partial = 0;
			for (int i = 0; i < numTrans; ++i) {
				if (trans[i] == 0) {
					++zeroes;
					zeroIndex = i;
				} else if (trans[i] != 255) {
					++partial;
				}
			}
			if (!displayFormat && partial == 0 && zeroes <= 1) {
				if (zeroIndex >= 0) {
					ckey->Set(zeroIndex);
				}
			} else if (!displayFormat || partial + zeroes > 0) {
				png_set_expand(st.png); // palette to RGB, tRNS to alpha
			} else {
				ckey->Set(0);
			}
		} else if (transColor) {
			// A grey key is stored at the file's bit depth: scale it to 8 bits.
			if (colorType == PNG_COLOR_TYPE_GRAY) {
				const int maxIn = (1 << bitDepth) - 1;
				const int grey = bitDepth == 16 ? transColor->gray >> 8 : transColor->gray * 255 / maxIn;
				keyR = keyG = keyB = grey;
			} else {
				keyR = bitDepth == 16 ? transColor->red >> 8 : transColor->red;
				keyG = bitDepth == 16 ? transColor->green >> 8 : transColor->green;
				keyB = bitDepth == 16 ? transColor->blue >> 8 : transColor->blue;
			}
			keyFromChunk = true;
		}
	}
	if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
		png_set_gray_to_rgb(st.png);
	}
	const int passes = png_set_interlace_handling(st.png);
	(void)passes;
	png_read_update_info(st.png, st.info);
	png_get_IHDR(st.png, st.info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
	const int channels = png_get_channels(st.png, st.info);

	if (width == 0 || height == 0 || width > MaxImageSide || height > MaxImageSide) {
		fprintf(stderr, "Error reading the PNG file.\n");
		return nullptr;
	}
	Uint32 rmask = 0, gmask = 0, bmask = 0, amask = 0;
	if (colorType != PNG_COLOR_TYPE_PALETTE && colorType != PNG_COLOR_TYPE_GRAY) {
		rmask = 0x000000FF;
		gmask = 0x0000FF00;
		bmask = 0x00FF0000;
		amask = channels == 4 ? 0xFF000000 : 0;
	}
	surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, bitDepth * channels,
	                               rmask, gmask, bmask, amask);
	if (!surface) {
		fprintf(stderr, "Out of memory\n");
		fflush(stderr);
		return nullptr;
	}
	if (keyFromChunk) {
		ckey->Set(SDL_MapRGB(surface->format, keyR, keyG, keyB));
	}
	if (ckey->Has && !(colorType == PNG_COLOR_TYPE_GRAY && keyFromChunk)) {
		SDL_SetColorKey(surface, SDL_SRCCOLORKEY | SDL_RLEACCEL, ckey->Pixel);
	}
	rows.resize(height);
	for (png_uint_32 y = 0; y < height; ++y) {
		rows[y] = static_cast<png_bytep>(surface->pixels) + y * surface->pitch;
	}
	png_read_image(st.png, rows.data());
	png_read_end(st.png, st.info);

	if (surface->format->palette) {
		SDL_Color colors[256];
		int n = 0;
		if (colorType == PNG_COLOR_TYPE_GRAY) {
			for (n = 0; n < 256; ++n) {
				colors[n].r = colors[n].g = colors[n].b = n;
			}
		} else {
			png_colorp palette = nullptr;
			int numPalette = 0;
			if (png_get_PLTE(st.png, st.info, &palette, &numPalette)) {
				for (n = 0; n < numPalette && n < 256; ++n) {
					colors[n].r = palette[n].red;
					colors[n].g = palette[n].green;
					colors[n].b = palette[n].blue;
				}
			}
		}
		if (n) {
			SDL_SetColors(surface, colors, 0, n);
		}
		// A grey key is a grey level, which is the palette index itself.
		if (colorType == PNG_COLOR_TYPE_GRAY && keyFromChunk) {
			ckey->Set(keyR);
			SDL_SetColorKey(surface, SDL_SRCCOLORKEY | SDL_RLEACCEL, ckey->Pixel);
		}
	}
	*isRgb = colorType == PNG_COLOR_TYPE_RGB;
	*isPalette = surface->format->palette != nullptr;
	SDL_Surface *result = surface;
	surface = nullptr;
	return result;
}

// Colours next to the see-through one can land on its 16-bit pixel in the
// conversion (white and (252, 252, 252) both become 0xFFFF). Such pixels of
// converted are moved one step of blue away, so that exactly the pixels that
// held the key in source stay see-through.
void KeepOnlyTheKeySeeThrough(SDL_Surface *source, SDL_Surface *converted)
{
	if (!converted) {
		return;
	}
	if (!(source->flags & SDL_SRCCOLORKEY) || !(converted->flags & SDL_SRCCOLORKEY) ||
	    converted->format->BytesPerPixel != 2) {
		return;
	}
	const SDL_PixelFormat *f = source->format;
	const Uint32 colorBits = f->palette ? 0xFFFFFFFF : f->Rmask | f->Gmask | f->Bmask;
	const Uint32 sourceKey = f->colorkey & colorBits;
	const Uint16 key = static_cast<Uint16>(converted->format->colorkey);
	const int bpp = f->BytesPerPixel;
	SDL_LockSurface(source);
	SDL_LockSurface(converted);
	for (int y = 0; y < source->h; ++y) {
		const Uint8 *in = static_cast<const Uint8 *>(source->pixels) + y * source->pitch;
		Uint16 *out = reinterpret_cast<Uint16 *>(static_cast<Uint8 *>(converted->pixels) + y * converted->pitch);
		for (int x = 0; x < source->w; ++x) {
			Uint32 p = 0;
			memcpy(&p, in + x * bpp, bpp);
			if (out[x] == key && (p & colorBits) != sourceKey) {
				out[x] ^= 1;
			}
		}
	}
	SDL_UnlockSurface(converted);
	SDL_UnlockSurface(source);
}

} // namespace

SDL_Surface *ConvertToScreenFormat(SDL_Surface *surface)
{
	SDL_Surface *converted = SDL_DisplayFormat(surface);
	KeepOnlyTheKeySeeThrough(surface, converted);
	return converted;
}

int LoadGraphicPNGPlain(CGraphic *g)
{
	ColorKey ckey;
	bool isRgb, isPalette;
	SDL_Surface *surface = ReadPng(g, false, &ckey, &isRgb, &isPalette);
	if (!surface) {
		return -1;
	}
	g->Surface = surface;
	g->ImageWidth = surface->w;
	g->ImageHeight = surface->h;
	return 0;
}

int LoadGraphicPNG(CGraphic *g)
{
	ColorKey ckey;
	bool isRgb, isPalette;
	SDL_Surface *surface = ReadPng(g, true, &ckey, &isRgb, &isPalette);
	if (!surface) {
		return -1;
	}
	if (!isRgb) {
		// Images other than plain RGB are see-through where they hold the
		// colour (252, 252, 252). A palette picture is keyed only on an entry
		// of exactly that colour, never on the nearest one.
		ColorKey key;
		if (!isPalette) {
			key.Set(SDL_MapRGB(surface->format, 252, 252, 252));
		} else if (const int index = ExactPaletteIndex(surface, 252, 252, 252); index >= 0) {
			key.Set(index);
		}
		if (key.Has) {
			SDL_SetColorKey(surface, SDL_SRCCOLORKEY | SDL_RLEACCEL, key.Pixel);
		} else {
			SDL_SetColorKey(surface, 0, 0);
		}
	}
	SDL_Surface *converted = ConvertToScreenFormat(surface);
	if (!converted) {
		fprintf(stderr, "Out of memory\n");
		fflush(stderr);
		SDL_FreeSurface(surface);
		return -1;
	}
	// Player colours and shadows change palette entries, which the screen's
	// format no longer has: keep the palette picture for them.
	if (isPalette && dynamic_cast<CPlayerColorGraphic *>(g)) {
		g->PaletteSurface = surface;
	} else {
		SDL_FreeSurface(surface);
	}
	g->Surface = converted;
	g->ImageWidth = converted->w;
	g->ImageHeight = converted->h;
	return 0;
}

int SaveScreenshotPNG(const char *name)
{
	// Written under a temporary name first, so that a failed write leaves no
	// partial file behind.
	if (!ScreenSurface) {
		fprintf(stderr, "Can't save screenshot to '%s': no screen\n", name);
		return -1;
	}
	const std::string tmp = std::string(name) + ".part";
	FILE *fp = fopen(tmp.c_str(), "wb");
	if (!fp) {
		fprintf(stderr, "Can't save screenshot to '%s': %s\n", name, strerror(errno));
		return -1;
	}
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png ? png_create_info_struct(png) : nullptr;
	std::vector<png_byte> row(Video.Width * 3);
	// Read again after a libpng error has jumped back to setjmp.
	volatile bool locked = false;
	auto fail = [&]() {
		if (locked) {
			Video.UnlockScreen();
		}
		png_destroy_write_struct(&png, info ? &info : nullptr);
		fclose(fp);
		unlink(tmp.c_str());
		fprintf(stderr, "Can't save screenshot to '%s'\n", name);
		return -1;
	};
	if (!png || !info) {
		return fail();
	}
	if (setjmp(png_jmpbuf(png))) {
		return fail();
	}
	png_init_io(png, fp);
	png_set_IHDR(png, info, Video.Width, Video.Height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
	             PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_set_bgr(png);
	Video.LockScreen();
	locked = true;
	png_write_info(png, info);
	const int depth = ScreenSurface->format->BitsPerPixel;
	for (int y = 0; y < Video.Height; ++y) {
		const Uint8 *line = static_cast<const Uint8 *>(ScreenSurface->pixels) + y * ScreenSurface->pitch;
		for (int x = 0; x < Video.Width; ++x) {
			png_byte *out = &row[x * 3];
			if (depth == 15 || depth == 16) {
				const Uint16 p = reinterpret_cast<const Uint16 *>(line)[x];
				out[0] = (p & 31) * 255 / 31;
				if (depth == 15) {
					out[1] = ((p >> 5) & 31) * 255 / 31;
					out[2] = ((p >> 10) & 31) * 255 / 31;
				} else {
					out[1] = ((p >> 5) & 63) * 255 / 63;
					out[2] = (p >> 11) * 255 / 31;
				}
			} else {
				const int bpp = depth == 24 ? 3 : 4;
				memcpy(out, line + x * bpp, 3);
			}
		}
		png_write_row(png, row.data());
	}
	png_write_end(png, info);
	Video.UnlockScreen();
	locked = false;
	png_destroy_write_struct(&png, &info);
	if (fclose(fp) != 0 || rename(tmp.c_str(), name) != 0) {
		unlink(tmp.c_str());
		fprintf(stderr, "Can't save screenshot to '%s': %s\n", name, strerror(errno));
		return -1;
	}
	return 0;
}
