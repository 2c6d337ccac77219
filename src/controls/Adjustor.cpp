#include "controls/Adjustor.h"

#include "controls/AdjustorAccessible.h"
#include "controls/ArrowBox.h"
#include "model/NumberText.h"
#include "platform/LineEditAccessible.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

Adjustor::Adjustor(QWidget *parent)
    : KeyPanel(parent)
{
    AdjustorAccessible::install();
    LineEditAccessible::install();
    setSingleBorder(true);
    setBorderWidth(1);
    createParts();
    setPosition(0);
    ArrangeArrows();
}

void Adjustor::createParts()
{
    auto step = [this](int tag) { Step(tag); };
    FFineBox = new ArrowBox(this, step, 0);
    FFineBox->setObjectName(QStringLiteral("FFineBox"));
    FFineBox->setToolTip(QStringLiteral("Fine Adjustment"));
    FCoarseBox = new ArrowBox(this, step, 2);
    FCoarseBox->setObjectName(QStringLiteral("FCoarseBox"));
    FCoarseBox->setToolTip(QStringLiteral("Coarse Adjustment"));
    FFineBox->setAccessibleName(QStringLiteral("Fine adjustment"));
    FCoarseBox->setAccessibleName(QStringLiteral("Coarse adjustment"));
    // The captions are the symbol font's arrows ("5", "6"); a screen reader says what they do.
    FFineBox->upButton()->setAccessibleName(QStringLiteral("Fine step up"));
    FFineBox->downButton()->setAccessibleName(QStringLiteral("Fine step down"));
    FCoarseBox->upButton()->setAccessibleName(QStringLiteral("Coarse step up"));
    FCoarseBox->downButton()->setAccessibleName(QStringLiteral("Coarse step down"));

    FEdit = new QLineEdit(this);
    FEdit->setObjectName(QStringLiteral("FEdit"));
    FEdit->setFrame(false);
    FEdit->setMaxLength(3);
    // The parts show the adjustor's own ground rather than fill their own: at a fractional scale
    // a part's screen pixels can reach into the adjustor's border and hide it.
    QPalette pal = FEdit->palette();
    pal.setBrush(QPalette::Base, Qt::transparent);
    FEdit->setPalette(pal);
    FFineBox->setAutoFillBackground(false);
    FCoarseBox->setAutoFillBackground(false);
    FEdit->installEventFilter(this);

    // Measured in the application's font, as the adjustor has not drawn yet.
    const int editWidth = QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("WWW"));
    const int frame = 2 * frameWidth();
    resize(2 * FFineBox->width() + editWidth + frame, FEdit->sizeHint().height() + frame);
    alignParts();
}

// Fine arrows along the left, coarse along the right, the value box in between.
void Adjustor::alignParts()
{
    const QRect area = alignRect();
    const int fine = FFineBox->width(), coarse = FCoarseBox->width();
    FFineBox->setGeometry(area.left(), area.top(), fine, area.height());
    FCoarseBox->setGeometry(area.right() + 1 - coarse, area.top(), coarse, area.height());
    FEdit->setGeometry(area.left() + fine, area.top(), qMax(area.width() - fine - coarse, 0), area.height());
}

void Adjustor::setMaximum(qint32 maximum)
{
    if (maximum >= FMinimum)
        FMaximum = maximum;
    setPosition(qint16(FMinimum));
}

void Adjustor::setMinimum(qint32 minimum)
{
    if (minimum < FMaximum)
        FMinimum = minimum;
    setPosition(qint16(FMinimum));
}

void Adjustor::setPosition(qint16 value)
{
    if (value < FMinimum || value > FMaximum)
        return;
    FPosition = value;
    const QString text = QString::number(value);
    // Leave a box that already reads the value alone, so typing in it is not disturbed.
    if (FEdit->text() != text)
        FEdit->setText(text);
    enableArrows();
    emit adjust(this, FPosition);
}

void Adjustor::enableArrows()
{
    const qint32 pos = FPosition;
    FFineBox->upButton()->setEnabled(pos + FSmallAdjustment <= FMaximum);
    FFineBox->downButton()->setEnabled(pos - FSmallAdjustment >= FMinimum);
    FCoarseBox->upButton()->setEnabled(pos + FBigAdjustment <= FMaximum);
    FCoarseBox->downButton()->setEnabled(pos - FBigAdjustment >= FMinimum);
}

void Adjustor::Step(int tag)
{
    // The steps wrap in 16 bits; a result outside the limits is refused like any other.
    switch (tag) {
    case 0: setPosition(qint16(FPosition + FSmallAdjustment)); break;
    case 1: setPosition(qint16(FPosition - FSmallAdjustment)); break;
    case 2: setPosition(qint16(FPosition + FBigAdjustment)); break;
    case 3: setPosition(qint16(FPosition - FBigAdjustment)); break;
    default: break;
    }
    FEdit->setFocus(Qt::OtherFocusReason);
}

void Adjustor::EditKeyUp()
{
    const QString text = FEdit->text();
    if (text.isEmpty())
        return;
    // The program's one integer reading; anything else counts as the minimum.
    qint32 value = NumberText::tryRead(text).value_or(FMinimum);
    if (value > FMaximum)
        value = FMaximum;
    setPosition(qint16(value));
}

void Adjustor::ArrangeArrows()
{
    FFineBox->ArrangeButtons();
    FCoarseBox->ArrangeButtons();
}

bool Adjustor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FEdit) {
        if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(event)->isAutoRepeat()) {
            EditKeyUp();
        } else if (event->type() == QEvent::FocusIn) {
            // The box never selects its text on entry, not even when tabbed into.
            static_cast<QObject *>(FEdit)->event(event);
            FEdit->deselect();
            return true;
        }
    }
    return KeyPanel::eventFilter(watched, event);
}

void Adjustor::resizeEvent(QResizeEvent *event)
{
    KeyPanel::resizeEvent(event);
    alignParts();
    ArrangeArrows();
}
