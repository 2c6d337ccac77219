#pragma once

#include <QByteArray>
#include <QString>

// The data files are bytes. A file that is valid UTF-8 is read as UTF-8; anything else is read as
// Windows-1252, the code page such files come from, in a form where every byte round-trips.
enum class Encoding { Utf8, Windows1252 };

namespace TextEncoding {

struct Decoded
{
    QString text;
    Encoding encoding;
};

// What a file's bytes are: valid UTF-8 that is all ASCII (the same bytes in either encoding),
// other valid UTF-8, or anything else, read as Windows-1252.
enum class Kind { Ascii, Utf8, Windows1252 };

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no cut-off sequences.
bool isValidUtf8(const QByteArray &bytes);
Kind kindOf(const QByteArray &bytes);
// The encoding a file of that kind is read, and written back, in.
Encoding encodingOf(Kind kind);

// Every byte keeps its own character, so a byte-order mark stays part of the text.
Decoded decode(const QByteArray &bytes);
// The same, for bytes whose kind is already known.
QString decode(const QByteArray &bytes, Kind kind);
QString decodeWindows1252(const QByteArray &bytes);

// Writes a byte a character to out, which has room for them all, and tells whether every
// character was ASCII: only then are those bytes the text's, in either encoding.
bool writeAscii(QStringView text, char *out);

// Whether every character has a Windows-1252 byte.
bool fitsWindows1252(const QString &text);
// The encoding to write a text in: the wanted one, unless Windows-1252 cannot hold the text,
// in which case UTF-8, so that no character the user typed is lost.
Encoding encodingFor(const QString &text, Encoding wanted);
// Text that Windows-1252 cannot hold must not reach the Windows-1252 branch; see encodingFor.
QByteArray encode(const QString &text, Encoding encoding);

} // namespace TextEncoding
