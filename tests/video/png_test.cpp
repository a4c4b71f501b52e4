// PNG reading and writing, checked against ImageMagick's decoding of files
// written by an independent encoder (png_fixtures.py).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_screen.h"
#include "image_fixtures.h"
#include "support/test_support.h"
#include "video/graphic.h"
#include "video/png.h"
#include "video/primitives.h"
#include "video/video.h"

namespace {

// The bytes a command prints.
std::vector<unsigned char> CommandOutput(const std::string &cmd)
{
	std::vector<unsigned char> out;
	FILE *p = popen(cmd.c_str(), "r");
	if (!p) {
		return out;
	}
	unsigned char buf[4096];
	size_t n;
	while ((n = fread(buf, 1, sizeof(buf), p)) > 0) {
		out.insert(out.end(), buf, buf + n);
	}
	pclose(p);
	return out;
}

// ImageMagick's decoding, as 8-bit RGBA.
std::vector<unsigned char> MagickRGBA(const std::string &file)
{
	return CommandOutput("convert '" + file + "' -depth 8 rgba:-");
}

Uint16 To565(int r, int g, int b)
{
	return static_cast<Uint16>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
}

Uint32 SurfacePixel(SDL_Surface *s, int x, int y)
{
	SDL_LockSurface(s);
	const Uint8 *p = static_cast<const Uint8 *>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
	Uint32 v = 0;
	memcpy(&v, p, s->format->BytesPerPixel);
	SDL_UnlockSurface(s);
	return v;
}

struct LoadedImage {
	CGraphic *g;
	int result;
	LoadedImage(const std::string &file, bool display)
	{
		g = CGraphic::NewUncached(file);
		result = display ? LoadGraphicPNG(g) : LoadGraphicPNGPlain(g);
	}
	~LoadedImage() { CGraphic::Free(g); }
};

struct DisplayCase {
	const char *file;
	bool keyed;     // the image has a colour key
	int key[3];     // its colour
};

} // namespace

TEST(Png, DisplayFormatMatchesImageMagick)
{
	OpenTestScreen();
	const DisplayCase cases[] = {
		{"palette1.png", true, {252, 252, 252}}, {"palette2.png", true, {252, 252, 252}},
		{"palette4.png", true, {252, 252, 252}}, {"palette8.png", true, {252, 252, 252}},
		{"palette1-trns.png", true, {252, 252, 252}}, {"palette2-trns.png", true, {252, 252, 252}},
		{"palette4-trns.png", true, {252, 252, 252}}, {"palette8-trns.png", true, {252, 252, 252}},
		{"palette8-trns-one.png", true, {252, 252, 252}},
		{"palette4-trns-translucent.png", true, {252, 252, 252}},
		// Only an exact palette colour becomes the key, never the nearest one.
		{"palette8-no-key.png", false, {}},
		{"grey1.png", true, {252, 252, 252}}, {"grey2.png", true, {252, 252, 252}},
		{"grey4.png", true, {252, 252, 252}}, {"grey8.png", true, {252, 252, 252}},
		{"grey16.png", true, {252, 252, 252}}, {"grey8-trns.png", true, {252, 252, 252}},
		{"greyalpha8.png", true, {252, 252, 252}}, {"greyalpha16.png", true, {252, 252, 252}},
		{"rgb8.png", false, {}}, {"rgb16.png", false, {}},
		{"rgb8-trns.png", true, {(5 * 33 + 7) % 256, (4 * 45 + 3) % 256, (5 * 4 * 17 + 90) % 256}},
		{"rgba8.png", true, {252, 252, 252}}, {"rgba16.png", true, {252, 252, 252}},
		{"rgb8-interlaced.png", false, {}}, {"palette4-interlaced.png", true, {252, 252, 252}},
		{"rgba8-interlaced.png", true, {252, 252, 252}},
	};
	for (const DisplayCase &c : cases) {
		const std::string file = ImageFixtureDir() + "/" + c.file;
		const std::vector<unsigned char> rgba = MagickRGBA(file);
		LoadedImage img(file, true);
		ASSERT_EQ(0, img.result) << c.file;
		SDL_Surface *s = img.g->Surface;
		ASSERT_EQ(2, s->format->BytesPerPixel) << c.file;
		ASSERT_EQ(8u * 6 * 4, rgba.size()) << c.file;
		EXPECT_EQ(8, img.g->ImageWidth);
		EXPECT_EQ(6, img.g->ImageHeight);
		EXPECT_EQ(c.keyed, (s->flags & SDL_SRCCOLORKEY) != 0) << c.file;
		if (c.keyed) {
			EXPECT_EQ(To565(c.key[0], c.key[1], c.key[2]), s->format->colorkey) << c.file;
		}
		for (int y = 0; y < 6; ++y) {
			for (int x = 0; x < 8; ++x) {
				const unsigned char *p = &rgba[(y * 8 + x) * 4];
				Uint16 expected = To565(p[0], p[1], p[2]);
				// A colour that only shares the key's 16-bit pixel is moved
				// one step of blue away from it.
				const bool isKey = c.keyed && p[0] == c.key[0] && p[1] == c.key[1] && p[2] == c.key[2];
				if (c.keyed && !isKey && expected == To565(c.key[0], c.key[1], c.key[2])) {
					expected ^= 1;
				}
				EXPECT_EQ(expected, SurfacePixel(s, x, y)) << c.file << " at " << x << "," << y;
			}
		}
	}
}

