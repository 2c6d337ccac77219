#pragma once

#include <QWidget>

class Adjustor;
class TextScroller;
class Shape;

// The Help page: the help text scrolling slowly upwards, and the adjustor for its speed.
class HelpPage : public QWidget
{
    Q_OBJECT

public:
    explicit HelpPage(QWidget *parent = nullptr);

    TextScroller *helper() const { return m_helper; }
    Adjustor *twist() const { return m_twist; }

    // Sets the speed adjustor's limits and steps; its adjust event reports 0, 10 and 10 on the way,
    // so whatever listens to it is connected first (the page's own scroller is, from the start).
    void configureSpeedAdjustor();
    // Each visit starts the text again from below the panel.
    void restartScrolling();
    // Milliseconds a pixel: higher is slower.
    void setScrollInterval(int interval);
    void applyStartupColours();

private:
    // The adjustor reported a position: the help text scrolls at the adjustor's speed.
    void followSpeedAdjustor();
    Shape *m_sh5;
    Shape *m_shape4;
    Shape *m_spdshape;
    TextScroller *m_helper;
    Adjustor *m_twist;
};
