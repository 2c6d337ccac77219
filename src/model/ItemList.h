#pragma once

#include <QCollator>
#include <QStringList>

// Case-insensitive collation by the user's language, the order in which item lists are kept.
QCollator itemCollator();

// Ascending by the collator, empty lines first; lines that compare equal all stay, in their old order.
QStringList sortItemLines(const QStringList &lines, const QCollator &collator);
