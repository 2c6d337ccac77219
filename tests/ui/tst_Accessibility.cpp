// What a screen reader finds in the real window, through the accessibility interfaces that the
// AT-SPI bridge hands on: roles, names, the sheets as tables, the help text, the status bar's
// panels, the link's action, and nothing of the controls the window keeps hidden.

#include "controls/Adjustor.h"
#include "controls/ArrowBox.h"
#include "model/Clock.h"
#include "platform/EmiStringGrid.h"
#include "platform/ListBox.h"
#include "platform/Memo.h"
#include "platform/PJHotLabel.h"
#include "platform/ScrollingCredits.h"
#include "platform/ErrorHandler.h"
#include "platform/VivApplication.h"
#include "ui/ALStatusBar.h"
#include "platform/PageControl.h"
#include "ui/Mainform.h"
#include "common/Named.h"
#include "common/SmallFolder.h"

#include <QAccessible>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowIsAFrameNamedByItsCaption();
    void pagesArePanelsNamedByTheirTabs();
    void sheetIsATable();
    void helpTextIsReadable();
    void statusBarShowsItsPanels();
    void adjustorArrowsSayWhatTheyDo_data();
    void adjustorArrowsSayWhatTheyDo();
    void hiddenControlsAreNotFound_data();
    void hiddenControlsAreNotFound();
    void linkOpensItsAddress();

private:
    template<typename T>
    T *c(const char *name) const
    {
        return named<T>(m_form.get(), name);
    }
    QAccessibleInterface *iface(const char *name) const
    {
        return QAccessible::queryAccessibleInterface(c<QObject>(name));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TForm1> m_form;
};

void TestAccessibility::init()
{
    VivApplication::instance()->setErrorReporter([](const QString &, const QString &) {});
    Clock::setNowForTesting([] { return QDateTime(QDate(2026, 12, 16), QTime(9, 30, 15)); });
    m_dir = std::make_unique<QTemporaryDir>();
    const QString dir = m_dir->path();
    writeSmallFolder(dir, "", "0");
    m_form = std::make_unique<TForm1>(dir);
    QVERIFY(ErrorHandler::guard([&] { m_form->FormCreate(); }));
    m_form->FormShow();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // Each page once in front, as a user looks through them: a page makes its text boxes then.
    auto *pages = c<TPageControl>("Tabber");
    for (int page = pages->count() - 1; page >= 0; --page)
        pages->setActiveIndex(page);
}

void TestAccessibility::cleanup()
{
    m_form.reset();
    Clock::setNowForTesting({});
    TPJHotLabel::setOpener({});
}

void TestAccessibility::windowIsAFrameNamedByItsCaption()
{
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(m_form.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Vivelta <Main Screen>"));
}

void TestAccessibility::pagesArePanelsNamedByTheirTabs()
{
    QCOMPARE(iface("TabSheet1")->role(), QAccessible::Pane);
    QCOMPARE(iface("TabSheet1")->text(QAccessible::Name), QStringLiteral("Main"));
    QCOMPARE(iface("tabsheet6")->text(QAccessible::Name), QStringLiteral("Exercises"));
    QCOMPARE(iface("TabSheet4")->text(QAccessible::Name), QStringLiteral("Configure"));
}

void TestAccessibility::sheetIsATable()
{
    QAccessibleInterface *sheet = iface("Health");
    QCOMPARE(sheet->role(), QAccessible::Table);
    QAccessibleTableInterface *table = sheet->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 101);
    QCOMPARE(table->columnCount(), 8);
    // The sorted item list gives the row titles from the corner down: "Beans", "Salmon", "Tea".
    QAccessibleInterface *cell = table->cellAt(1, 2);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Salmon, TUE, marked"));
    QCOMPARE(cell->tableCellInterface()->columnHeaderCells().value(0)->text(QAccessible::Value), QStringLiteral("TUE"));
    QCOMPARE(cell->tableCellInterface()->rowHeaderCells().value(0)->text(QAccessible::Value), QStringLiteral("Salmon"));
    QCOMPARE(table->caption()->text(QAccessible::Name), QStringLiteral("Healthy Food sheet"));
    QCOMPARE(table->summary()->text(QAccessible::Name), QStringLiteral("2 items, 7 days, 1 marked"));
    // Parked after start-up: nothing selected.
    QCOMPARE(table->selectedCellCount(), 0);
}

