#pragma once

#include "model/ArchiveStore.h"

#include <QStringList>

class DataFolder;
class WeekBook;

// The week archive as the data folder keeps it: read through the folder the first time the book
// asks for it, and handed to the folder's save when the book changed a week. What a damaged
// archive lost, or what it and the weekly totals disagree on, is kept to be told once.
class FolderArchive : public ArchiveStore
{
public:
    explicit FolderArchive(DataFolder &folder);

    // Beside weekly totals that were never read, the archive cannot be made to agree with them:
    // then there is none to use.
    std::unique_ptr<WeekArchive> read(const QStringList &totals) override;

    // Into the save under way: the archive's file when the book changed a week. A save that would
    // change the weekly totals while the archive could not be read fails as a whole.
    void save(const WeekBook &book);

    // What the user should hear of the archive, once.
    QStringList takeReport();

private:
    DataFolder &m_folder;
    QStringList m_report;
};
