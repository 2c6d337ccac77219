#include "MarkedItem.h"

#include <bit>

QString MarkedItem::nameOf(const QString &title)
{
    if (title.size() <= MaxNameLength)
        return title;
    qsizetype length = MaxNameLength;
    if (title.at(length - 1).isHighSurrogate())
        --length;
    return title.left(length);
}

int MarkedItem::dayCount(Days days)
{
    return std::popcount(unsigned(days));
}
