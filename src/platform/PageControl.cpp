#include "PageControl.h"

#include "PageAccessible.h"
#include "TabBarAccessible.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

PageControl::PageControl(QWidget *parent)
    : QWidget(parent)
    , m_tabs(new QTabBar(this))
{
    PageAccessible::install();
    TabBarAccessible::install();
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->move(2, 0);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        showOnly(index);
        if (!m_programChange)
            emit changed();
    });
    auto *next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    connect(next, &QShortcut::activated, this, [this] { stepPage(1); });
    // Ctrl+Shift+Tab arrives as Backtab, with or without the Shift modifier depending on the
    // platform; where both shortcuts match, Qt reports the press once as ambiguous instead.
    for (const QKeyCombination keys : {Qt::CTRL | Qt::Key_Backtab, Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab}) {
        auto *previous = new QShortcut(QKeySequence(keys), this);
        connect(previous, &QShortcut::activated, this, [this] { stepPage(-1); });
        connect(previous, &QShortcut::activatedAmbiguously, this, [this] { stepPage(-1); });
    }
}

void PageControl::addPage(QWidget *page, const QString &caption)
{
    page->setParent(this);
    page->setGeometry(pageRect());
    m_pages.append(page);
    m_programChange = true;
    m_tabs->addTab(caption);
    m_programChange = false;
    // The tabs are laid out once, when the control is first polished, not once a page.
    if (testAttribute(Qt::WA_WState_Polished))
        fitTabs();
    showOnly(m_tabs->currentIndex());
}

bool PageControl::event(QEvent *event)
{
    if (event->type() == QEvent::Polish)
        fitTabs();
    return QWidget::event(event);
}

void PageControl::fitTabs()
{
    m_tabs->resize(m_tabs->sizeHint());
}

int PageControl::count() const { return int(m_pages.size()); }

QWidget *PageControl::page(int index) const { return m_pages.value(index); }

int PageControl::indexOfPage(const QWidget *page) const
{
    return int(m_pages.indexOf(const_cast<QWidget *>(page)));
}

QString PageControl::pageCaption(int index) const
{
    return m_tabs->tabText(index);
}

QWidget *PageControl::activePage() const { return page(activeIndex()); }

int PageControl::activeIndex() const { return m_tabs->currentIndex(); }

void PageControl::setActivePage(QWidget *page)
{
    setActiveIndex(int(m_pages.indexOf(page)));
}

void PageControl::setActiveIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    m_programChange = true;
    m_tabs->setCurrentIndex(index);
    m_programChange = false;
}

QRect PageControl::pageRect() const
{
    return QRect(Inset, TabsHeight, width() - 2 * Inset, height() - TabsHeight - Inset);
}

void PageControl::resizeEvent(QResizeEvent *)
{
    const QRect r = pageRect();
    for (QWidget *page : std::as_const(m_pages))
        page->setGeometry(r);
}

// The frame around the pages in the style's tab-widget look, over the window's ground.
void PageControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = QRect(0, TabsHeight - 2, width(), height() - TabsHeight + 2);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = m_tabs->size();
    frame.tabBarRect = m_tabs->geometry();
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);
}

void PageControl::showOnly(int index)
{
    for (int i = 0; i < count(); ++i)
        m_pages.at(i)->setVisible(i == index);
}

void PageControl::stepPage(int delta)
{
    if (count() == 0)
        return;
    m_tabs->setCurrentIndex((activeIndex() + delta + count()) % count());
}
