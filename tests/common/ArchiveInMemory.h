#pragma once

#include "model/ArchiveSource.h"
#include "model/WeekArchive.h"

// An archive as the session gives it, held in memory: no file is read or written.
class ArchiveInMemory : public ArchiveSource
{
public:
    WeekArchive *archive() override { return &weeks; }
    QString exportTo(const QString &, ExportLayout) override { return QString(); }

    WeekArchive weeks;
};
