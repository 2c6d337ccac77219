#pragma once

#include <QWidget>

class TAdjustor;
class TScrollingCredits;
class TShape;

// The Help page: the help text scrolling slowly upwards, and the adjustor for its speed.
class HelpPage : public QWidget
{
    Q_OBJECT

public:
    explicit HelpPage(QWidget *parent = nullptr);

    TScrollingCredits *helper() const { return m_helper; }
    TAdjustor *twist() const { return m_twist; }

    // Sets the speed adjustor's limits and steps; its adjust event reports 0, 10 and 10 on the way,
    // so whatever listens to it is connected first (the page's own scroller is, from the start).
    void configureSpeedAdjustor();
    // The adjustor reported a position: the help text scrolls at the adjustor's speed.
    void followSpeedAdjustor();
    // Each visit starts the text again from below the panel.
    void restartScrolling();
    // Milliseconds a pixel: higher is slower.
    void setScrollInterval(int interval);
    void applyStartupColours();

private:
    TShape *m_sh5;
    TShape *m_shape4;
    TShape *m_spdshape;
    TScrollingCredits *m_helper;
    TAdjustor *m_twist;
};
