#pragma once

#include <QWidget>

// Where the program tells a screen reader something that changed away from the keyboard focus (a
// new week score, the page now in front): each message appears to the reader as a notification,
// which it speaks. Each window tells what was done in it (a Calculate is told by the window whose
// Calculate was pressed). The announcer itself draws nothing and takes no room, no clicks and no
// focus.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *parent);

    void announce(const QString &message);
    // Announces through the announcer of the widget's window; nothing where the window has none.
    static void announceFrom(const QWidget *widget, const QString &message);
};
