// Every text the window exposes to a screen reader answers every boundary query: each kind of
// piece (character, word, sentence, line, paragraph, the whole text) at, before and after every
// offset from -1 to one past the end. A query that never returns (as Qt 6.4's own word query at
// the end of a text does) leaves this test to its time-out.

#include "model/Clock.h"
#include "platform/StringGrid.h"
#include "platform/PageControl.h"
#include "platform/ErrorHandler.h"
#include "platform/VivApplication.h"
#include "common/StartedWindow.h"
#include "common/Named.h"
#include "common/SmallFolder.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

class TestTextQueries : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyQueryReturns_data();
    void everyQueryReturns();
    void speedBoxWordAtItsEnd();
    void everyTextOfTheWindowAnswers();

private:
    // The text interface of a control, or of a sheet's in-place editor opened on a cell with a
    // text of several words and sentences.
    QAccessibleInterface *exposed(const QString &name) const;
    static void askEverything(QAccessibleInterface *iface, const QString &name);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<StartedWindow> m_form;
};

void TestTextQueries::init()
{
    VivApplication::instance()->setErrorReporter([](const QString &, const QString &) {});
    Clock::setNowForTesting([] { return QDateTime(QDate(2026, 12, 16), QTime(9, 30, 15)); });
    m_dir = std::make_unique<QTemporaryDir>();
    writeSmallFolder(m_dir->path(), "000120\r\n", "120");
    // Every item list with lines, words and sentences to find.
    writeFile(m_dir->path() + "/mem2.txt", "Cake. Crisps\r\nWine\r\n");
    writeFile(m_dir->path() + "/mem3.txt", "Swim  twice\r\nRun\r\n\r\n");
    m_form = std::make_unique<StartedWindow>(m_dir->path());
    QVERIFY(ErrorHandler::guard([&] { m_form->FormCreate(); }));
    m_form->FormShow();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // Each page once in front, as a user looks through them: a page makes its text boxes then.
    auto *pages = named<PageControl>(m_form.get(), "Tabber");
    for (int page = pages->count() - 1; page >= 0; --page)
        pages->setActiveIndex(page);
}

void TestTextQueries::cleanup()
{
    m_form.reset();
    Clock::setNowForTesting({});
}

QAccessibleInterface *TestTextQueries::exposed(const QString &name) const
{
    if (!name.endsWith(QLatin1String(" editor")))
        return QAccessible::queryAccessibleInterface(named<QObject>(m_form.get(), qPrintable(name)));
    const QString gridName = name.section(QLatin1Char(' '), 0, 0);
    auto *grid = named<StringGrid>(m_form.get(), qPrintable(gridName));
    auto *pages = named<PageControl>(m_form.get(), "Tabber");
    pages->setActiveIndex(pages->indexOfPage(grid->parentWidget()));
    grid->setCell(7, 100, QStringLiteral("Salmon, twice. Then tea"));
    grid->setFocus();
    // A key on the parked sheet opens the editor on the last cell.
    QTest::keyClick(grid, Qt::Key_Down);
    if (!grid->isEditorOpen() || grid->editorCell() != QPoint(7, 100))
        return nullptr;
    return QAccessible::queryAccessibleInterface(grid->inplaceEditor());
}

void TestTextQueries::askEverything(QAccessibleInterface *iface, const QString &name)
{
    QAccessibleTextInterface *text = iface->textInterface();
    QVERIFY2(text, qPrintable(name));
    const int length = text->characterCount();
    const QString all = text->text(0, length);
    QCOMPARE(all.size(), length);
    for (int type = QAccessible::CharBoundary; type <= QAccessible::NoBoundary; ++type) {
        const auto boundary = QAccessible::TextBoundaryType(type);
        for (int offset = -1; offset <= length + 1; ++offset) {
            for (int query = 0; query < 3; ++query) {
                int start = -7;
                int end = -7;
                const QString piece = query == 0 ? text->textBeforeOffset(offset, boundary, &start, &end)
                    : query == 1                 ? text->textAtOffset(offset, boundary, &start, &end)
                                                 : text->textAfterOffset(offset, boundary, &start, &end);
                const QByteArray where = QStringLiteral("%1: query %2, boundary %3, offset %4")
                                             .arg(name).arg(query).arg(type).arg(offset).toUtf8();
                QVERIFY2(0 <= start && start <= end && end <= length, where.constData());
                QVERIFY2(piece == all.mid(start, end - start), where.constData());
                // Past the end there is nothing to read.
                if (offset > length)
                    QVERIFY2(piece.isEmpty(), where.constData());
            }
        }
    }
}

void TestTextQueries::everyQueryReturns_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"FEdit", "Memhealth", "Memindulge", "Memexercise", "hmem", "imem", "emem",
                             "helper", "Health editor", "indulge editor", "exergrid editor"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestTextQueries::everyQueryReturns()
{
    QFETCH(QString, name);
    QAccessibleInterface *iface = exposed(name);
    QVERIFY(iface);
    QVERIFY(iface->textInterface());
    QVERIFY2(iface->textInterface()->characterCount() > 0, qPrintable(name));
    askEverything(iface, name);
}

// The query a screen reader sends while reading the speed box by word, which used to spin for ever.
void TestTextQueries::speedBoxWordAtItsEnd()
{
    QAccessibleTextInterface *box = exposed(QStringLiteral("FEdit"))->textInterface();
    QCOMPARE(box->text(0, box->characterCount()), QStringLiteral("10"));
    int start = -1;
    int end = -1;
    QCOMPARE(box->textAtOffset(2, QAccessible::WordBoundary, &start, &end), QString());
    QCOMPARE(start, 2);
    QCOMPARE(end, 2);
    QCOMPARE(box->textAtOffset(0, QAccessible::WordBoundary, &start, &end), QStringLiteral("10"));
    QCOMPARE(box->textAtOffset(2, QAccessible::LineBoundary, &start, &end), QStringLiteral("10"));
}

// Whatever else a screen reader finds text in, walking down from the window, answers too.
void TestTextQueries::everyTextOfTheWindowAnswers()
{
    QList<QAccessibleInterface *> pending{QAccessible::queryAccessibleInterface(m_form.get())};
    QStringList asked;
    while (!pending.isEmpty()) {
        QAccessibleInterface *next = pending.takeLast();
        if (next->textInterface()) {
            const QString name = next->object() ? next->object()->objectName() : next->text(QAccessible::Name);
            askEverything(next, name);
            asked << name;
        }
        // A sheet's cells hold no text to read by pieces.
        if (next->role() == QAccessible::Table)
            continue;
        for (int i = 0; i < next->childCount(); ++i)
            pending << next->child(i);
    }
    for (const char *name : {"FEdit", "Memhealth", "Memindulge", "Memexercise", "hmem", "imem", "emem", "helper"})
        QVERIFY2(asked.contains(QLatin1String(name)), name);
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    VivApplication app(argc, argv);
    TestTextQueries test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_TextQueries.moc"
