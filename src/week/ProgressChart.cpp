#include "ProgressChart.h"

#include "model/ScoreText.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace {

// The narrowest bar that still reads as one, and the widest that still reads as a chart.
constexpr int MinBarWidth = 3;
constexpr int MaxBarWidth = 40;

QString axisText(qint64 value)
{
    return scoreText(qint32(value));
}

} // namespace

ProgressChart::ProgressChart(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setAccessibleName(tr("Score chart"));
}

void ProgressChart::setBars(const QList<Bar> &bars)
{
    m_bars = bars;
    m_current = m_bars.isEmpty() ? -1 : std::clamp(m_current, 0, int(m_bars.size()) - 1);
    if (m_current < 0 && !m_bars.isEmpty())
        m_current = int(m_bars.size()) - 1;
    setAccessibleDescription(m_bars.isEmpty()
                                 ? tr("No weeks to show")
                                 : tr("%n weeks; Left and Right go from week to week", nullptr, int(m_bars.size())));
    updateGeometry();
    update();
    setCurrentBar(m_current);
}

void ProgressChart::setCurrentBar(int bar)
{
    if (m_bars.isEmpty())
        bar = -1;
    else
        bar = std::clamp(bar, 0, int(m_bars.size()) - 1);
    const bool changed = bar != m_current;
    m_current = bar;
    // The chart's name is the bar the keyboard is on, so a screen reader says each bar it reaches.
    setAccessibleName(bar < 0 ? tr("Score chart") : m_bars.at(bar).spoken);
    update();
    if (changed)
        emit currentBarChanged(bar);
}

int ProgressChart::Scale::y(qint64 value) const
{
    const qint64 span = std::max<qint64>(1, high - low);
    return plot.bottom() - int((value - low) * (plot.height() - 1) / span);
}

ProgressChart::Scale ProgressChart::scale() const
{
    Scale s;
    const QFontMetrics metrics = fontMetrics();
    const int side = sideMargin();
    const int bottom = metrics.height() + 8;
    s.plot = rect().adjusted(side, metrics.height() / 2 + 4, -side, -bottom);
    for (const Bar &bar : m_bars) {
        s.low = std::min<qint64>(s.low, bar.score);
        s.high = std::max<qint64>(s.high, bar.score);
    }
    return s;
}

QRect ProgressChart::barRect(int bar) const
{
    if (bar < 0 || bar >= m_bars.size())
        return QRect();
    const Scale s = scale();
    // Each week has an equal slot across the plot; its bar stands in the middle of it, with a gap
    // between bars once they are wide enough to spare one.
    const int slot = std::max(MinBarWidth, s.plot.width() / std::max(1, int(m_bars.size())));
    const int width = std::min(MaxBarWidth, slot > 4 ? slot - std::max(1, slot / 5) : slot);
    const int left = s.plot.left() + bar * slot + (slot - width) / 2;
    const int zero = s.y(0);
    const int top = s.y(std::max(0, m_bars.at(bar).score));
    const int bottom = s.y(std::min(0, m_bars.at(bar).score));
    QRect r(QPoint(left, top), QPoint(left + width - 1, bottom));
    if (r.height() < 2)
        r.setTop(zero - 1);
    return r;
}

int ProgressChart::barAt(const QPoint &point) const
{
    for (int bar = 0; bar < m_bars.size(); ++bar) {
        const QRect r = barRect(bar);
        if (point.x() >= r.left() && point.x() <= r.right())
            return bar;
    }
    return -1;
}

// Room for the axes' labels on either side.
int ProgressChart::sideMargin() const
{
    return fontMetrics().horizontalAdvance(QStringLiteral("-0000000")) + 8;
}

QSize ProgressChart::sizeHint() const
{
    return QSize(std::max(480, 2 * sideMargin() + int(m_bars.size()) * 16), fontMetrics().height() * 16);
}

// Every bar at least its narrowest: a longer range scrolls.
QSize ProgressChart::minimumSizeHint() const
{
    return QSize(2 * sideMargin() + std::max(1, int(m_bars.size())) * MinBarWidth, fontMetrics().height() * 8);
}

void ProgressChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const Scale s = scale();
    drawAxis(p, s);
    if (m_bars.isEmpty()) {
        p.setPen(palette().color(QPalette::Text));
        p.drawText(s.plot, Qt::AlignCenter, tr("No weeks yet: Calculate keeps each week here."));
        return;
    }
    drawBars(p, s);
    drawRunningTotal(p, s);
    drawLabels(p, s);
}

void ProgressChart::drawAxis(QPainter &p, const Scale &s) const
{
    const QColor text = palette().color(QPalette::Text);
    p.setPen(text);
    const int zero = s.y(0);
    p.drawLine(s.plot.left(), zero, s.plot.right(), zero);
    p.drawLine(s.plot.left(), s.plot.top(), s.plot.left(), s.plot.bottom());
    const QRect labels(0, 0, s.plot.left() - 4, fontMetrics().height());
    for (qint64 value : {s.high, qint64(0), s.low}) {
        if (value == 0 && (s.high == 0 || s.low == 0) && value != s.low && value != s.high)
            continue;
        p.drawText(labels.translated(0, s.y(value) - labels.height() / 2), Qt::AlignRight | Qt::AlignVCenter,
                   axisText(value));
    }
}

