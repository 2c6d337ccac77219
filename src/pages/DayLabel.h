#pragma once

#include <QLabel>

class QKeyEvent;
class QPaintEvent;

// The day name on the status bar. A double-click on it is the window's to handle; besides that it
// takes the focus by Tab (never by a click) and answers Enter and Space, so the week can be ended
// before Sunday without a mouse.
class DayLabel : public QLabel
{
    Q_OBJECT

public:
    explicit DayLabel(QWidget *parent = nullptr);

    // What Enter or Space does, for an assistive tool to do the same.
    void activate();

signals:
    void activated();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
