#include "ScrollingCredits.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>

#include <climits>

namespace {

struct Markup
{
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hasColor = false;
    QColor color;
    int pointSize = 0;
};

// A code's parameters run to the next ";" (consumed) or to the end of the line.
QString takeParameters(const QString &line, qsizetype &pos)
{
    const qsizetype end = line.indexOf(QLatin1Char(';'), pos);
    const QString params = line.mid(pos, end < 0 ? -1 : end - pos);
    pos = end < 0 ? line.size() : end + 1;
    return params;
}

// Missing or non-numeric parts count as 0 and parts are kept within 0 to 255.
QColor parseColor(const QString &params)
{
    const QStringList parts = params.split(QLatin1Char(','));
    int rgb[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        rgb[i] = qBound(0, parts.at(i).trimmed().toInt(), 255);
    return QColor(rgb[0], rgb[1], rgb[2]);
}

// Reads the code selected by the character after "&" at pos; returns where reading goes on.
qsizetype applyCode(const QString &line, qsizetype pos, Markup &m)
{
    const QChar code = line.at(pos).toLower();
    ++pos;
    if (code == QLatin1Char('&')) {
        m.text += QLatin1Char('&');
    } else if (code == QLatin1Char('b')) {
        m.bold = true;
    } else if (code == QLatin1Char('i')) {
        m.italic = true;
    } else if (code == QLatin1Char('u')) {
        m.underline = true;
    } else if (code == QLatin1Char('c')) {
        m.hasColor = true;
        m.color = parseColor(takeParameters(line, pos));
    } else if (code == QLatin1Char('s')) {
        // A size that is not a positive number leaves the size as it is.
        bool ok = false;
        const int size = takeParameters(line, pos).trimmed().toInt(&ok);
        m.pointSize = ok && size > 0 ? size : m.pointSize;
    }
    return pos;
}

Markup parseMarkup(const QString &line)
{
    Markup m;
    qsizetype pos = 0;
    while (pos < line.size()) {
        const QChar c = line.at(pos++);
        if (c != QLatin1Char('&'))
            m.text += c;
        else if (pos < line.size())
            pos = applyCode(line, pos, m);
    }
    return m;
}

} // namespace

TScrollingCredits::TScrollingCredits(QWidget *parent)
    : QWidget(parent)
{
    // The whole panel is painted from the off-screen image each time.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TScrollingCredits::setCredits(const QStringList &credits)
{
    if (m_credits == credits)
        return;
    m_credits = credits;
    update();
}

void TScrollingCredits::setCreditsFont(const QFont &font)
{
    if (m_creditsFont == font)
        return;
    m_creditsFont = font;
    update();
}

void TScrollingCredits::setCreditsFontColor(TColor color)
{
    if (m_creditsFontColor == color)
        return;
    m_creditsFontColor = color;
    update();
}

void TScrollingCredits::setBackgroundColor(TColor color)
{
    if (m_backgroundColor == color)
        return;
    m_backgroundColor = color;
    update();
}

void TScrollingCredits::setBorderColor(TColor color)
{
    if (m_borderColor == color)
        return;
    m_borderColor = color;
    update();
}

void TScrollingCredits::setShowBorder(bool show)
{
    if (m_showBorder == show)
        return;
    m_showBorder = show;
    update();
}

// Every setting restarts the text one line below the bottom edge, even when the value is unchanged.
void TScrollingCredits::setAnimate(bool animate)
{
    m_offset = height() + lineHeight(font());
    m_animate = animate;
    updateTimer();
    repaint();
}

// The text keeps its place; only the period changes.
void TScrollingCredits::setInterval(uint msec)
{
    if (m_interval == msec)
        return;
    m_interval = msec;
    updateTimer();
}

// A period of 0 never fires, so no timer runs for it.
void TScrollingCredits::updateTimer()
{
    if (m_animate && m_interval > 0)
        m_timer.start(int(qMin<uint>(m_interval, INT_MAX)), this);
    else
        m_timer.stop();
}

// The end test counts every line at the base font's height, whatever its own font.
void TScrollingCredits::step()
{
    const int h = lineHeight(m_creditsFont);
    const int n = int(m_credits.size());
    if (m_offset < -(n * h)) {
        m_offset = height();
        emit restarted();
    } else {
        --m_offset;
    }
    repaint();
}

void TScrollingCredits::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timer.timerId())
        step();
    else
        QWidget::timerEvent(event);
}

TScrollingCredits::Line TScrollingCredits::parseLine(const QString &line, const QFont &base,
                                                     const QColor &baseColor)
{
    const Markup m = parseMarkup(line);
    QFont font = base;
    if (m.bold) {
        font.setBold(true);
        font.setItalic(false);
        font.setUnderline(false);
        font.setStrikeOut(false);
    }
    if (m.italic)
        font.setItalic(true);
    if (m.underline)
        font.setUnderline(true);
    if (m.pointSize > 0)
        font.setPointSize(m.pointSize);
    return {m.text, font, m.hasColor ? m.color : baseColor};
}

int TScrollingCredits::lineHeight(const QFont &font)
{
    return QFontMetrics(font).height();
}

TScrollingCredits::Line TScrollingCredits::resolve(const QString &line) const
{
    return parseLine(line, m_creditsFont, Colors::toQColor(m_creditsFontColor));
}

void TScrollingCredits::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    if (m_canvas.size() != pixels)
        m_canvas = QImage(pixels, QImage::Format_RGB32);
    m_canvas.setDevicePixelRatio(ratio);
    m_canvas.fill(Colors::toQColor(m_backgroundColor));
    {
        QPainter p(&m_canvas);
        if (m_animate)
            drawAnimated(p);
        else
            drawStill(p);
        if (m_showBorder) {
            p.setPen(QPen(Colors::toQColor(m_borderColor), 0));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(0, 0, width() - 1, height() - 1));
        }
    }
    QPainter(this).drawImage(0, 0, m_canvas);
}

void TScrollingCredits::drawAnimated(QPainter &p) const
{
    int y = m_offset;
    for (const QString &source : m_credits) {
        const Line line = resolve(source);
        const int h = lineHeight(line.font);
        if (y + h > 0)
            drawLine(p, line, y);
        y += h;
        if (y > height())
            break;
    }
}

void TScrollingCredits::drawStill(QPainter &p) const
{
    int y = 0;
    for (const QString &source : m_credits) {
        const Line line = resolve(source);
        drawLine(p, line, y + 4);
        y += lineHeight(line.font);
    }
}

void TScrollingCredits::drawLine(QPainter &p, const Line &line, int y) const
{
    p.setFont(line.font);
    p.setPen(line.color);
    const QFontMetrics fm = p.fontMetrics();
    const int x = width() / 2 - fm.horizontalAdvance(line.text) / 2;
    // Text goes on without a background; y is the top of the line, Qt draws at the baseline.
    p.drawText(x, y + fm.ascent(), line.text);
}
