#pragma once

#include <QWidget>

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

    QTabBar *m_tabs;
    QList<QWidget *> m_pages;
    bool m_programChange = false;
};
