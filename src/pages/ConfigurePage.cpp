#include "ConfigurePage.h"

#include "controls/GradientLabel.h"
#include "model/ScoreText.h"
#include "platform/ErrorHandler.h"
#include "platform/FocusStop.h"
#include "platform/Fonts.h"
#include "platform/ListBox.h"
#include "platform/Memo.h"
#include "platform/Shape.h"
#include "pages/PageParts.h"

#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>

using namespace PageParts;

ConfigurePage::ConfigurePage(WeekBook &book, QWidget *parent)
    : QWidget(parent)
    , m_book(book)
{
    setObjectName(QStringLiteral("TabSheet4"));
    m_sh4 = pageShape(this, "sh4", Colors::clFuchsia);
    m_shape5 = shape(this, "Shape5", QRect(944, 128, 210, 306), Colors::clBlack);
    m_shape6 = shape(this, "Shape6", QRect(936, 136, 209, 290), Colors::clWhite);
    m_runcap = outlinedLabel(this, "runcap", QRect(970, 309, 167, 52), QStringLiteral("000000"),
                             Fonts::tahoma(35, true), Colors::clYellow, 3);
    m_runcap->setAccessibleDescription(QStringLiteral("Running total"));
    m_title2 = outlinedLabel(this, "title2", QRect(964, 189, 161, 52), QStringLiteral("Running"),
                             Fonts::tahoma(35, true), Colors::clYellow, 3);
    m_title3 = outlinedLabel(this, "title3", QRect(968, 245, 161, 52), QStringLiteral("  Total"),
                             Fonts::tahoma(35, true), Colors::clYellow, 3);

    buildKeeper();
    // The total is drawn for the eye and takes no focus; its stop lets the keyboard, and so a
    // screen reader, reach it after the weekly totals.
    m_runningTotalStop = new FocusStop(m_runcap);
    setTabOrder(m_keeper, m_runningTotalStop);
    connectBook();
}

void ConfigurePage::buildKeeper()
{
    m_keeper = new ListBox(this);
    m_keeper->setObjectName(QStringLiteral("keeper"));
    m_keeper->setAccessibleName(QStringLiteral("Weekly totals"));
    m_keeper->setGeometry(792, 8, 113, 553);
    m_keeper->setFont(Fonts::arialBlack(21));
    m_keeper->setItemHeight(30);
    m_keeper->setSelectionMode(QAbstractItemView::SingleSelection);
    m_keeper->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = m_keeper->palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, Colors::toQColor(Colors::clYellow));
    m_keeper->setPalette(pal);
    m_keeper->setModel(m_book.totals());
    m_keeper->installEventFilter(this);
    m_keeper->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_keeper, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        QAction *open = menu.addAction(tr("Open the &Week Window"));
        open->setShortcut(PageParts::weekWindowKey());
        if (menu.exec(m_keeper->viewport()->mapToGlobal(at)) == open)
            emit weekWindowRequested();
    });
}

void ConfigurePage::connectBook()
{
    connect(&m_book, &WeekBook::runningTotalChanged, m_runcap, [this](qint32 total) { m_runcap->setCaption(scoreText(total)); });
    // A new week's total is shown where it was added, at the end.
    connect(&m_book, &WeekBook::calculated, this, [this] { scrollTotalsToEnd(); });
    connect(&m_book, &WeekBook::itemListChanged, this, [this](WeekBook::Sheet sheet) {
        // The editor the change came from already shows it; showing it again would lose the cursor.
        if (itemEditor(sheet) && itemEditor(sheet)->text() != m_book.itemList(sheet))
            showItemList(sheet);
    });
}

void ConfigurePage::showEvent(QShowEvent *event)
{
    buildEditors();
    QWidget::showEvent(event);
}

