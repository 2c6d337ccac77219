#include "PJHotLabel.h"

#include "model/AppError.h"
#include "platform/ErrorHandler.h"
#include "platform/FocusMark.h"
#include "platform/PJHotLabelAccessible.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace {

TPJHotLabel::Opener &opener()
{
    static TPJHotLabel::Opener instance;
    return instance;
}

} // namespace

TPJHotLabel::TPJHotLabel(QWidget *parent)
    : QLabel(parent)
    , m_highlightFont(font())
{
    TPJHotLabelAccessible::install();
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab only, so a click opens the address without taking the focus elsewhere.
    setFocusPolicy(Qt::TabFocus);
    // The page behind shows through around the text.
    setAutoFillBackground(false);
}

// The address is also the caption.
void TPJHotLabel::setURL(const QString &url)
{
    if (m_url == url)
        return;
    m_url = url;
    setText(url);
}

void TPJHotLabel::setFontColor(TColor color)
{
    if (m_fontColor == color)
        return;
    m_fontColor = color;
    update();
}

void TPJHotLabel::setHighlightFont(const QFont &font)
{
    if (m_highlightFont == font)
        return;
    m_highlightFont = font;
    update();
}

void TPJHotLabel::setHighlightFontColor(TColor color)
{
    if (m_highlightFontColor == color)
        return;
    m_highlightFontColor = color;
    update();
}

void TPJHotLabel::setHighlightURL(bool highlight)
{
    if (m_highlightURL == highlight)
        return;
    m_highlightURL = highlight;
    update();
}

QFont TPJHotLabel::shownFont() const
{
    return isHighlighted() ? m_highlightFont : font();
}

QColor TPJHotLabel::shownColor() const
{
    return Colors::toQColor(isHighlighted() ? m_highlightFontColor : m_fontColor);
}

void TPJHotLabel::openURL()
{
    const QUrl address(m_url);
    const bool opened = opener() ? opener()(address) : QDesktopServices::openUrl(address);
    if (!opened)
        throw AppError(QStringLiteral("Can't access URL \"%1\"").arg(m_url));
}

void TPJHotLabel::setOpener(Opener replacement)
{
    opener() = std::move(replacement);
}

void TPJHotLabel::keyPressEvent(QKeyEvent *event)
{
    if (!FocusMark::isActivationKey(*event)) {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!event->isAutoRepeat())
        ErrorHandler::guard([this] { openURL(); });
}

void TPJHotLabel::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QLabel::enterEvent(event);
}

void TPJHotLabel::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QLabel::leaveEvent(event);
}

// A click is a left press released over the label; the application's error handler shows a failure.
void TPJHotLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        ErrorHandler::guard([this] { openURL(); });
}

void TPJHotLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(shownFont());
    p.setPen(shownColor());
    p.drawText(contentsRect(), int(alignment()), text());
    if (FocusMark::shown(*this))
        FocusMark::draw(p, rect(), shownColor());
}
