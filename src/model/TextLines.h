#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Lines of the data files: how a file's text is split into lines and how lines become a file.

// CR LF, a lone CR and a lone LF each end a line (LF CR is two ends); a line end at the very end
// starts no further line; a NUL ends the text. Nothing else is special, a byte-order mark included.
// The lines are views into the text, valid while it lives.
QList<QStringView> lineViews(QStringView text);
QStringList splitLines(const QString &text);

// A list file: every line followed by CR LF, the last one too.
QString listFileText(const QStringList &lines);

// The text an editor holds after reading a file: cut at a NUL, every lone CR and lone LF made CR LF.
QString editorText(const QString &fileText);

// The text with everything before its first line break (or all of it, when it has none) replaced.
QString replaceFirstLine(const QString &text, const QString &line);