// Made and filled when the page is first shown: made at start-up, the three text boxes were the
// start-up's largest cost with long lists (bench/README.md).
void ConfigurePage::buildEditors()
{
    if (m_editors[0])
        return;
    // The item lists reach 13 pixels below the page, cutting off their lower edge.
    m_editors = {memo(this, "Memhealth", QRect(8, 8, 241, 569)), memo(this, "Memindulge", QRect(272, 8, 241, 569)),
                 memo(this, "Memexercise", QRect(536, 8, 241, 569))};
    m_editors[0]->setAccessibleName(QStringLiteral("Healthy Food items"));
    m_editors[1]->setAccessibleName(QStringLiteral("Indulgences items"));
    m_editors[2]->setAccessibleName(QStringLiteral("Exercises items"));
    for (Memo *editor : m_editors) {
        editor->setColor(m_editorColor);
        editor->show();
    }
    orderEditorsForFocus();
    for (WeekBook::Sheet sheet : WeekBook::Sheets) {
        showItemList(sheet);
        connect(itemEditor(sheet), &QPlainTextEdit::textChanged, this, [this, sheet] { takeEdit(sheet); });
    }
}

// Made late, the editors would come last in the window's focus chain, after the controls of the
// status bar: they go where the page's own controls are, just before the totals list.
void ConfigurePage::orderEditorsForFocus()
{
    QWidget *before = m_keeper->previousInFocusChain();
    while (before != m_keeper && before->focusPolicy() == Qt::NoFocus)
        before = before->previousInFocusChain();
    if (before != m_keeper)
        setTabOrder(before, m_editors[0]);
    setTabOrder(m_editors[0], m_editors[1]);
    setTabOrder(m_editors[1], m_editors[2]);
    setTabOrder(m_editors[2], m_keeper);
    setTabOrder(m_keeper, m_runningTotalStop);
}

void ConfigurePage::showItemList(WeekBook::Sheet sheet)
{
    Memo *editor = itemEditor(sheet);
    // Showing the book's list is no edit of it: the book keeps its text exactly as it stands.
    const QSignalBlocker showing(editor);
    editor->setText(m_book.itemList(sheet));
}

// One read of the editor's text a change: its cost grows with the list's length, not with the
// number of edits, and the list keeps the order the user gives it.
void ConfigurePage::takeEdit(WeekBook::Sheet sheet)
{
    m_book.setItemList(sheet, itemEditor(sheet)->text());
}

void ConfigurePage::placeRunningTotal(qint32 total)
{
    m_runcap->move(total < 1000000 ? 970 : 961, m_runcap->y());
}

void ConfigurePage::scrollTotalsToEnd()
{
    const int count = m_keeper->model()->rowCount();
    if (count > 0)
        m_keeper->scrollTo(m_keeper->model()->index(count - 1, 0), QAbstractItemView::PositionAtTop);
}

int ConfigurePage::selectedTotal() const
{
    const QModelIndexList selected = m_keeper->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ConfigurePage::clearTotalsSelection()
{
    m_keeper->clearSelection();
    m_keeper->setCurrentIndex(QModelIndex());
}

void ConfigurePage::keeperKeyDown(int key)
{
    if (key != Qt::Key_Delete)
        return;
    const int selected = selectedTotal();
    if (selected < 0)
        return;
    m_book.removeTotal(selected);
    clearTotalsSelection();
}

bool ConfigurePage::eventFilter(QObject *watched, QEvent *event)
{
    // The list goes on to handle the key as any list would.
    if (watched == m_keeper && event->type() == QEvent::KeyPress)
        ErrorHandler::guard([&] { keeperKeyDown(static_cast<QKeyEvent *>(event)->key()); });
    return QWidget::eventFilter(watched, event);
}

void ConfigurePage::applyStartupColours()
{
    for (GradientLabel *label : {m_title2, m_title3})
        label->setFontColor(Colors::PageColor);
    for (Shape *shape : {m_sh4, m_shape6})
        shape->setBrushColor(Colors::PageColor);
    m_editorColor = Colors::PageColor;
    for (Memo *editor : m_editors) {
        if (editor)
            editor->setColor(m_editorColor);
    }
}
