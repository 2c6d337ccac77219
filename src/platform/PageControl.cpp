#include "PageControl.h"

#include "PageAccessible.h"
#include "PageControlAccessible.h"
#include "TabBarAccessible.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

PageControl::PageControl(QWidget *parent)
    : QWidget(parent)
    , m_tabs(new QTabBar(this))
{
    PageControlAccessible::install();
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
    page->setParent(m_scroller ? m_scroller->widget() : this);
    page->setGeometry(m_scroller ? m_scroller->widget()->rect() : pageRect());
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
    if (m_scroller) {
        m_scroller->setGeometry(r);
        return;
    }
    for (QWidget *page : std::as_const(m_pages))
        page->setGeometry(r);
}

void PageControl::keepPageSize()
{
    if (m_scroller)
        return;
    const QSize pageSize = pageRect().size();
    m_scroller = new QScrollArea(this);
    m_scroller->setObjectName(QStringLiteral("pageScroller"));
    m_scroller->setFrameShape(QFrame::NoFrame);
    // No stop of its own: the focus moves through the pages' controls, and the area scrolls to each.
    m_scroller->setFocusPolicy(Qt::NoFocus);
    // Made inside the window before the pages move in, so that they keep their place in its chain
    // of keyboard stops.
    auto *holder = new QWidget(m_scroller->viewport());
    holder->resize(pageSize);
    for (QWidget *page : std::as_const(m_pages)) {
        page->setParent(holder);
        page->setGeometry(holder->rect());
    }
    m_scroller->setWidget(holder);
    m_scroller->setGeometry(pageRect());
    showOnly(activeIndex());
    m_scroller->show();
}

// A child of the control besides its tabs and its scroller is a page, or about to become one.
PageControl *PageControl::controlOf(const QWidget *page)
{
    if (auto *control = qobject_cast<PageControl *>(page ? page->parentWidget() : nullptr))
        return !qobject_cast<const QTabBar *>(page) && page != control->m_scroller ? control : nullptr;
    for (QWidget *above = page ? page->parentWidget() : nullptr; above; above = above->parentWidget()) {
        if (auto *control = qobject_cast<PageControl *>(above))
            return control->indexOfPage(page) >= 0 ? control : nullptr;
    }
    return nullptr;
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
