#pragma once

#include <QStringList>

// The lines of the scrolling help: the program's name in its own style, a title block with the
// version and the maker's details, then the body in the base font, each line short enough to fit
// the panel without wrapping.
QStringList helpCredits();
