#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Lines of the data files: how a file's text is split into lines and how lines become a file.
namespace TextLines {

// The text up to, not including, its first NUL: a NUL ends the text of a file.
QStringView beforeNul(const QString &text);
QStringView beforeNul(QStringView text);

// The line that starts at `from` in a text already cut at its NUL, split as splitLines splits;
// `from` moves to the start of the next line. False when no line starts there. Lets a reader walk
// a file's lines without a list of copies.
bool nextLine(QStringView text, qsizetype &from, QStringView &line);
// The same for a file's bytes, before they are decoded: every line end, and the NUL, is ASCII.
QByteArrayView beforeNul(QByteArrayView bytes);
bool nextLine(QByteArrayView text, qsizetype &from, QByteArrayView &line);

} // namespace TextLines

// CR LF, a lone CR and a lone LF each end a line (LF CR is two ends); a line end at the very end
// starts no further line; a NUL ends the text. Nothing else is special, a byte-order mark included.
QStringList splitLines(const QString &text);

// A list file: every line followed by CR LF, the last one too.
QString listFileText(const QStringList &lines);

// The text an editor holds after reading a file: cut at a NUL, every lone CR and lone LF made CR LF.
QString editorText(const QString &fileText);

// The text with everything before its first line break (or all of it, when it has none) replaced.
QString replaceFirstLine(const QString &text, const QString &line);
