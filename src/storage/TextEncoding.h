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

// Every byte keeps its own character, so a byte-order mark stays part of the text.
Decoded decode(const QByteArray &bytes);

struct Encoded
{
    QByteArray bytes;
    Encoding encoding;
};

// The text in the wanted encoding, unless Windows-1252 cannot hold it: then in UTF-8, so that no
// character the user typed is lost.
Encoded encode(const QString &text, Encoding wanted);

} // namespace TextEncoding
