#pragma once

#include <QProxyStyle>

// The desktop style with a settable pause before tool tips show. Every window it polishes takes the
// program's own palette: message boxes, hints and context menus are windows of their own, which
// inherit nothing from the main window, and would otherwise take the desktop theme's colours. A
// window that follows the desktop's theme instead, with its boxes, hints and menus, says so. Every
// hint is plain text.
class HintStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit HintStyle(QStyle *base = nullptr);

    int hintPause() const { return m_hintPause; }
    void setHintPause(int milliseconds) { m_hintPause = milliseconds; }

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;

    using QProxyStyle::polish;
    void polish(QWidget *widget) override;

    // The window, and every window it opens, keeps the desktop's palette.
    static void followDesktopTheme(QWidget *window);

private:
    int m_hintPause = 500;
};
