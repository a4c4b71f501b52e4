// Stored pictures of our own, compared with the screen.
#include "support/test_pictures.h"

#include <cstdio>
#include <cstdlib>

#include "support/test_support.h"
#include "video/png.h"
#include "video/video.h"

// Turns pictures into raw RGB bytes through a pipe from ImageMagick's convert. The screen takes
// the same way, saved first as a PNG in a new temporary folder, so both sides of a comparison are
// decoded alike. A failed read gives an empty or short string, which CompareScreenWithPicture
// notices by its size.
std::string PictureAsRGB(const std::string &file)
{
	std::string out;
	FILE *p = popen(("convert '" + file + "' -depth 8 rgb:-").c_str(), "r");
	if (!p) {
		return out;
	}
	char buf[4096];
	size_t n;
	while ((n = fread(buf, 1, sizeof(buf), p)) > 0) {
		out.append(buf, n);
	}
	pclose(p);
	return out;
}

namespace {

std::string SaveScreen()
{
	const std::string file = MakeTempDir() + "/screen.png";
	SaveScreenshotPNG(file.c_str());
	return file;
}

} // namespace

std::string ScreenAsRGB()
{
	return PictureAsRGB(SaveScreen());
}

std::string CompareScreenWithPicture(const std::string &stored)
{
	const std::string path = KESTROVAN_SOURCE_DIR "/" + stored;
	const std::string shot = SaveScreen();
	// After an update the comparison still runs, now against the file just written.
	if (getenv("KESTROVAN_UPDATE_PICTURES") &&
	    std::system(("cp '" + shot + "' '" + path + "'").c_str()) != 0) {
		return "could not write " + path;
	}
	const std::string got = PictureAsRGB(shot), want = PictureAsRGB(path);
	// Three bytes a pixel: a 320 x 240 screen must give 230400.
	if (got.size() != size_t(ScreenSurface->w) * ScreenSurface->h * 3) {
		return "the screenshot could not be read back";
	}
	if (got.size() != want.size()) {
		return path + " is missing or of another size";
	}
	int differ = 0, first = -1;
	for (size_t i = 0; i < got.size(); i += 3) {
		if (got.compare(i, 3, want, i, 3)) {
			first = first < 0 ? int(i / 3) : first;
			++differ;
		}
	}
	if (!differ) {
		return "";
	}
	const int w = ScreenSurface->w;
	// The pixel index runs row by row: at width 320, index 645 is (5, 2).
	return std::to_string(differ) + " pixels differ from " + path + ", the first at (" +
	       std::to_string(first % w) + ", " + std::to_string(first / w) + ")";
}
