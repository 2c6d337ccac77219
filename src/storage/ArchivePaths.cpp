/*
 * Translates between years and week numbers and the relative paths of their CSV files, and opens
 * the folders those paths lie in. Building and parsing mirror each other: a name is accepted only
 * in the spelling the builders give it, so other entries in a folder count as 0 and are passed
 * over. Folders are reached one part at a time from a data folder descriptor, without following
 * symbolic links.
 */
#include "storage/ArchivePaths.h"

#include "storage/FileOps.h"

#include <QStringList>

#include <algorithm>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>

namespace ArchivePaths {

namespace {

const QString Suffix = QStringLiteral(".csv");

// ASCII digits only; QChar::isDigit would also take the digits of other scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Plain digits of at most `width` places, the first not 0, within 32 bits; 0 for anything else.
int numberOf(QStringView text, qsizetype width)
{
    if (text.isEmpty() || text.size() > width || text.front() == u'0')
        return 0;
    // Ten digits can exceed 32 bits: 9999999999 fits here and is then turned into 0 by the range
    // check below.
    qint64 value = 0;
    for (const QChar c : text) {
        if (!isDigit(c))
            return 0;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value <= std::numeric_limits<qint32>::max() ? int(value) : 0;
}

// Four digits, 0001 to 9999.
int yearOf(QStringView text)
{
    // "0000" passes this test but converts to 0, which callers read as no year.
    if (text.size() != 4 || !std::all_of(text.begin(), text.end(), isDigit))
        return 0;
    return text.toInt();
}

// The numbers that the entries of a folder stand for (numberFor gives 0 for any other entry),
// ascending.
template<typename NumberFor> QList<int> numbersIn(int folderFd, NumberFor numberFor)
{
    QList<int> numbers;
    for (const QString &entry : FileOps::entries(folderFd)) {
        if (const int number = numberFor(entry))
            numbers.append(number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace

QString yearFolder(int year)
{
    // Padded to four places, so year 987 becomes "0987", which yearOf reads back.
    return Folder + u'/' + QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}

QString yearFile(int year)
{
    return yearFolder(year) + Suffix;
}

QString weekFile(int year, int number)
{
    return yearFolder(year) + u'/' + QString::number(number) + Suffix;
}

QList<int> weeksIn(int folderFd)
{
    return numbersIn(folderFd, weekOfFile);
}

int yearOfFile(const QString &entry)
{
    return entry.endsWith(Suffix) ? yearOf(QStringView(entry).chopped(Suffix.size())) : 0;
}

int yearOfFolder(const QString &entry)
{
    return yearOf(entry);
}

int weekOfFile(const QString &entry)
{
    return entry.endsWith(Suffix) ? numberOf(QStringView(entry).chopped(Suffix.size()), 10) : 0;
}

QList<int> yearsIn(int folderFd)
{
    return numbersIn(folderFd, yearOfFile);
}

bool parse(const QString &path, int &year, int &week)
{
    // A year's file gives true with week 0. After false, year may still be set, so the result must
    // be checked first.
    year = 0;
    week = 0;
    const QStringView view(path);
    if (!view.startsWith(Folder) || view.size() <= Folder.size() || view[Folder.size()] != u'/')
        return false;
    const QStringView rest = view.sliced(Folder.size() + 1);
    const qsizetype slash = rest.indexOf(u'/');
    if (slash < 0) {
        year = rest.endsWith(Suffix) ? yearOf(rest.chopped(Suffix.size())) : 0;
        return year > 0;
    }
    const QStringView file = rest.sliced(slash + 1);
    year = yearOf(rest.first(slash));
    // A deeper path fails here: "a/105.csv" leaves "a/105", which is not all digits.
    week = file.endsWith(Suffix) ? numberOf(file.chopped(Suffix.size()), 10) : 0;
    return year > 0 && week > 0;
}

bool isArchivePath(const QString &path)
{
    int year = 0;
    int week = 0;
    return parse(path, year, week);
}

QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

QString entryOf(const QString &path)
{
    // Without a slash, lastIndexOf gives -1 and the whole path is the entry.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

Fd openFolder(int dataFd)
{
    return Fd(::openat(dataFd, FileOps::native(Folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

Place placeOf(int dataFd, const QString &path, bool create)
{
    Place place;
    place.entry = entryOf(path);
    const QString folder = folderOf(path);
    if (folder.isEmpty()) {
        // The caller's own descriptor, so owned stays unset.
        place.folder = dataFd;
        return place;
    }
    int at = dataFd;
    for (const QString &part : folder.split(u'/')) {
        const QByteArray name = FileOps::native(part);
        // A folder made here must outlast a crash once a file is renamed into it.
        if (create && ::mkdirat(at, name.constData(), 0755) == 0 && !FileOps::sync(at))
            return place;
        // A failed mkdirat, as for a folder already there, is not an error by itself: this open
        // decides.
        Fd next(::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next)
            return place;
        place.owned = std::move(next);
        at = place.owned.get();
    }
    // Set only once every part has opened; an earlier return leaves folder at its default.
    place.folder = at;
    return place;
}

} // namespace ArchivePaths