void TestAccessibility::helpTextIsReadable()
{
    QAccessibleInterface *help = iface("helper");
    QCOMPARE(help->role(), QAccessible::StaticText);
    QCOMPARE(help->text(QAccessible::Name), QStringLiteral("Help text"));
    QAccessibleTextInterface *text = help->textInterface();
    QVERIFY(text);
    const QStringList lines = text->text(0, text->characterCount()).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), c<TScrollingCredits>("helper")->credits().size());
    QCOMPARE(lines.first(), QStringLiteral("Vivelta"));
    QCOMPARE(lines.last(), QStringLiteral("I hope that Vivelta works for you.  Enjoy"));
    for (const QString &line : lines)
        QVERIFY2(!line.contains(QLatin1Char('&')), qPrintable(line));
}

void TestAccessibility::statusBarShowsItsPanels()
{
    m_form->Timer1Timer();
    auto *stat = c<TALStatusBar>("stat");
    QAccessibleInterface *bar = iface("stat");
    QCOMPARE(bar->role(), QAccessible::StatusBar);
    // Left to right, what shows: the day, the date, the time and the status text.
    QStringList shown;
    for (int i = 0; i < bar->childCount(); ++i) {
        QAccessibleInterface *child = bar->child(i);
        QCOMPARE(bar->indexOfChild(child), i);
        if (!child->state().invisible && child->role() == QAccessible::StaticText)
            shown << child->text(QAccessible::Name);
    }
    QCOMPARE(shown, (QStringList{QStringLiteral("Wednesday"), stat->panelText(1), stat->panelText(2),
                                 c<QLabel>("statcap")->text()}));
    QVERIFY(!stat->panelText(1).isEmpty());
    QVERIFY(!stat->panelText(2).isEmpty());
}

void TestAccessibility::adjustorArrowsSayWhatTheyDo_data()
{
    QTest::addColumn<bool>("coarse");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("name");
    QTest::newRow("fine up") << false << true << "Fine step up";
    QTest::newRow("fine down") << false << false << "Fine step down";
    QTest::newRow("coarse up") << true << true << "Coarse step up";
    QTest::newRow("coarse down") << true << false << "Coarse step down";
}

void TestAccessibility::adjustorArrowsSayWhatTheyDo()
{
    QFETCH(bool, coarse);
    QFETCH(bool, up);
    QFETCH(QString, name);
    TArrowBox *box = named<TArrowBox>(c<TAdjustor>("twist"), coarse ? "FCoarseBox" : "FFineBox");
    QAccessibleInterface *arrow = QAccessible::queryAccessibleInterface(up ? box->upButton() : box->downButton());
    QCOMPARE(arrow->role(), QAccessible::Button);
    QCOMPARE(arrow->text(QAccessible::Name), name);
    QCOMPARE(iface("FEdit")->text(QAccessible::Name), QStringLiteral("Help scrolling speed"));
}

void TestAccessibility::hiddenControlsAreNotFound_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("page");
    QTest::newRow("sorting list") << "lister" << "TabSheet5";
    QTest::newRow("running total box") << "cfigmemo" << "TabSheet4";
}

// Neither Tab nor a screen reader, walking down from the window, ever comes to them.
void TestAccessibility::hiddenControlsAreNotFound()
{
    QFETCH(QString, name);
    QFETCH(QString, page);
    QWidget *hidden = c<QWidget>(qPrintable(name));
    QCOMPARE(hidden->focusPolicy(), Qt::NoFocus);
    QList<QAccessibleInterface *> pending{QAccessible::queryAccessibleInterface(m_form.get())};
    int visited = 0;
    while (!pending.isEmpty()) {
        QAccessibleInterface *next = pending.takeLast();
        ++visited;
        QVERIFY2(next->object() != hidden, qPrintable(name));
        // The sheets' cells hold nothing more.
        if (next->role() == QAccessible::Table)
            continue;
        for (int i = 0; i < next->childCount(); ++i) {
            QAccessibleInterface *child = next->child(i);
            QVERIFY(child);
            pending << child;
        }
    }
    QVERIFY(visited > 50);
    QAccessibleInterface *pageIface = iface(qPrintable(page));
    QCOMPARE(pageIface->indexOfChild(QAccessible::queryAccessibleInterface(hidden)), -1);
}

void TestAccessibility::linkOpensItsAddress()
{
    QList<QUrl> opened;
    TPJHotLabel::setOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    auto *label = c<TPJHotLabel>("PJHotLabel1");
    QAccessibleInterface *link = iface("PJHotLabel1");
    QCOMPARE(link->role(), QAccessible::Link);
    QCOMPARE(link->text(QAccessible::Name), label->url());
    QCOMPARE(link->text(QAccessible::Description), QStringLiteral("Author's WebSite"));
    QAccessibleActionInterface *actions = link->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(opened, QList<QUrl>{QUrl(label->url())});
    QVERIFY(link->state().focusable);
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    VivApplication app(argc, argv);
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Accessibility.moc"
