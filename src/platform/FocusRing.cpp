#include "FocusRing.h"

#include "FocusMark.h"

#include <QEvent>
#include <QPainter>

namespace {

// The mark's distance from the control: a pixel of the page between them.
constexpr int Gap = 2;

} // namespace

FocusRing::FocusRing(QWidget *control)
    : QWidget(control->parentWidget())
    , m_control(control)
{
    setObjectName(control->objectName() + QStringLiteral("Ring"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    control->installEventFilter(this);
    follow();
    setVisible(!control->isHidden());
}

void FocusRing::follow()
{
    setGeometry(m_control->geometry().adjusted(-Gap, -Gap, Gap, Gap));
    stackUnder(m_control);
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_control) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            follow();
            break;
        case QEvent::Show:
            show();
            break;
        case QEvent::Hide:
            hide();
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            update();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent *)
{
    const QWidget *focusHolder = holder();
    if (!focusHolder || !FocusMark::shown(*focusHolder))
        return;
    QPainter p(this);
    FocusMark::draw(p, rect(), palette().color(QPalette::WindowText));
}
