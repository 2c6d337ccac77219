// What a week costs with years of weeks behind it (bench/years.sh): the program's own session and
// windows on a data folder, each step alone, so that callgrind counts it between its toggles.
//   vivelta_years_bench prepare FOLDER YEARS ITEMS  a data folder with YEARS of weekly Calculates of
//                                                  ITEMS marked items each, as a week of the program
//                                                  leaves it (one session calculated in it)
//   vivelta_years_bench STEP FOLDER YEARS          one step, for callgrind's --toggle-collect on
//                                                  vivelta_years_STEP:
//     week       Calculate in the session alone, without a window: the archive's part
//     calculate  Calculate in the main window, and the frame it brings
//     close      the close after a Calculate: its save
//     remove     the last weekly total deleted, the session's first change, and its frame
//     undo       the undoing of a Calculate, and its frame
//     progress   the Week window's Progress tab, its first look until drawn
//     items      the Items tab's first look until drawn, read from the files; prints the longest
//                turn of the event loop meanwhile, in ms
//   vivelta_years_bench memory FOLDER YEARS        a start, a Calculate and the close; prints the
//                                                  process's peak memory (VmHWM) in KiB
//   vivelta_years_bench history FOLDER YEARS       YEARS of weekly sessions on a clock moving a week
//                                                  at a time, each with a Calculate; prints the sizes
//                                                  of the archive and of the history
#include "app/WeekSession.h"
#include "common/ArchiveWeeks.h"
#include "model/Clock.h"
#include "model/ScoreText.h"
#include "model/WeekBook.h"
#include "pages/MainWindow.h"
#include "storage/ArchiveFile.h"
#include "storage/DataFolder.h"
#include "storage/SheetFile.h"
#include "week/WeekWindow.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>

#include <cstdio>
#include <functional>
#include <sys/stat.h>

namespace {

const QDate FirstWeek(2000, 1, 2); // longArchive's first Sunday

int weekCountOf(int years)
{
    return int(years * 365.25 / 7);
}

// The Sunday evening of the n-th week after the archive's first.
QDateTime sundayOf(int week)
{
    return QDateTime(FirstWeek.addDays(7 * qint64(week)), QTime(19, 30, week % 60));
}

void setClock(const QDateTime &now)
{
    Clock::setNowForTesting([now] { return now; });
}

// The user's sheets: ten items each, a few marked, as the archive's weeks have them.
void writeWeekFiles(const QString &path, int itemsPerWeek)
{
    const ArchivedWeek sample = longArchive(1, itemsPerWeek).constFirst();
    WeekBook book;
    book.showRows();
    DataFolder folder(path);
    static const char *const sheetNames[] = {"Hfood.txt", "indsave.txt", "EXEsave.txt"};
    static const char *const listNames[] = {"mem1.txt", "mem2.txt", "mem3.txt"};
    for (WeekBook::Sheet sheet : WeekBook::Sheets) {
        QString list = QStringLiteral("\r\n");
        QStringList titles{QString()};
        for (const ArchivedWeek::Item &item : sample.itemsOf(sheet)) {
            list += item.name + QStringLiteral("\r\n");
            titles << item.name;
        }
        SheetData &data = book.sheet(sheet);
        data.setRowTitles(titles);
        for (int row = 1; row < titles.size(); ++row)
            data.setCell(1 + row % 7, row, QStringLiteral("Y"));
        SaveGrid(data, folder, QString::fromLatin1(sheetNames[int(sheet)]));
        folder.saveText(QString::fromLatin1(listNames[int(sheet)]), list);
    }
}

// One session as the program runs it: the eight files read, then the step, then the close.
struct Session
{
    explicit Session(const QString &path)
        : session(path)
    {
        session.readSheetsAndRunningTotal();
        session.readListsAndTotals();
        session.book().showRows();
    }
    WeekBook &book() { return session.book(); }
    WeekSession session;
};

int prepare(const QString &path, int years, int itemsPerWeek)
{
    writeWeekFiles(path, itemsPerWeek);
    const QList<ArchivedWeek> weeks = years > 0 ? longArchive(years, itemsPerWeek) : QList<ArchivedWeek>();
    QByteArray totals;
    qint64 running = 0;
    for (const ArchivedWeek &week : weeks) {
        if (week.status == ArchivedWeek::Status::Kept) {
            totals += scoreText(week.score).toLatin1() + "\r\n";
            running += week.score;
        }
    }
    {
        DataFolder folder(path);
        if (!weeks.isEmpty())
            folder.saveBytes(QStringLiteral("weeks.csv"), *ArchiveFile::write(weeks));
        folder.saveBytes(QStringLiteral("cfig.vtz"), totals);
        folder.saveText(QStringLiteral("tot.cfg"), QString::number(running));
    }
    // A week of the program's in the folder: what it keeps, it keeps as it keeps it.
    setClock(sundayOf(weekCountOf(years)));
    Session session(path);
    session.book().offerEndOfWeek();
    session.book().calculate();
    session.session.close();
    return 0;
}

qint64 peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The main window over the session, shown, as the program runs it.
struct Shown
{
    explicit Shown(Session &session)
        : form(session.book())
    {
        form.FormCreate({[] {}, [] {}});
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qFatal("the main window was not shown");
        QApplication::processEvents();
    }
    MainWindow form;
};

} // namespace

extern "C" Q_NEVER_INLINE void vivelta_years_calculate(WeekBook &book)
{
    book.calculate();
    QApplication::processEvents();
}

