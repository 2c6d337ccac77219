#pragma once

#include <QProxyStyle>

// The desktop style with a settable pause before tool tips show.
class HintStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit HintStyle(QStyle *base = nullptr);

    int hintPause() const { return m_hintPause; }
    void setHintPause(int milliseconds) { m_hintPause = milliseconds; }

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;

private:
    int m_hintPause = 500;
};
