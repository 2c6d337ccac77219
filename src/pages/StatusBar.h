#pragma once

#include "platform/Colors.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QSizeGrip;

// The window's status bar: panels of fixed widths along the bottom (the last one always reaches the
// right end) with a size grip, able to hold other controls over its panels. Labels placed on it
// take the bar's colour with it.
class StatusBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(TColor Color READ color WRITE setColor)
    Q_PROPERTY(int BorderWidth READ borderWidth WRITE setBorderWidth)

public:
    explicit StatusBar(QWidget *parent = nullptr);

    TColor color() const { return m_color; }
    void setColor(TColor color);
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width);

    void setPanelWidths(const QList<int> &widths);
    int panelCount() const { return int(m_widths.size()); }
    QString panelText(int index) const { return m_texts.value(index); }
    void setPanelText(int index, const QString &text);
    // Panel rectangle in the bar's coordinates, inside the border.
    QRect panelRect(int index) const;
    // The control placed on the bar keeps its place unless it would reach past the bar's right end,
    // on a window narrower than its layout: then it moves left just as far as it must to show
    // whole, never to before its panel's text.
    void keepWhole(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeWhole();

    TColor m_color = Colors::clBtnFace;
    int m_borderWidth = 0;
    QList<int> m_widths;
    QStringList m_texts;
    QSizeGrip *m_grip;
    QPointer<QWidget> m_whole;
    int m_wholeLeft = 0;
};
