// The Configure page over a book of its own, without a window: the item lists' editors show the
// book's lists and hand each edit to the book as it is made; the totals list takes Delete.

#include "model/WeekBook.h"
#include "platform/ErrorHandler.h"
#include "platform/Fonts.h"
#include "platform/ListBox.h"
#include "platform/Memo.h"
#include "pages/ConfigurePage.h"

#include "common/Named.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using Sheet = WeekBook::Sheet;

class TestConfigurePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void editorsMadeWhenFirstShown();
    void showingLeavesTheListExactly_data();
    void showingLeavesTheListExactly();
    void eachKeystrokeReachesTheBook();
    void editKeepsTheUsersOrder();
    void bookChangeShowsInTheEditor();
    void deleteKeyTakesTheSelectedTotalOff();
    void deleteKeyOnANonNumberReportsAndKeepsIt();
    void calculationScrollsTheTotalsToTheEnd();

private:
    void show();
    Memo *editor(const char *name) const { return named<Memo>(m_page.get(), name); }

    std::unique_ptr<WeekBook> m_book;
    std::unique_ptr<ConfigurePage> m_page;
    QStringList m_errors;
};

void TestConfigurePage::initTestCase()
{
    Fonts::registerFonts();
    ErrorHandler::setSink([this](const QString &message) { m_errors.append(message); });
}

void TestConfigurePage::init()
{
    m_errors.clear();
    m_page.reset();
    m_book = std::make_unique<WeekBook>();
    m_page = std::make_unique<ConfigurePage>(*m_book);
}

void TestConfigurePage::show()
{
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
}

void TestConfigurePage::editorsMadeWhenFirstShown()
{
    m_book->setItemList(Sheet::Health, QStringLiteral("Salmon\r\napples\r\n"));
    QVERIFY(!m_page->itemEditor(Sheet::Health));
    show();
    QCOMPARE(m_page->itemEditor(Sheet::Health), editor("Memhealth"));
    QCOMPARE(editor("Memhealth")->toPlainText(), QStringLiteral("Salmon\napples\n"));
    QCOMPARE(editor("Memindulge")->toPlainText(), QString());
}

void TestConfigurePage::showingLeavesTheListExactly_data()
{
    QTest::addColumn<QString>("list");
    QTest::newRow("no-break space") << QStringLiteral("Mixed\u00a0nuts\r\n");
    QTest::newRow("separators") << QStringLiteral("Tea\u2028time\u2029break\r\n");
    QTest::newRow("no last line break") << QStringLiteral("Swim\r\nRun");
    // A lone LF and a frame mark are line breaks to the editor: only what the user edits is
    // taken from it, so a list merely shown keeps them.
    QTest::newRow("lone LF") << QStringLiteral("Swim\nRun\r\n");
    QTest::newRow("frame mark") << QStringLiteral("Swim\ufdd0Run\r\n");
}

void TestConfigurePage::showingLeavesTheListExactly()
{
    QFETCH(QString, list);
    m_book->setItemList(Sheet::Exercise, list);
    QSignalSpy changed(m_book.get(), &WeekBook::itemListChanged);
    show();
    m_page->hide();
    show();
    QCOMPARE(m_book->itemList(Sheet::Exercise), list);
    QCOMPARE(changed.size(), 0);
}

// Nothing waits for the save: the book holds each keystroke, separators and all, as it is typed.
void TestConfigurePage::eachKeystrokeReachesTheBook()
{
    m_book->setItemList(Sheet::Indulgence, QStringLiteral("Tea\u2028time\u2029break\r\n"));
    show();
    Memo *memo = editor("Memindulge");
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_W);
    QCOMPARE(m_book->itemList(Sheet::Indulgence), QStringLiteral("Tea\u2028time\u2029break\r\nw"));
    QTest::keyClicks(memo, QStringLiteral("ine"));
    QCOMPARE(m_book->itemList(Sheet::Indulgence), QStringLiteral("Tea\u2028time\u2029break\r\nwine"));
    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(m_book->itemList(Sheet::Indulgence), QStringLiteral("Tea\u2028time\u2029break\r\nwine\r\n"));
    QTest::keyClick(memo, Qt::Key_Backspace);
    QTest::keyClick(memo, Qt::Key_Backspace);
    QCOMPARE(m_book->itemList(Sheet::Indulgence), QStringLiteral("Tea\u2028time\u2029break\r\nwin"));
    // The editor was never refilled from the book: the cursor stayed where the user typed.
    QCOMPARE(memo->textCursor().position(), 18);
}

