#pragma once

#include <QString>

// A score as the program shows it: at least six digits, zero-padded, with "-" in front of the
// digits of a negative number; longer numbers are written in full (-60 gives "-000060").
QString scoreText(qint32 value);
