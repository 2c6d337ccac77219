// The week archive's files both ways: a year's file, a week's file and weeks.csv of earlier
// versions. Arbitrary bytes read as each: whatever is read is written and read again the same.
// Weeks made from the input: their files, lines shuffled as a spreadsheet's sort may leave them,
// read back as the same weeks with nothing told, and beside their weekly totals, with one of them
// taken out, no week but its own loses its total.

#include "model/ArchivedWeek.h"
#include "model/NumberText.h"
#include "model/WeekArchive.h"
#include "storage/ArchiveFile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>

namespace {

using Sheet = WeekBook::Sheet;
using Status = ArchivedWeek::Status;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The same weeks, the items of each sheet taken in any order: a line order the file does not keep.
QList<ArchivedWeek> itemsSorted(QList<ArchivedWeek> weeks)
{
    for (ArchivedWeek &week : weeks) {
        for (QList<ArchivedWeek::Item> &items : week.items)
            std::sort(items.begin(), items.end(), [](const ArchivedWeek::Item &a, const ArchivedWeek::Item &b) {
                return a.name != b.name ? a.name < b.name : a.days < b.days;
            });
    }
    return weeks;
}

void checkProblems(const QList<ArchiveFile::Problem> &problems, int count)
{
    check(problems.size() <= ArchiveFile::MaxProblems && count >= problems.size());
    check(std::is_sorted(problems.cbegin(), problems.cend(),
                         [](const ArchiveFile::Problem &a, const ArchiveFile::Problem &b) { return a.line < b.line; }));
}

void fuzzRead(const QByteArray &bytes)
{
    const ArchiveFile::ReadResult read = ArchiveFile::read(bytes);
    checkProblems(read.problems, read.problemCount);
    const std::optional<QByteArray> written = ArchiveFile::write(read.weeks);
    check(written.has_value());
    const ArchiveFile::ReadResult again = ArchiveFile::read(*written);
    check(again.problemCount == 0);
    check(again.weeks == read.weeks);

    // The same bytes as a year's file, and as a week's.
    const ArchiveFile::ReadResult year = ArchiveFile::readYear(bytes, 2026);
    checkProblems(year.problems, year.problemCount);
    for (const ArchivedWeek &week : year.weeks)
        check(week.date.year() == 2026 && week.number >= 0);
    const ArchiveFile::ReadResult yearAgain = ArchiveFile::readYear(ArchiveFile::writeYear(year.weeks), 2026);
    check(yearAgain.problemCount == 0 && yearAgain.weeks == year.weeks);
    const ArchiveFile::ItemsResult items = ArchiveFile::readItems(bytes);
    checkProblems(items.problems, items.problemCount);
    ArchivedWeek holder;
    holder.items = items.items;
    const ArchiveFile::ItemsResult itemsAgain = ArchiveFile::readItems(ArchiveFile::writeItems(holder));
    check(itemsAgain.problemCount == 0 && itemsAgain.items == items.items);
}

// Item names of every kind of character a field must survive: separators, quotes, line breaks,
// a formula's first characters, blanks at the ends, characters of two, three and four bytes.
QString nameFrom(FuzzedDataProvider &input)
{
    static const QString alphabet = QStringLiteral("aY ,\"\r\n'=+-@\t;\u00e9\u20ac") + QString::fromUcs4(U"\U0001F34E");
    QString name;
    const int length = input.ConsumeIntegralInRange(0, 12);
    for (int i = 0; i < length; ++i) {
        const int at = input.ConsumeIntegralInRange(0, int(alphabet.size()) - 1);
        // The apple is two code units: never the second alone.
        name += alphabet.at(at).isLowSurrogate() ? alphabet.mid(at - 1, 2) : alphabet.mid(at, alphabet.at(at).isHighSurrogate() ? 2 : 1);
    }
    return name;
}

QList<ArchivedWeek> weeksFrom(FuzzedDataProvider &input)
{
    QList<ArchivedWeek> weeks;
    const int count = input.ConsumeIntegralInRange(0, 8);
    for (int w = 0; w < count; ++w) {
        ArchivedWeek week;
        week.date = QDate(2000, 1, 2).addDays(input.ConsumeIntegralInRange(0, 40000));
        week.time = QTime(0, 0).addSecs(input.ConsumeIntegralInRange(0, 86399));
        week.score = input.ConsumeIntegral<qint32>();
        week.status = Status(input.ConsumeIntegralInRange(0, 2));
        for (Sheet sheet : WeekBook::Sheets) {
            const int items = input.ConsumeIntegralInRange(0, 3);
            for (int i = 0; i < items; ++i) {
                const QString name = nameFrom(input);
                week.itemsOf(sheet).append({name, ArchivedWeek::Days(input.ConsumeIntegralInRange(1, 127))});
            }
        }
        weeks.append(week);
    }
    return weeks;
}

// The file's records after its header, each with its line break: a line break inside quotes
// belongs to its field, as the writer quotes every field that holds one.
QList<QByteArray> recordsOf(const QByteArray &file, QByteArray &header)
{
    QList<QByteArray> records;
    qsizetype start = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < file.size(); ++i) {
        if (file.at(i) == '"')
            quoted = !quoted;
        else if (!quoted && file.at(i) == '\n') {
            (start == 0 ? header : records.emplace_back()) = file.mid(start, i + 1 - start);
            start = i + 1;
        }
    }
    check(start == file.size());
    return records;
}