extern "C" Q_NEVER_INLINE void vivelta_years_week(WeekBook &book)
{
    book.calculate();
}

extern "C" Q_NEVER_INLINE void vivelta_years_close(WeekSession &session)
{
    session.close();
}

extern "C" Q_NEVER_INLINE void vivelta_years_remove(WeekBook &book)
{
    book.removeTotal(book.totals()->rowCount() - 1);
    QApplication::processEvents();
}

extern "C" Q_NEVER_INLINE void vivelta_years_undo(WeekBook &book)
{
    book.history()->undo();
    QApplication::processEvents();
}

extern "C" Q_NEVER_INLINE void vivelta_years_progress(WeekWindow &window)
{
    window.showTab(WeekKeys::Key::ProgressTab);
    QApplication::processEvents();
    window.findChild<QTabWidget *>(QStringLiteral("weekTabs"))->currentWidget()->grab();
}

// Until the figures are shown: the longest the event loop was kept from input, in ms.
extern "C" Q_NEVER_INLINE double vivelta_years_items(WeekWindow &window)
{
    QElapsedTimer block;
    block.start();
    window.showTab(WeekKeys::Key::ItemsTab);
    double longest = block.nsecsElapsed() / 1e6;
    QWidget *tab = window.findChild<QTabWidget *>(QStringLiteral("weekTabs"))->currentWidget();
    for (;;) {
        const QLabel *status = tab->findChild<QLabel *>(QStringLiteral("countingStatus"));
        if (!status || status->isHidden())
            break;
        block.start();
        QApplication::processEvents();
        longest = std::max(longest, block.nsecsElapsed() / 1e6);
    }
    tab->grab();
    return longest;
}

namespace {

int step(const QByteArray &name, const QString &path, int years)
{
    setClock(sundayOf(weekCountOf(years) + 1));
    Session session(path);
    WeekBook &book = session.book();
    book.offerEndOfWeek();
    if (name == "week") {
        vivelta_years_week(book);
        return 0;
    }
    Shown shown(session);
    if (name == "calculate" || name == "close" || name == "undo" || name == "memory") {
        vivelta_years_calculate(book);
        if (name == "undo")
            vivelta_years_undo(book);
        vivelta_years_close(session.session);
        if (name == "memory")
            std::printf("%lld\n", peakKiB());
        return 0;
    }
    if (name == "remove") {
        vivelta_years_remove(book);
        return 0;
    }
    WeekWindow window(book, &session.session);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the Week window was not shown");
    QApplication::processEvents();
    if (name == "progress")
        vivelta_years_progress(window);
    else if (name == "items")
        std::printf("%.2f\n", vivelta_years_items(window));
    else
        return 2;
    return 0;
}

// Every regular file under path whose path passes the filter, a file with two names counted once.
qint64 sizeUnder(const QString &path, const std::function<bool(const QString &)> &filter = {})
{
    qint64 size = 0;
    QSet<QPair<quint64, quint64>> seen;
    QDirIterator files(path, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        struct stat info = {};
        if ((filter && !filter(file)) || ::lstat(QFile::encodeName(file).constData(), &info) != 0
            || !S_ISREG(info.st_mode) || seen.contains({quint64(info.st_dev), quint64(info.st_ino)}))
            continue;
        seen.insert({quint64(info.st_dev), quint64(info.st_ino)});
        size += info.st_size;
    }
    return size;
}

// A user's weeks one after another: each Sunday evening a session that calculates and closes, the
// clock a week on each time.
int history(const QString &path, int years)
{
    writeWeekFiles(path, 30);
    {
        DataFolder folder(path);
        folder.saveBytes(QStringLiteral("cfig.vtz"), QByteArray());
        folder.saveText(QStringLiteral("tot.cfg"), QStringLiteral("0"));
    }
    QElapsedTimer t;
    t.start();
    const int weeks = weekCountOf(years);
    for (int week = 0; week < weeks; ++week) {
        setClock(sundayOf(week));
        Session session(path);
        session.book().offerEndOfWeek();
        session.book().calculate();
        session.session.close();
    }
    const qint64 archive = sizeUnder(path + QStringLiteral("/weeks")) + QFileInfo(path + QStringLiteral("/weeks.csv")).size();
    const qint64 kept = sizeUnder(path + QStringLiteral("/history"));
    const qint64 keptOfArchive = sizeUnder(path + QStringLiteral("/history"), [](const QString &file) {
        return file.contains(QStringLiteral("/weeks/")) || file.endsWith(QStringLiteral("/weeks.csv"));
    });
    std::printf("%d weeks in %.1f s: archive %lld bytes; history %lld bytes, of it the archive's %lld bytes\n", weeks,
                t.nsecsElapsed() / 1e9, archive, kept, keptOfArchive);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The Week window keeps its place in the user's settings: here in a folder of the run's own.
    QStandardPaths::setTestModeEnabled(true);
    const QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    QApplication app(argc, argv);
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const QString path = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const int years = argc > 3 ? atoi(argv[3]) : 0;
    if (mode == "prepare" && argc > 4)
        return prepare(path, years, atoi(argv[4]));
    if (mode == "history" && argc > 3)
        return history(path, years);
    if (argc > 3) {
        const int code = step(mode, path, years);
        if (code != 2)
            return code;
    }
    std::fprintf(stderr, "usage: vivelta_years_bench prepare FOLDER YEARS ITEMS | STEP FOLDER YEARS | history FOLDER YEARS\n"
                         "  STEP: calculate close remove undo progress items memory\n");
    return 2;
}
