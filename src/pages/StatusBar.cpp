#include "StatusBar.h"

#include "StatusBarAccessible.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <QSizeGrip>

namespace {
constexpr int PanelGap = 2;
constexpr int TextMargin = 2;
} // namespace

StatusBar::StatusBar(QWidget *parent)
    : QWidget(parent)
    , m_grip(new QSizeGrip(this))
{
    StatusBarAccessible::install();
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StatusBar::setColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void StatusBar::setBorderWidth(int width)
{
    if (width == m_borderWidth)
        return;
    m_borderWidth = width;
    update();
}

void StatusBar::setPanelWidths(const QList<int> &widths)
{
    m_widths = widths;
    while (m_texts.size() < m_widths.size())
        m_texts.append(QString());
    update();
}

void StatusBar::setPanelText(int index, const QString &text)
{
    if (index < 0 || index >= m_texts.size() || m_texts.at(index) == text)
        return;
    m_texts[index] = text;
    update(panelRect(index));
    StatusBarAccessible::notifyPanelChanged(this, index);
}

QRect StatusBar::panelRect(int index) const
{
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += m_widths.at(i);
    const bool last = index == m_widths.size() - 1;
    const int right = last ? width() : left + m_widths.value(index) - PanelGap;
    return QRect(QPoint(left, m_borderWidth), QPoint(right - 1, height() - 1));
}

void StatusBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor face = Colors::toQColor(m_color);
    p.fillRect(rect(), face);
    const QColor shadow = Colors::toQColor(Colors::darken(m_color));
    const QColor light = Colors::toQColor(Colors::lighten(m_color));
    p.setFont(font());
    p.setPen(Colors::toQColor(Colors::clWindowText));
    for (int i = 0; i < m_widths.size(); ++i) {
        const QRect r = panelRect(i);
        // A lowered one-pixel bevel around each panel.
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), shadow);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), shadow);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), light);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), light);
        const QRect textRect = r.adjusted(TextMargin + 1, 1, -TextMargin - 1, -1);
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_texts.at(i));
    }
}

void StatusBar::keepWhole(QWidget *control)
{
    m_whole = control;
    m_wholeLeft = control->x();
    control->installEventFilter(this);
    placeWhole();
}

void StatusBar::placeWhole()
{
    if (!m_whole)
        return;
    int panel = 0;
    while (panel + 1 < panelCount() && panelRect(panel + 1).left() <= m_wholeLeft)
        ++panel;
    // The same margin before the bar's end as inside a panel's start.
    const int margin = TextMargin + 1;
    const int earliest = panelRect(panel).left() + margin;
    const int left = std::max(earliest, std::min(m_wholeLeft, width() - margin - m_whole->width()));
    if (left != m_whole->x())
        m_whole->move(left, m_whole->y());
}

bool StatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_whole && event->type() == QEvent::Resize)
        placeWhole();
    return QWidget::eventFilter(watched, event);
}

void StatusBar::resizeEvent(QResizeEvent *)
{
    placeWhole();
    const QSize grip = m_grip->sizeHint();
    m_grip->setGeometry(width() - grip.width(), height() - grip.height(), grip.width(), grip.height());
    m_grip->raise();
}