TEST(Png, OnlyTheKeyColourIsSeeThroughAfterTheConversion)
{
	OpenTestScreen();
	const struct {
		const char *file;
		int keyX, keyY, whiteX, whiteY;
	} cases[] = {
		// Pixel (x, y) of the palette file holds index (x + 3y) % 16; 15 is
		// the see-through colour and 14 white.
		{"palette8-white.png", 3, 4, 2, 4},
		{"rgba8-white.png", 3, 2, 4, 2},
	};
	for (const auto &c : cases) {
		LoadedImage img(ImageFixture(c.file), true);
		ASSERT_EQ(0, img.result) << c.file;
		EXPECT_TRUE(img.g->TransparentPixel(c.keyX, c.keyY)) << c.file;
		EXPECT_FALSE(img.g->TransparentPixel(c.whiteX, c.whiteY)) << c.file;
		int seeThrough = 0;
		for (int y = 0; y < 6; ++y) {
			for (int x = 0; x < 8; ++x) {
				seeThrough += img.g->TransparentPixel(x, y);
			}
		}
		EXPECT_EQ(c.file[0] == 'p' ? 3 : 1, seeThrough) << c.file;
	}
}

TEST(Png, PlainLoaderKeepsTheFilesFormat)
{
	OpenTestScreen();
	{
		// A single fully transparent palette entry becomes the colour key.
		LoadedImage img(ImageFixtureDir() + "/palette8-trns-one.png", false);
		ASSERT_EQ(0, img.result);
		EXPECT_EQ(8, img.g->Surface->format->BitsPerPixel);
		EXPECT_TRUE(img.g->Surface->flags & SDL_SRCCOLORKEY);
		EXPECT_EQ(5u, img.g->Surface->format->colorkey);
	}
	{
		// Translucent entries expand the palette to RGBA, with no key.
		LoadedImage img(ImageFixtureDir() + "/palette4-trns-translucent.png", false);
		ASSERT_EQ(0, img.result);
		EXPECT_EQ(32, img.g->Surface->format->BitsPerPixel);
		EXPECT_FALSE(img.g->Surface->flags & SDL_SRCCOLORKEY);
	}
	{
		LoadedImage img(ImageFixtureDir() + "/rgba16.png", false);
		ASSERT_EQ(0, img.result);
		const SDL_PixelFormat *f = img.g->Surface->format;
		EXPECT_EQ(32, f->BitsPerPixel);
		EXPECT_EQ(0x000000FFu, f->Rmask);
		EXPECT_EQ(0x0000FF00u, f->Gmask);
		EXPECT_EQ(0x00FF0000u, f->Bmask);
		EXPECT_EQ(0xFF000000u, f->Amask);
		const std::vector<unsigned char> rgba = MagickRGBA(ImageFixtureDir() + "/rgba16.png");
		for (int i = 0; i < 8 * 6; ++i) {
			const Uint32 v = SurfacePixel(img.g->Surface, i % 8, i / 8);
			EXPECT_EQ(rgba[i * 4] | rgba[i * 4 + 1] << 8 | rgba[i * 4 + 2] << 16 | Uint32(rgba[i * 4 + 3]) << 24, v);
		}
	}
	{
		LoadedImage img(ImageFixtureDir() + "/grey2.png", false);
		ASSERT_EQ(0, img.result);
		const SDL_Palette *pal = img.g->Surface->format->palette;
		ASSERT_NE(nullptr, pal);
		for (int i = 0; i < 256; ++i) {
			EXPECT_EQ(i, pal->colors[i].r);
			EXPECT_EQ(i, pal->colors[i].b);
		}
		EXPECT_EQ(85u, SurfacePixel(img.g->Surface, 1, 0)); // grey level 1 of 3
	}
	{
		// A grey key below 8 bits is scaled like the samples: level 1 of 3
		// is palette index 85.
		LoadedImage img(ImageFixture("grey2-trns.png"), false);
		ASSERT_EQ(0, img.result);
		EXPECT_TRUE(img.g->Surface->flags & SDL_SRCCOLORKEY);
		EXPECT_EQ(85u, img.g->Surface->format->colorkey);
		EXPECT_EQ(85u, SurfacePixel(img.g->Surface, 1, 0));
	}
	{
		// A 16-bit key keeps its high bytes, as the samples do.
		LoadedImage img(ImageFixture("rgb16-trns.png"), false);
		ASSERT_EQ(0, img.result);
		SDL_Surface *s = img.g->Surface;
		EXPECT_EQ(24, s->format->BitsPerPixel);
		EXPECT_TRUE(s->flags & SDL_SRCCOLORKEY);
		EXPECT_EQ(SDL_MapRGB(s->format, 0x12, 0x34, 0x56), s->format->colorkey);
		EXPECT_EQ(s->format->colorkey, SurfacePixel(s, 5, 4));
		EXPECT_NE(s->format->colorkey, SurfacePixel(s, 4, 4));
	}
}

