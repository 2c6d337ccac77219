#pragma once

#include "model/ArchiveSource.h"
#include "model/WeekArchive.h"

// An archive as the session gives it, held in memory: the Week window's weeks without a file.
class ArchiveInMemory : public ArchiveSource
{
public:
    WeekArchive *archive() override { return &weeks; }
    QString exportTo(const QString &) override { return QString(); }
    WeekArchive weeks;
};
