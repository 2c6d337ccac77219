#pragma once

#include "platform/Colors.h"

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

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TColor m_color = Colors::clBtnFace;
    int m_borderWidth = 0;
    QList<int> m_widths;
    QStringList m_texts;
    QSizeGrip *m_grip;
};
