// Stored pictures of our own: the screen compared with a PNG kept under
// tests/, read back by ImageMagick. With KESTROVAN_UPDATE_PICTURES=1 in the
// environment the stored picture is written anew from the screen.
#pragma once

#include <string>

// The screen as 8-bit RGB bytes, through a PNG screenshot read back by
// ImageMagick; empty when that failed.
std::string ScreenAsRGB();
// A PNG file as 8-bit RGB bytes, read by ImageMagick.
std::string PictureAsRGB(const std::string &file);
// Compares the screen with the picture stored at the path below the
// source tree (writing it first when asked to); empty when they are equal,
// else what differs.
std::string CompareScreenWithPicture(const std::string &stored);
