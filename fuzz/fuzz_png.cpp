// Damaged PNG files, plain or gzip-wrapped as the file layer reads them,
// through both loaders: the display-format one of the images and the plain
// one of the fonts.
#include "fuzz_support.h"

#include "video/graphic.h"
#include "video/png.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	FuzzOpenScreen();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const std::string path = WriteFuzzFile("image.png", data, size);
	for (const bool displayFormat : {true, false}) {
		CGraphic *g = CGraphic::NewUncached(path);
		const int result = displayFormat ? LoadGraphicPNG(g) : LoadGraphicPNGPlain(g);
		if (result == 0) {
			// A loaded image is whole: its size is its surface's, within the
			// largest side.
			if (!g->Surface || g->ImageWidth != g->Surface->w || g->ImageHeight != g->Surface->h ||
			    g->ImageWidth < 1 || g->ImageWidth > MaxImageSide || g->ImageHeight < 1 ||
			    g->ImageHeight > MaxImageSide) {
				__builtin_trap();
			}
		} else if (result != -1 || g->Surface) {
			__builtin_trap();
		}
		CGraphic::Free(g);
	}
	return 0;
}
