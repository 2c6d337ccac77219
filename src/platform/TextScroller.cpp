#include "TextScroller.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <climits>

namespace {

// The band of drawn text is at most this large, and at least the panel itself.
constexpr qint64 BandBudgetBytes = 4 * 1024 * 1024;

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

TextScroller::TextScroller(QWidget *parent)
    : QWidget(parent)
{
    // Every pixel is painted, from the band; it also lets Qt move the picture a step without a repaint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TextScroller::setCredits(const QStringList &credits)
{
    if (m_credits == credits)
        return;
    m_credits = credits;
    dropLayout();
    update();
}

void TextScroller::setCreditsFont(const QFont &font)
{
    if (m_creditsFont == font)
        return;
    m_creditsFont = font;
    dropLayout();
    update();
}

void TextScroller::setCreditsFontColor(TColor color)
{
    if (m_creditsFontColor == color)
        return;
    m_creditsFontColor = color;
    dropLayout();
    update();
}

void TextScroller::setBackgroundColor(TColor color)
{
    if (m_backgroundColor == color)
        return;
    m_backgroundColor = color;
    dropBand();
    update();
}

void TextScroller::setBorderColor(TColor color)
{
    if (m_borderColor == color)
        return;
    m_borderColor = color;
    update();
}

void TextScroller::setShowBorder(bool show)
{
    if (m_showBorder == show)
        return;
    m_showBorder = show;
    update();
}

// Every setting restarts the text one line below the bottom edge, even when the value is unchanged.
void TextScroller::setAnimate(bool animate)
{
    m_offset = height() + lineHeight(font());
    m_animate = animate;
    updateTimer();
    repaint();
}

// The text keeps its place; only the period changes.
void TextScroller::setInterval(uint msec)
{
    if (m_interval == msec)
        return;
    m_interval = msec;
    updateTimer();
}

// A period of 0 never fires, so no timer runs for it.
void TextScroller::updateTimer()
{
    if (m_animate && m_interval > 0)
        m_timer.start(int(qMin<uint>(m_interval, INT_MAX)), this);
    else
        m_timer.stop();
}

// The end test counts every line at the base font's height, whatever its own font.
void TextScroller::step()
{
    if (m_baseHeight < 0)
        m_baseHeight = lineHeight(m_creditsFont);
    const int h = m_baseHeight;
    const int n = int(m_credits.size());
    if (m_offset < -(n * h)) {
        m_offset = height();
        update();
    } else {
        --m_offset;
        // The picture on screen moves up a pixel as it is; only the row coming in at the bottom is
        // painted. Qt repaints the whole rectangle instead where it cannot move pixels.
        if (m_animate)
            scroll(0, -1, textRect());
    }
}

void TextScroller::resizeEvent(QResizeEvent *)
{
    // The lines are centred on the width, and the band is as wide as the panel.
    dropBand();
}

void TextScroller::changeEvent(QEvent *event)
{
    // System colours resolve against the palette.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        dropLayout();
        update();
    }
    QWidget::changeEvent(event);
}

void TextScroller::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timer.timerId())
        step();
    else
        QWidget::timerEvent(event);
}

QString TextScroller::plainText() const
{
    QStringList lines;
    lines.reserve(m_credits.size());
    for (const QString &line : m_credits)
        lines << parseLine(line, m_creditsFont, QColor()).text;
    return lines.join(QLatin1Char('\n'));
}

void TextScroller::setReadingPlace(int offset)
{
    offset = qBound(0, offset, int(plainText().size()));
    if (offset == m_readingPlace)
        return;
    m_readingPlace = offset;
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, offset);
        QAccessible::updateAccessibility(&moved);
    }
}

