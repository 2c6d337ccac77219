// The week archive, "weeks.csv", both ways. Arbitrary bytes read as an archive: whatever is read
// is written and read again as the same weeks. Weeks made from the input: their file, its lines
// shuffled as a spreadsheet's sort may leave them, reads back as the same weeks with nothing told,
// and beside their weekly totals, with one of them taken out, no week but its own loses its total.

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

void fuzzRead(const QByteArray &bytes)
{
    const ArchiveFile::ReadResult read = ArchiveFile::read(bytes);
    check(read.problems.size() <= ArchiveFile::MaxProblems && read.problemCount >= read.problems.size());
    check(std::is_sorted(read.problems.cbegin(), read.problems.cend(),
                         [](const ArchiveFile::Problem &a, const ArchiveFile::Problem &b) { return a.line < b.line; }));
    const std::optional<QByteArray> written = ArchiveFile::write(read.weeks);
    check(written.has_value());
    const ArchiveFile::ReadResult again = ArchiveFile::read(*written);
    check(again.problemCount == 0);
    check(again.weeks == read.weeks);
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

void fuzzLineOrder(FuzzedDataProvider &input)
{
    const QList<ArchivedWeek> weeks = weeksFrom(input);
    const std::optional<QByteArray> written = ArchiveFile::write(weeks);
    check(written.has_value());
    const ArchiveFile::ReadResult asWritten = ArchiveFile::read(*written);
    check(asWritten.problemCount == 0 && asWritten.weeks == weeks);

    QByteArray header;
    QList<QByteArray> records = recordsOf(*written, header);
    std::shuffle(records.begin(), records.end(), std::minstd_rand(input.ConsumeIntegral<std::uint32_t>()));
    QByteArray shuffled = header + records.join();
    if (input.ConsumeBool() && shuffled.endsWith("\r\n"))
        shuffled.chop(2); // a last line without its line break
    const ArchiveFile::ReadResult read = ArchiveFile::read(shuffled);
    check(read.problemCount == 0);
    check(itemsSorted(read.weeks) == itemsSorted(weeks));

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