// Lists are sorted when read, never while the user edits them.
void TestConfigurePage::editKeepsTheUsersOrder()
{
    m_book->setItemList(Sheet::Health, QStringLiteral("apples\r\nSalmon\r\n"));
    show();
    Memo *memo = editor("Memhealth");
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, QStringLiteral("Beans"));
    QCOMPARE(m_book->itemList(Sheet::Health), QStringLiteral("apples\r\nSalmon\r\nBeans"));
    QCOMPARE(memo->text(), QStringLiteral("apples\r\nSalmon\r\nBeans"));
}

void TestConfigurePage::bookChangeShowsInTheEditor()
{
    show();
    m_book->setItemList(Sheet::Exercise, QStringLiteral("Swim\r\nRun\r\n"));
    QCOMPARE(editor("Memexercise")->text(), QStringLiteral("Swim\r\nRun\r\n"));
    m_book->sortItemList(Sheet::Exercise);
    QCOMPARE(editor("Memexercise")->text(), QStringLiteral("Run\r\nSwim\r\n"));
    QCOMPARE(m_book->itemList(Sheet::Exercise), QStringLiteral("Run\r\nSwim\r\n"));
    // Shown, a lone LF becomes a line break of the editor; the book's list stays as it was set.
    m_book->setItemList(Sheet::Exercise, QStringLiteral("Swim\nRun"));
    QCOMPARE(editor("Memexercise")->text(), QStringLiteral("Swim\r\nRun"));
    QCOMPARE(m_book->itemList(Sheet::Exercise), QStringLiteral("Swim\nRun"));
}

void TestConfigurePage::deleteKeyTakesTheSelectedTotalOff()
{
    m_book->totals()->setEntries({"000450", "000030"});
    m_book->setRunningTotal(480);
    show();
    ListBox *keeper = m_page->keeper();
    keeper->setCurrentIndex(keeper->model()->index(0, 0));
    QTest::keyClick(keeper, Qt::Key_Backspace);
    QCOMPARE(m_book->totals()->entries(), (QStringList{"000450", "000030"}));
    QTest::keyClick(keeper, Qt::Key_Delete);
    QCOMPARE(m_book->totals()->entries(), QStringList{"000030"});
    QCOMPARE(m_book->runningTotal(), 30);
    QVERIFY(keeper->selectionModel()->selectedIndexes().isEmpty());
    QVERIFY(m_errors.isEmpty());
}

// The key's handler fails; the error is reported and the page goes on.
void TestConfigurePage::deleteKeyOnANonNumberReportsAndKeepsIt()
{
    m_book->totals()->setEntries({"000450", "lots"});
    m_book->setRunningTotal(480);
    show();
    ListBox *keeper = m_page->keeper();
    keeper->setCurrentIndex(keeper->model()->index(1, 0));
    QTest::keyClick(keeper, Qt::Key_Delete);
    QCOMPARE(m_errors, QStringList{"'lots' is not a valid integer value"});
    QCOMPARE(m_book->totals()->entries(), (QStringList{"000450", "lots"}));
    QCOMPARE(m_book->runningTotal(), 480);
    keeper->setCurrentIndex(keeper->model()->index(0, 0));
    QTest::keyClick(keeper, Qt::Key_Delete);
    QCOMPARE(m_book->totals()->entries(), QStringList{"lots"});
}

// Also a week that adds no total brings the newest totals into view.
void TestConfigurePage::calculationScrollsTheTotalsToTheEnd()
{
    QStringList entries;
    for (int i = 1; i <= 40; ++i)
        entries.append(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
    m_book->totals()->setEntries(entries);
    show();
    QScrollBar *bar = m_page->keeper()->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), 0);
    m_book->calculate();
    QCOMPARE(m_book->totals()->rowCount(), 40);
    QCOMPARE(bar->value(), bar->maximum());
}

QTEST_MAIN(TestConfigurePage)
#include "tst_ConfigurePage.moc"