// The lines of a written file shuffled, the last line end sometimes left off.
QByteArray shuffledFrom(FuzzedDataProvider &input, const QByteArray &written)
{
    QByteArray header;
    QList<QByteArray> records = recordsOf(written, header);
    std::shuffle(records.begin(), records.end(), std::minstd_rand(input.ConsumeIntegral<std::uint32_t>()));
    QByteArray shuffled = header + records.join();
    if (input.ConsumeBool() && shuffled.endsWith("\r\n"))
        shuffled.chop(2);
    return shuffled;
}

// The weeks put into one year, numbered from 1, with their marks: a year's file, and each week's
// file, in any line order, read back as the same weeks and items.
void fuzzYears(FuzzedDataProvider &input, QList<ArchivedWeek> weeks)
{
    for (qsizetype i = 0; i < weeks.size(); ++i) {
        ArchivedWeek &week = weeks[i];
        week.number = int(i + 1);
        week.date = QDate(2026, 1, 1).addDays(week.date.dayOfYear() % 365);
        const QByteArray items = shuffledFrom(input, ArchiveFile::writeItems(week));
        const ArchiveFile::ItemsResult read = ArchiveFile::readItems(items);
        check(read.problemCount == 0);
        ArchivedWeek readWeek = week;
        readWeek.items = read.items;
        check(itemsSorted({readWeek}) == itemsSorted({week}));
    }
    const ArchiveFile::ReadResult read = ArchiveFile::readYear(shuffledFrom(input, ArchiveFile::writeYear(weeks)), 2026);
    check(read.problemCount == 0 && read.weeks.size() == weeks.size());
    for (qsizetype i = 0; i < weeks.size(); ++i) {
        const ArchivedWeek &week = read.weeks.at(i);
        check(week.number == weeks.at(i).number && week.date == weeks.at(i).date && week.time == weeks.at(i).time
              && week.score == weeks.at(i).score && week.status == weeks.at(i).status
              && week.sheetMarks() == weeks.at(i).sheetMarks() && week.itemCount() == 0);
    }
}

void fuzzLineOrder(FuzzedDataProvider &input)
{
    const QList<ArchivedWeek> weeks = weeksFrom(input);
    const std::optional<QByteArray> written = ArchiveFile::write(weeks);
    check(written.has_value());
    const ArchiveFile::ReadResult asWritten = ArchiveFile::read(*written);
    check(asWritten.problemCount == 0 && asWritten.weeks == weeks);

    const ArchiveFile::ReadResult read = ArchiveFile::read(shuffledFrom(input, *written));
    check(read.problemCount == 0);
    check(itemsSorted(read.weeks) == itemsSorted(weeks));
    fuzzYears(input, weeks);

    // Beside the totals of its kept weeks the archive agrees; with one total taken out, only a
    // week of that score may lose it, and every total left stands for a week of its own number.
    QStringList totals;
    for (const ArchivedWeek &week : read.weeks) {
        if (week.status == Status::Kept)
            totals << NumberText::write(week.score);
    }
    WeekArchive archive;
    archive.setWeeks(read.weeks);
    check(archive.agreeWith(totals) == WeekArchive::Agreement{});
    if (totals.isEmpty())
        return;
    const qsizetype out = input.ConsumeIntegralInRange<qsizetype>(0, totals.size() - 1);
    const QString taken = totals.takeAt(out);
    archive.setWeeks(read.weeks);
    const WeekArchive::Agreement agreement = archive.agreeWith(totals);
    check(agreement.removed.size() <= 1 && agreement.totalsWithoutWeek.isEmpty());
    for (const int index : agreement.removed)
        check(NumberText::write(archive.at(index).score) == taken && !totals.contains(taken));
    for (int row = 0; row < totals.size(); ++row) {
        const int week = archive.weekOfTotal(row, int(totals.size()));
        check(week < 0 || NumberText::write(archive.at(week).score) == totals.at(row));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzzRead(bytes);
    FuzzedDataProvider input(data, size);
    fuzzLineOrder(input);
    return 0;
}
