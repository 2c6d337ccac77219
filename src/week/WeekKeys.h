#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

// Every key of the Week window, in one place: the tabs, buttons and labels take their texts from
// here, with the mnemonic that gives each its Alt key, the actions take their shortcuts, and the
// help lists them all, with the keys of the tables, the chart and the calendar.
namespace WeekKeys {

enum class Key {
    HealthTab,
    IndulgenceTab,
    ExerciseTab,
    ProgressTab,
    ItemsTab,
    YearTab,
    Calculate,
    Delete,
    Undo,
    Redo,
    Help,
    Reminders,
    ShowRange,
    Export,
    CalendarOf,
    CalendarYear,
};

// The text with its mnemonic: "&Healthy Food".
QString text(Key key);
// The same without the mnemonic's "&", as a screen reader should say it.
QString name(Key key);
// The keys an action takes besides its mnemonic (Ctrl+Z for Undo), and all its keys: those and Alt
// with the mnemonic's letter.
QList<QKeySequence> actionKeys(Key key);
QList<QKeySequence> shortcuts(Key key);
// What the key does, for the help and a hint.
QString help(Key key);

// The whole help: the keys of the tables, the chart and the calendar, then every key above, each
// with the keys that reach it as the desktop writes them.
QString helpText();

} // namespace WeekKeys
