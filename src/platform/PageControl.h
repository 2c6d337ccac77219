#pragma once

#include <QWidget>

class QScrollArea;
class QTabBar;

// A page control: a row of tabs over a stack of pages. Each page's client area is inset 4 pixels
// from the control's sides and bottom, under the tabs. changed() reports only the user's own
// page changes (a tab clicked, Ctrl+Tab, the arrow keys on the tabs), never the program's.
class PageControl : public QWidget
{
    Q_OBJECT

public:
    static constexpr int TabsHeight = 34;
    static constexpr int Inset = 4;

    explicit PageControl(QWidget *parent = nullptr);

    // Adds a page and its tab; the page becomes the control's child and the parent of the controls
    // placed on it.
    void addPage(QWidget *page, const QString &caption);
    int count() const;
    QWidget *page(int index) const;
    // The page's index, or -1 for a widget that is not one of the pages.
    int indexOfPage(const QWidget *page) const;
    QString pageCaption(int index) const;

    QWidget *activePage() const;
    int activeIndex() const;
    // Brings a page to the front without raising changed().
    void setActivePage(QWidget *page);
    void setActiveIndex(int index);

    QTabBar *tabBar() const { return m_tabs; }
    QRect pageRect() const;

    // The pages keep their present size from now on: where the control is smaller, the pages
    // scroll inside the frame, under the tabs, which stay in place.
    void keepPageSize();
    // The page control that shows a page, wherever the page lies below it; null for any other widget.
    static PageControl *controlOf(const QWidget *page);

signals:
    void changed();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showOnly(int index);
    void stepPage(int delta);
    void fitTabs();

    // Made before the tabs, which the accessibility factories ask about while they are made.
    QList<QWidget *> m_pages;
    QScrollArea *m_scroller = nullptr;
    QTabBar *m_tabs;
    bool m_programChange = false;
};
