#include "HelpPage.h"

#include "controls/Adjustor.h"
#include "platform/ErrorHandler.h"
#include "platform/Fonts.h"
#include "platform/ScrollingCredits.h"
#include "platform/ScrollingCreditsAccessible.h"
#include "platform/Shape.h"
#include "ui/HelpText.h"
#include "ui/PageParts.h"

#include <QLineEdit>

using ErrorHandler::guarded;
using namespace PageParts;

HelpPage::HelpPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet5"));
    m_sh5 = pageShape(this, "sh5", Colors::clFuchsia);
    m_shape4 = shape(this, "Shape4", QRect(896, 128, 225, 306), Colors::clBlack);
    m_spdshape = shape(this, "spdshape", QRect(880, 136, 233, 290), Colors::clWhite);
    m_spdshape->setToolTip(QStringLiteral("Change Speed of\nScrolling Help\nHigher is Slower"));

    // A screen reader reads the help's lines as text, whatever the scrolling shows.
    TScrollingCreditsAccessible::install();
    m_helper = new TScrollingCredits(this);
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
    m_helper->setInterval(10);

    m_twist = new TAdjustor(this);
    m_twist->setObjectName(QStringLiteral("twist"));
    m_twist->setAccessibleName(QStringLiteral("Help scrolling speed"));
    m_twist->setGeometry(962, 248, 65, 57);
    // The value box is what the keyboard reaches, so it carries the name and the shape's hint.
    m_twist->valueBox()->setAccessibleName(m_twist->accessibleName());
    m_twist->valueBox()->setAccessibleDescription(
        QStringLiteral("Milliseconds between steps of the help text, 10 to 100; higher is slower"));
    connect(m_twist, &TAdjustor::adjust, this, guarded([this] { followSpeedAdjustor(); }));
}

void HelpPage::configureSpeedAdjustor()
{
    m_twist->setWantSpecial(true);
    m_twist->setBigAdjustment(10);
    m_twist->setSmallAdjustment(5);
    m_twist->setMaximum(100);
    m_twist->setMinimum(10);
    m_twist->setPosition(10);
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
