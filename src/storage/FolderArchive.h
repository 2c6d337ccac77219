#pragma once

#include "model/ArchiveStore.h"
#include "model/ArchivedWeek.h"

#include <QList>
#include <QStringList>

#include <map>
#include <optional>

class DataFolder;
class WeekBook;

// The week archive as the data folder keeps it: one file a year, weeks/2026.csv, and one for the
// items of each week, weeks/2026/105.csv (see ArchiveFile); or the single weeks.csv of earlier
// versions, which moves into that layout at the first save that changes a week, its old file kept
// in the history. A new week reads and writes its own year alone; the weeks of every year are
// read only when the totals must be paired with them or the weeks are shown, and the items of a
// week only when they are shown. What a damaged file lost, or what the archive and the weekly
// totals disagree on, is kept to be told once.
class FolderArchive : public ArchiveStore
{
public:
    // The most the years' files hold together to be read: beyond it the archive is not read.
    static constexpr qint64 MaxYearsSize = 64 * 1024 * 1024;
    // The most the weeks' items are read in all; beyond it weeks are shown without them.
    static constexpr qint64 MaxItemsSize = 256 * 1024 * 1024;

    // folder reads and saves the files; dataFd is its folder, held by the caller, through which the
    // weeks' items are read without being kept.
    FolderArchive(DataFolder &folder, int dataFd);

    // Beside weekly totals that were never read, the archive cannot be made to agree with them:
    // then there is none to use.
    bool isAvailable() const override;
    int lastNumber(int year) override;
    QList<ArchivedWeek> readWeeks() override;
    void readItems(ArchivedWeek &week) override;

    // Into the save under way: the files of the years in which the book changed a week, and the
    // new weeks' items. A save that would change the weekly totals while the archive could not
    // follow them fails as a whole.
    void save(const WeekBook &book);

    // What the user should hear of the archive, once.
    QStringList takeReport(const WeekBook &book);

private:
    // The name of the archive for the user.
    QString name() const;
    void listYears();
    const QList<ArchivedWeek> &yearWeeks(int year);
    void readSingleFile();
    QList<ArchivedWeek> stored() const;
    void migrate(const QList<ArchivedWeek> &all);
    void saveYear(int year, const QList<ArchivedWeek> &weeks);
    void saveItems(const ArchivedWeek &week);
    void tell(const QString &report);

    DataFolder &m_folder;
    int m_dataFd;
    std::optional<QList<int>> m_years; // those with a file, once listed
    std::map<int, QList<ArchivedWeek>> m_yearWeeks; // as read
    qint64 m_yearsSize = 0;
    std::optional<QList<ArchivedWeek>> m_single; // weeks.csv, once read: nothing when there is none
    bool m_singleRead = false;
    qint64 m_itemsSize = 0;
    bool m_itemsCut = false;
    QStringList m_report;
};