void ProgressChart::drawBars(QPainter &p, const Scale &) const
{
    const QColor text = palette().color(QPalette::Text);
    const QColor fill = palette().color(QPalette::Highlight);
    for (int bar = 0; bar < m_bars.size(); ++bar) {
        const Bar &b = m_bars.at(bar);
        const QRect r = barRect(bar);
        if (!b.dated) {
            // A week from before the archive: its outline only.
            p.setPen(text);
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        } else if (b.score < 0) {
            // Below zero: hatched, so it reads without colour.
            p.fillRect(r, palette().color(QPalette::Base));
            p.fillRect(r, QBrush(text, Qt::BDiagPattern));
            p.setPen(text);
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        } else {
            p.fillRect(r, fill);
            p.setPen(text);
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
        if (bar == m_current && hasFocus()) {
            QPen focus(text, 2, Qt::DotLine);
            p.setPen(focus);
            p.drawRect(r.adjusted(-2, -2, 1, 1));
        }
    }
}

void ProgressChart::drawRunningTotal(QPainter &p, const Scale &s) const
{
    qint64 low = m_bars.first().runningTotal;
    qint64 high = low;
    for (const Bar &bar : m_bars) {
        low = std::min<qint64>(low, bar.runningTotal);
        high = std::max<qint64>(high, bar.runningTotal);
    }
    if (high == low)
        high = low + 1;
    // The running total has a scale of its own, on the right, so that it never flattens the bars.
    Scale total = s;
    total.low = low;
    total.high = high;
    const QColor text = palette().color(QPalette::Text);
    p.setPen(QPen(text, 1, Qt::DashLine));
    QPoint previous;
    for (int bar = 0; bar < m_bars.size(); ++bar) {
        const QRect r = barRect(bar);
        const QPoint at(r.center().x(), total.y(m_bars.at(bar).runningTotal));
        if (bar > 0)
            p.drawLine(previous, at);
        previous = at;
    }
    p.setPen(text);
    p.setBrush(palette().color(QPalette::Base));
    for (int bar = 0; bar < m_bars.size(); ++bar) {
        const QRect r = barRect(bar);
        const QPoint at(r.center().x(), total.y(m_bars.at(bar).runningTotal));
        p.drawRect(QRect(at - QPoint(2, 2), QSize(5, 5)).adjusted(0, 0, -1, -1));
    }
    const QRect labels(s.plot.right() + 4, 0, width() - s.plot.right() - 4, fontMetrics().height());
    for (qint64 value : {high, low})
        p.drawText(labels.translated(0, total.y(value) - labels.height() / 2), Qt::AlignLeft | Qt::AlignVCenter,
                   axisText(value));
}

void ProgressChart::drawLabels(QPainter &p, const Scale &s) const
{
    p.setPen(palette().color(QPalette::Text));
    const QFontMetrics metrics = fontMetrics();
    int freeFrom = s.plot.left();
    for (int bar = 0; bar < m_bars.size(); ++bar) {
        const QRect r = barRect(bar);
        const QString label = m_bars.at(bar).label;
        const int width = metrics.horizontalAdvance(label);
        const int left = r.center().x() - width / 2;
        // Labels that would overlap the one before are left out; the table holds every week.
        if (left < freeFrom)
            continue;
        p.drawText(QPoint(left, s.plot.bottom() + 4 + metrics.ascent()), label);
        freeFrom = left + width + metrics.averageCharWidth();
    }
}

void ProgressChart::keyPressEvent(QKeyEvent *event)
{
    const int page = std::max(1, int(m_bars.size()) / 10);
    switch (event->key()) {
    case Qt::Key_Left:
        setCurrentBar(m_current - 1);
        break;
    case Qt::Key_Right:
        setCurrentBar(m_current + 1);
        break;
    case Qt::Key_PageUp:
        setCurrentBar(m_current - page);
        break;
    case Qt::Key_PageDown:
        setCurrentBar(m_current + page);
        break;
    case Qt::Key_Home:
        setCurrentBar(0);
        break;
    case Qt::Key_End:
        setCurrentBar(int(m_bars.size()) - 1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ProgressChart::mousePressEvent(QMouseEvent *event)
{
    const int bar = barAt(event->position().toPoint());
    if (bar >= 0)
        setCurrentBar(bar);
    QWidget::mousePressEvent(event);
}

bool ProgressChart::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int bar = barAt(help->pos());
        if (bar >= 0)
            QToolTip::showText(help->globalPos(), m_bars.at(bar).spoken, this, barRect(bar));
        else
            QToolTip::hideText();
        return true;
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    return QWidget::event(event);
}

void ProgressChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    update();
}
