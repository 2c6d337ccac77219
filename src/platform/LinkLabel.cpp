#include "LinkLabel.h"

#include "model/AppError.h"
#include "platform/ErrorHandler.h"
#include "platform/FocusMark.h"
#include "platform/LinkLabelAccessible.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace {

LinkLabel::Opener &opener()
{
    static LinkLabel::Opener instance;
    return instance;
}

} // namespace

LinkLabel::LinkLabel(QWidget *parent)
    : QLabel(parent)
    , m_highlightFont(font())
{
    LinkLabelAccessible::install();
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab only, so a click opens the address without taking the focus elsewhere.
    setFocusPolicy(Qt::TabFocus);
    // The page behind shows through around the text.
    setAutoFillBackground(false);
}

// The address is also the caption.
void LinkLabel::setURL(const QString &url)
{
    if (m_url == url)
        return;
    m_url = url;
    setText(url);
}

void LinkLabel::setFontColor(TColor color)
{
    if (m_fontColor == color)
        return;
    m_fontColor = color;
    update();
}

void LinkLabel::setHighlightFont(const QFont &font)
{
    if (m_highlightFont == font)
        return;
    m_highlightFont = font;
    update();
}

void LinkLabel::setHighlightFontColor(TColor color)
{
    if (m_highlightFontColor == color)
        return;
    m_highlightFontColor = color;
    update();
}

void LinkLabel::setHighlightURL(bool highlight)
{
    if (m_highlightURL == highlight)
        return;
    m_highlightURL = highlight;
    update();
}

QFont LinkLabel::shownFont() const
{
    return isHighlighted() ? m_highlightFont : font();
}

QColor LinkLabel::shownColor() const
{
    return Colors::toQColor(isHighlighted() ? m_highlightFontColor : m_fontColor);
}

void LinkLabel::openURL()
{
    const QUrl address(m_url);
    const bool opened = opener() ? opener()(address) : QDesktopServices::openUrl(address);
    if (!opened)
        throw AppError(QStringLiteral("Can't access URL \"%1\"").arg(m_url));
}

void LinkLabel::setOpener(Opener replacement)
{
    opener() = std::move(replacement);
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    if (!FocusMark::isActivationKey(*event)) {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!event->isAutoRepeat())
        ErrorHandler::guard([this] { openURL(); });
}

void LinkLabel::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QLabel::leaveEvent(event);
}

// A click is a left press released over the label; the application's error handler shows a failure.
void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        ErrorHandler::guard([this] { openURL(); });
}

void LinkLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(shownFont());
    p.setPen(shownColor());
    p.drawText(contentsRect(), int(alignment()), text());
    if (FocusMark::shown(*this))
        FocusMark::draw(p, rect(), shownColor());
}
