#include "HelpPage.h"

#include "controls/Adjustor.h"
#include "platform/ErrorHandler.h"
#include "platform/FocusRing.h"
#include "platform/Fonts.h"
#include "platform/TextScroller.h"
#include "platform/TextScrollerAccessible.h"
#include "platform/Shape.h"
#include "pages/HelpText.h"
#include "pages/PageParts.h"

#include <QLineEdit>

using ErrorHandler::guarded;
using namespace PageParts;

namespace {

// The help text's speed in milliseconds a pixel, higher being slower; it starts at the fastest.
constexpr int FastestInterval = 10;
constexpr int SlowestInterval = 100;
// The adjustor's coarse and fine steps.
constexpr int CoarseStep = 10;
constexpr int FineStep = 5;

} // namespace

HelpPage::HelpPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet5"));
    m_sh5 = pageShape(this, "sh5", Colors::clFuchsia);
    m_shape4 = shape(this, "Shape4", QRect(896, 128, 225, 306), Colors::clBlack);
    m_spdshape = shape(this, "spdshape", QRect(880, 136, 233, 290), Colors::clWhite);
    m_spdshape->setToolTip(QStringLiteral("Change Speed of\nScrolling Help\nHigher is Slower"));

    // A screen reader reads the help's lines as text, whatever the scrolling shows.
    TextScrollerAccessible::install();
    m_helper = new TextScroller(this);
    m_helper->setObjectName(QStringLiteral("helper"));
    m_helper->setAccessibleName(QStringLiteral("Help text"));
    m_helper->setGeometry(9, 8, 833, 550);
    m_helper->setCredits(helpCredits());
    m_helper->setCreditsFont(Fonts::arialBlack(16));
    m_helper->setCreditsFontColor(Colors::clBlack);
    m_helper->setBackgroundColor(Colors::clWhite);
    m_helper->setBorderColor(Colors::clBlack);
    m_helper->setShowBorder(true);
    m_helper->setAnimate(false);
    m_helper->setInterval(FastestInterval);
    // A keyboard stop, so that a screen reader can read the lines; its mark lies around the panel,
    // which scrolls its picture as it is.
    m_helper->setFocusPolicy(Qt::TabFocus);
    new FocusRing(m_helper);

    m_twist = new Adjustor(this);
    m_twist->setObjectName(QStringLiteral("twist"));
    m_twist->setAccessibleName(QStringLiteral("Help scrolling speed"));
    m_twist->setGeometry(962, 248, 65, 57);
    // The value box is what the keyboard reaches, so it carries the name and the shape's hint.
    m_twist->valueBox()->setAccessibleName(m_twist->accessibleName());
    m_twist->valueBox()->setAccessibleDescription(
        QStringLiteral("Milliseconds between steps of the help text, %1 to %2; higher is slower")
            .arg(FastestInterval)
            .arg(SlowestInterval));
    connect(m_twist, &Adjustor::adjust, this, guarded([this] { followSpeedAdjustor(); }));
}

void HelpPage::configureSpeedAdjustor()
{
    m_twist->setWantSpecial(true);
    m_twist->setBigAdjustment(CoarseStep);
    m_twist->setSmallAdjustment(FineStep);
    m_twist->setMaximum(SlowestInterval);
    m_twist->setMinimum(FastestInterval);
    m_twist->setPosition(FastestInterval);
}

void HelpPage::followSpeedAdjustor()
{
    setScrollInterval(m_twist->position());
}

void HelpPage::restartScrolling()
{
    m_helper->setAnimate(true);
}

void HelpPage::setScrollInterval(int interval)
{
    m_helper->setInterval(uint(interval));
}

void HelpPage::applyStartupColours()
{
    m_sh5->setBrushColor(Colors::PageColor);
    m_spdshape->setBrushColor(Colors::PageColor);
    m_helper->setBackgroundColor(Colors::PageColor);
}