TEST(Png, DamagedFilesAreRefused)
{
	OpenTestScreen();
	std::FILE *f = std::fopen((ImageFixtureDir() + "/rgb8.png").c_str(), "rb");
	ASSERT_NE(nullptr, f);
	std::vector<unsigned char> good(4096);
	good.resize(std::fread(good.data(), 1, good.size(), f));
	std::fclose(f);
	std::vector<std::vector<unsigned char>> damaged;
	for (size_t len : {size_t(0), size_t(8), size_t(20), size_t(40), good.size() / 2, good.size() - 12}) {
		damaged.emplace_back(good.begin(), good.begin() + len);
	}
	damaged.push_back(good);
	damaged.back()[45] ^= 0x55; // inside the image data: its check sum fails
	damaged.push_back(good);
	damaged.back()[0] = 'X'; // not a PNG signature
	const std::string dir = MakeTempDir();
	for (size_t i = 0; i < damaged.size(); ++i) {
		const std::string name = dir + "/damaged" + std::to_string(i) + ".png";
		std::FILE *out = std::fopen(name.c_str(), "wb");
		if (!damaged[i].empty()) {
			std::fwrite(damaged[i].data(), 1, damaged[i].size(), out);
		}
		std::fclose(out);
		LoadedImage img(name, true);
		EXPECT_EQ(-1, img.result) << "case " << i;
		EXPECT_EQ(nullptr, img.g->Surface) << "case " << i;
	}
	LoadedImage missing(dir + "/missing.png", true);
	EXPECT_EQ(-1, missing.result);
}

// Files that claim more than they hold cost no more than the pixels they
// really have: chunks other than the palette and the transparency table
// are passed over unread, and pixels the file's data cannot inflate to are
// refused before anything is allocated for them. The widest image loads.
TEST(Png, ClaimsBeyondTheFileAreRefusedAndTheWidestImageLoads)
{
	OpenTestScreen();
	const struct {
		const char *file;
		int result;
		int width;
		const char *message;
	} cases[] = {
		{"text-claims-2gb.png", -1, 0, "Error reading the PNG file.\n"},
		{"ztxt-inflates.png", 0, 1, ""},
		{"claims-1gb.png", -1, 0, "16383 x 16383 pixels do not fit in a file of "},
		{"wide16383-rgba.png", 0, 16383, ""},
		{"wide16384-grey.png", -1, 0, "Image width exceeds user limit"},
	};
	for (const auto &c : cases) {
		for (const bool display : {true, false}) {
			testing::internal::CaptureStderr();
			LoadedImage img(ImageFixture(c.file), display);
			const std::string err = testing::internal::GetCapturedStderr();
			EXPECT_EQ(c.result, img.result) << c.file << ": " << err;
			EXPECT_EQ(c.width, img.g->ImageWidth) << c.file;
			EXPECT_NE(err.find(c.message), std::string::npos) << c.file << ": " << err;
		}
	}
}

TEST(Png, ScreenshotReadsBackInImageMagick)
{
	OpenTestScreen();
	FillTestScreen(0);
	FillRectangle(0xF800, 0, 0, 100, 50);
	FillRectangle(0x07E0, 100, 50, 120, 100);
	FillTransRectangle(0x001F, 40, 20, 200, 150, 128);
	DrawLineClip(0xFFFF, 0, 239, 319, 0);
	const std::string name = MakeTempDir() + "/shot.png";
	ASSERT_EQ(0, SaveScreenshotPNG(name.c_str()));
	const std::vector<unsigned char> rgb = CommandOutput("convert '" + name + "' -depth 8 rgb:-");
	ASSERT_EQ(320u * 240 * 3, rgb.size());
	for (int y = 0; y < 240; ++y) {
		for (int x = 0; x < 320; ++x) {
			const Uint16 p = TestPixel(x, y);
			const unsigned char *q = &rgb[(y * 320 + x) * 3];
			ASSERT_EQ((p >> 11) * 255 / 31, q[0]) << x << "," << y;
			ASSERT_EQ(((p >> 5) & 63) * 255 / 63, q[1]) << x << "," << y;
			ASSERT_EQ((p & 31) * 255 / 31, q[2]) << x << "," << y;
		}
	}
	EXPECT_EQ("320x240", std::string(reinterpret_cast<const char *>(
		CommandOutput("identify -format %wx%h '" + name + "'").data()), 7));

	// A screenshot that cannot be written says so and leaves no file.
	const std::string bad = MakeTempDir() + "/no/such/dir/shot.png";
	EXPECT_EQ(-1, SaveScreenshotPNG(bad.c_str()));
	struct stat st;
	EXPECT_NE(0, stat(bad.c_str(), &st));
}
