#include "ScoreText.h"

QString scoreText(qint32 value)
{
    // Widened first: the magnitude of the smallest 32-bit value has no 32-bit form.
    const qint64 wide = value;
    const QString digits = QString::number(wide < 0 ? -wide : wide).rightJustified(6, QLatin1Char('0'));
    return wide < 0 ? QLatin1Char('-') + digits : digits;
}
