#pragma once

#include <QFont>

// The program's fonts, declared in one place. Where a named font is not installed, the nearest
// equivalent from the packages the install script brings stands in for it.
namespace Fonts {

// Registers the fonts that ship outside fontconfig's paths (Wine's Tahoma and Marlett). Safe to
// call more than once.
void registerFonts();

QFont arialBlack(int pixelHeight, bool underline = false);
// Only Tahoma's bold face is loaded, as every caption that uses it is bold.
QFont tahoma(int pixelHeight, bool bold, bool italic = false);
QFont courierNew(int pixelHeight, bool bold = false, bool underline = false);
QFont arial(int pointSize, bool bold);
// The symbol font whose "5" and "6" are up and down triangles; hasMarlett() tells if it is present.
QFont marlett(int pointSize);
bool hasMarlett();

} // namespace Fonts