// Keys the panel does not use go on to the page, as on any control.
void TextScroller::keyPressEvent(QKeyEvent *event)
{
    const QString text = plainText();
    const int size = int(text.size());
    const int place = qBound(0, m_readingPlace, size);
    const int lineStart = place == 0 ? 0 : int(text.lastIndexOf(QLatin1Char('\n'), place - 1)) + 1;
    const int found = int(text.indexOf(QLatin1Char('\n'), place));
    const int lineEnd = found < 0 ? size : found;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    int target = place;
    switch (event->key()) {
    case Qt::Key_Left:
        target = place - 1;
        break;
    case Qt::Key_Right:
        target = place + 1;
        break;
    case Qt::Key_Home:
        target = ctrl ? 0 : lineStart;
        break;
    case Qt::Key_End:
        target = ctrl ? size : lineEnd;
        break;
    case Qt::Key_Up:
        if (lineStart > 0) {
            const int above = lineStart - 1 == 0 ? 0 : int(text.lastIndexOf(QLatin1Char('\n'), lineStart - 2)) + 1;
            target = qMin(above + (place - lineStart), lineStart - 1);
        }
        break;
    case Qt::Key_Down:
        if (lineEnd < size) {
            const int below = lineEnd + 1;
            const int next = int(text.indexOf(QLatin1Char('\n'), below));
            target = qMin(below + (place - lineStart), next < 0 ? size : next);
        }
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    setReadingPlace(target);
    event->accept();
}

QRect TextScroller::linePlace(int line, int from, int to) const
{
    if (line < 0 || line >= m_credits.size())
        return QRect();
    int top = textOffset();
    for (int i = 0; i < line; ++i)
        top += lineHeight(parseLine(m_credits.at(i), m_creditsFont, QColor()).font);
    const Line placed = parseLine(m_credits.at(line), m_creditsFont, QColor());
    const QFontMetrics fm(placed.font);
    // As drawLine places the line: centred on the panel.
    const int left = width() / 2 - fm.horizontalAdvance(placed.text) / 2;
    const int x = left + fm.horizontalAdvance(placed.text.left(from));
    return QRect(x, top, fm.horizontalAdvance(placed.text.mid(from, to - from)), fm.height());
}

TextScroller::Line TextScroller::parseLine(const QString &line, const QFont &base,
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

int TextScroller::lineHeight(const QFont &font)
{
    return QFontMetrics(font).height();
}

TextScroller::Line TextScroller::resolve(const QString &line) const
{
    return parseLine(line, m_creditsFont, Colors::toQColor(m_creditsFontColor));
}

int TextScroller::textOffset() const
{
    return m_animate ? m_offset : 4;
}

QRect TextScroller::textRect() const
{
    return m_showBorder ? rect().adjusted(1, 1, -1, -1) : rect();
}

void TextScroller::dropLayout()
{
    m_layout.clear();
    m_baseHeight = -1;
    dropBand();
}

void TextScroller::dropBand()
{
    m_band = QImage();
}

const std::vector<TextScroller::PlacedLine> &TextScroller::layout()
{
    if (m_layout.empty() && !m_credits.isEmpty()) {
        m_layout.reserve(size_t(m_credits.size()));
        int top = 0;
        for (const QString &source : std::as_const(m_credits)) {
            Line line = resolve(source);
            const int h = lineHeight(line.font);
            m_layout.push_back({std::move(line), top, h});
            top += h;
        }
    }
    return m_layout;
}

// The band holds the rows from firstRow down; it is drawn again only when the panel's rows leave it.
void TextScroller::ensureBand(int firstRow)
{
    const qreal ratio = devicePixelRatioF();
    const bool fits = !m_band.isNull() && m_band.devicePixelRatio() == ratio && firstRow >= m_bandTop
                      && (firstRow + height()) * ratio <= m_bandTop * ratio + m_band.height();
    if (fits)
        return;
    const qint64 rowBytes = qint64(width() * ratio) * 4;
    const int budgetRows = int(BandBudgetBytes / std::max<qint64>(rowBytes, 1) / ratio);
    const int rows = std::max(height(), std::min(2 * height(), budgetRows));
    const QSize pixels = QSize(width(), rows) * ratio;
    if (m_band.size() != pixels || m_band.devicePixelRatio() != ratio) {
        // The old band goes before the new one is made, so that the two never take memory together.
        m_band = QImage();
        m_band = QImage(pixels, QImage::Format_RGB32);
        m_band.setDevicePixelRatio(ratio);
    }
    m_bandTop = firstRow;
    drawBand();
}

// Every line that reaches into the band is drawn where it lies, the later over the earlier,
// exactly as the whole panel would be drawn with the band's top row at the panel's top.
void TextScroller::drawBand()
{
    m_band.fill(Colors::toQColor(m_backgroundColor));
    const int rows = int(m_band.height() / m_band.devicePixelRatio());
    QPainter p(&m_band);
    for (const PlacedLine &placed : layout()) {
        const int y = placed.top - m_bandTop;
        if (y >= rows)
            break;
        if (y + placed.height > 0)
            drawLine(p, placed.line, y);
    }
}

void TextScroller::paintEvent(QPaintEvent *event)
{
    if (width() <= 0 || height() <= 0)
        return;
    // Panel row r shows text row r - offset.
    const int offset = textOffset();
    ensureBand(-offset);
    const qreal ratio = m_band.devicePixelRatio();
    const QRect target = event->rect() & rect();
    const QRectF source(target.x() * ratio, (target.y() - offset - m_bandTop) * ratio, target.width() * ratio,
                        target.height() * ratio);
    QPainter p(this);
    p.drawImage(target, m_band, source);
    // Drawn at every paint, clipped to what is painted: at a fractional scale the screen pixels
    // painted for a step inside the border reach into the border's own.
    if (m_showBorder)
        drawBorder(p);
}

// Filled a pixel wide rather than stroked: at a fractional scale a filled pixel covers the screen
// pixels the panel's own area starts and ends with, where a one-pixel pen can fall just outside.
void TextScroller::drawBorder(QPainter &p) const
{
    const QColor color = Colors::toQColor(m_borderColor);
    const QRect r = rect();
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), color);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), color);
    p.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), color);
    p.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), color);
}

void TextScroller::drawLine(QPainter &p, const Line &line, int y) const
{
    p.setFont(line.font);
    p.setPen(line.color);
    const QFontMetrics fm = p.fontMetrics();
    const int x = width() / 2 - fm.horizontalAdvance(line.text) / 2;
    // Text goes on without a background; y is the top of the line, Qt draws at the baseline.
    p.drawText(x, y + fm.ascent(), line.text);
}
