#pragma once

#include "platform/WeekWindowFactory.h"

#include <QObject>

// The Week window's module as the program loads it the first time the window opens, or as the
// tests link it in.
class WeekWindowPlugin : public QObject, public WeekWindowFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID WeekWindowFactory_iid)
    Q_INTERFACES(WeekWindowFactory)

public:
    QWidget *makeWindow(WeekBook &book, ArchiveSource *archive, QWidget *parent) const override;
    void open(QWidget *window, std::optional<WeekBook::Sheet> sheet) const override;
};
