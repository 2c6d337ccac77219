#include "controls/ArrowBox.h"

#include "platform/ButtonAccessible.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QToolButton>

ArrowBox::ArrowBox(QWidget *owner, TStepCallback onStep, int firstTag)
    : KeyPanel(owner)
    , FOnStep(std::move(onStep))
{
    ButtonAccessible::install();
    setFont(Fonts::marlett(6));
    // Measured before the box ever draws, so in the application's font, not the box's own.
    const QFontMetrics fm(QApplication::font());
    resize(fm.horizontalAdvance(QStringLiteral("W")) + 2, 2 * fm.height() + 2);
    FUpHeight = (owner ? owner->contentsRect().height() : height()) / 2;
    FUpButton = makeButton(QStringLiteral("5"), firstTag, "FUpButton", Qt::UpArrow);
    FDownButton = makeButton(QStringLiteral("6"), firstTag + 1, "FDownButton", Qt::DownArrow);
    alignButtons();
}

QToolButton *ArrowBox::makeButton(const QString &caption, int tag, const char *name, Qt::ArrowType arrow)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setProperty("tag", tag);
    button->setText(caption);
    button->setFont(Fonts::marlett(6));
    // Without the symbol font, "5" and "6" would be digits: draw the triangles instead.
    if (!Fonts::hasMarlett())
        button->setArrowType(arrow);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->installEventFilter(this);
    // A click without a mouse (a screen reader's press action) steps as the mouse's release does.
    connect(button, &QToolButton::clicked, this, [this, tag] {
        if (!FReleasing && FOnStep)
            FOnStep(tag);
    });
    return button;
}

bool ArrowBox::eventFilter(QObject *watched, QEvent *event)
{
    // Filters see events before a disabled button drops them, so the button's state is checked here.
    if (event->type() == QEvent::MouseButtonRelease && (watched == FUpButton || watched == FDownButton)) {
        auto *button = static_cast<QToolButton *>(watched);
        if (button->isEnabled() && FOnStep)
            FOnStep(button->property("tag").toInt());
        // The click this release may give is the step just taken: the button handles the release
        // here, while its click is known to be the mouse's.
        const QScopedValueRollback releasing(FReleasing, true);
        static_cast<QObject *>(button)->event(event);
        return true;
    }
    return KeyPanel::eventFilter(watched, event);
}

void ArrowBox::resizeEvent(QResizeEvent *event)
{
    KeyPanel::resizeEvent(event);
    if (FAligned)
        alignButtons();
}

void ArrowBox::alignButtons()
{
    const QRect area = alignRect();
    const int up = qMin(FUpHeight, area.height());
    FUpButton->setGeometry(area.left(), area.top(), area.width(), up);
    FDownButton->setGeometry(area.left(), area.top() + up, area.width(), area.height() - up);
}

void ArrowBox::ArrangeButtons()
{
    FAligned = false;
    const int c = alignRect().height();
    const int half = c / 2;
    // An odd height gives the extra pixel to the lower button.
    FUpButton->setGeometry(FUpButton->x(), 0, FUpButton->width(), half);
    FDownButton->setGeometry(FDownButton->x(), half, FDownButton->width(), c - half);
}
