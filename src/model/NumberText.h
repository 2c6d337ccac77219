#pragma once

#include <QString>
#include <optional>

// Whole numbers as the data files store them: plain decimal out, a strict rule in.
namespace NumberText {

// The number as plain decimal: "-" before a negative number, no "+", no padding.
QString write(qint32 value);

// The number the text stands for, or nothing when the text breaks the rule: leading spaces, then
// either a signed decimal within 32 bits or an unsigned hexadecimal pattern ("$", "x", "X", "0x"
// or "0X" and at most eight digits), and nothing after the last digit.
std::optional<qint32> tryRead(const QString &text);

} // namespace NumberText

// Throws AppError("'<text>' is not a valid integer value") with the text as given, a byte-order
// mark in it named, since it would not show.
qint32 textToNumber(const QString &text);
