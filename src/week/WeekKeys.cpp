/*
 * Keeps one table that ties a key to its marked text and its help, and derives the rest from it:
 * the spoken name, the shortcuts and the help window's text. Lookups go through entryOf, and the
 * strings are translated at each call rather than stored translated. The Alt key is read out of
 * the translated text, so it follows the language. helpText walks the same table, so a new entry
 * shows up in the help by itself.
 */
#include "WeekKeys.h"

#include <QCoreApplication>
#include <QStringList>

namespace WeekKeys {

namespace {

// The context has to be the "WeekKeys" of the QT_TRANSLATE_NOOP marks below; under another one the
// lookup finds nothing and gives the English text back.
QString tr(const char *text)
{
    return QCoreApplication::translate("WeekKeys", text);
}

// Both strings are the untranslated literals, marked for the translation tools only; tr turns them
// into the user's language when they are asked for.
struct Entry
{
    Key key;
    const char *text;
    const char *help;
};

// In the order the help lists them.
const Entry entries[] = {
    {Key::HealthTab, QT_TRANSLATE_NOOP("WeekKeys", "&Healthy Food"), QT_TRANSLATE_NOOP("WeekKeys", "the Healthy Food sheet")},
    {Key::IndulgenceTab, QT_TRANSLATE_NOOP("WeekKeys", "&Indulgences"), QT_TRANSLATE_NOOP("WeekKeys", "the Indulgences sheet")},
    {Key::ExerciseTab, QT_TRANSLATE_NOOP("WeekKeys", "E&xercises"), QT_TRANSLATE_NOOP("WeekKeys", "the Exercises sheet")},
    {Key::ProgressTab, QT_TRANSLATE_NOOP("WeekKeys", "&Progress"),
     QT_TRANSLATE_NOOP("WeekKeys", "the weekly scores as a chart and a table")},
    {Key::ItemsTab, QT_TRANSLATE_NOOP("WeekKeys", "I&tems"), QT_TRANSLATE_NOOP("WeekKeys", "each item over the weeks")},
    {Key::YearTab, QT_TRANSLATE_NOOP("WeekKeys", "&Year"), QT_TRANSLATE_NOOP("WeekKeys", "a year at a glance")},
    {Key::Calculate, QT_TRANSLATE_NOOP("WeekKeys", "&Calculate"),
     QT_TRANSLATE_NOOP("WeekKeys", "count the week's marks into the week score, as on the Main page; before Sunday "
                                   "it asks first whether to end the week early")},
    {Key::Delete, QT_TRANSLATE_NOOP("WeekKeys", "&Delete"),
     QT_TRANSLATE_NOOP("WeekKeys", "clear every mark for the next week, as on the Main page")},
    {Key::Undo, QT_TRANSLATE_NOOP("WeekKeys", "&Undo"),
     QT_TRANSLATE_NOOP("WeekKeys", "take back the week's last change, wherever it was made")},
    {Key::Redo, QT_TRANSLATE_NOOP("WeekKeys", "&Redo"), QT_TRANSLATE_NOOP("WeekKeys", "make it again")},
    {Key::Help, QT_TRANSLATE_NOOP("WeekKeys", "Help"), QT_TRANSLATE_NOOP("WeekKeys", "this list of keys")},
    {Key::Reminders, QT_TRANSLATE_NOOP("WeekKeys", "Re&minders..."),
     QT_TRANSLATE_NOOP("WeekKeys", "a desktop notification to mark the day, and on Sunday to end the week")},
    {Key::ShowRange, QT_TRANSLATE_NOOP("WeekKeys", "&Show:"),
     QT_TRANSLATE_NOOP("WeekKeys", "on Progress, the weeks shown: the last 12, the last year or all")},
    {Key::Export, QT_TRANSLATE_NOOP("WeekKeys", "&Export..."),
     QT_TRANSLATE_NOOP("WeekKeys", "on Progress, write every calculated week to a CSV file")},
    {Key::CalendarOf, QT_TRANSLATE_NOOP("WeekKeys", "Calendar &of:"),
     QT_TRANSLATE_NOOP("WeekKeys", "on Year, the item or the sheet the calendar shows")},
    {Key::CalendarYear, QT_TRANSLATE_NOOP("WeekKeys", "Ye&ar:"), QT_TRANSLATE_NOOP("WeekKeys", "on Year, the year shown")},
};

// Every Key needs a row in entries. The end of the loop is marked unreachable, so a value added to
// the enum without a row is undefined behaviour here, not an empty text.
const Entry &entryOf(Key key)
{
    for (const Entry &entry : entries) {
        if (entry.key == key)
            return entry;
    }
    Q_UNREACHABLE();
}

// The keys the views take themselves, as the help gives them.
const char *const viewKeys[] = {
    QT_TRANSLATE_NOOP("WeekKeys", "In a sheet's table: the arrows move from day to day and item to item; Home and "
                                  "End go to Monday and Sunday, Ctrl+Home and Ctrl+End to the first and last item, "
                                  "PgUp and PgDn a page. Typing an item's first letters goes to it. Space (or a "
                                  "click) marks the day, or clears its mark."),
    QT_TRANSLATE_NOOP("WeekKeys", "On the Progress chart: Left and Right go from week to week, Home and End to the "
                                  "first and the last week. Ctrl+C copies the chosen rows of a table of figures."),
    QT_TRANSLATE_NOOP("WeekKeys", "On the Year calendar: Up and Down go from day to day, Left and Right from week to "
                                  "week, Home and End to Monday and Sunday, Ctrl+Home and Ctrl+End to the year's "
                                  "first and last day, PgUp and PgDn a month."),
    QT_TRANSLATE_NOOP("WeekKeys", "Ctrl+Tab and Ctrl+Shift+Tab go from tab to tab. The window opens with Alt+W "
                                  "anywhere in the main window, from the context menu of each sheet and of the weekly "
                                  "totals, with \"vivelta --week\", and from the program's menu entry."),
};

} // namespace

QString text(Key key)
{
    return tr(entryOf(key).text);
}

// Only the "&" goes: "&Show:" gives "Show:", and callers that don't want the colon take it off
// themselves.
QString name(Key key)
{
    return text(key).remove(u'&');
}

QList<QKeySequence> actionKeys(Key key)
{
    switch (key) {
    case Key::Undo:
        return QKeySequence::keyBindings(QKeySequence::Undo);
    case Key::Redo:
        // Redo's two keys are spelled out, so both work on every desktop; Undo and Help take the
        // platform's own bindings, of which there may be several.
        return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)};
    case Key::Help:
        return QKeySequence::keyBindings(QKeySequence::HelpContents);
    default:
        // The other keys have no shortcut of their own and are reached by their mnemonic alone.
        return {};
    }
}

QList<QKeySequence> shortcuts(Key key)
{
    QList<QKeySequence> keys = actionKeys(key);
    // "I&tems" gives Alt+T. A text without "&", such as "Help", gives an empty sequence, which
    // must not be listed as a key.
    if (const QKeySequence mnemonic = QKeySequence::mnemonic(text(key)); !mnemonic.isEmpty())
        keys.append(mnemonic);
    return keys;
}

QString help(Key key)
{
    return tr(entryOf(key).help);
}

QString helpText()
{
    QStringList lines;
    for (const char *keys : viewKeys)
        lines << tr(keys);
    // The empty string becomes a blank line between the views' keys and the table's once the lines
    // are joined.
    lines << QString();
    for (const Entry &entry : entries) {
        QStringList keys;
        for (const QKeySequence &shortcut : shortcuts(entry.key))
            keys << shortcut.toString(QKeySequence::NativeText);
        // On a desktop that writes keys in the usual way, Redo reads "Ctrl+Shift+Z or Ctrl+Y or
        // Alt+R (Redo): make it again". The colon of a label such as "&Show:" is dropped inside
        // the brackets.
        lines << tr("%1 (%2): %3").arg(keys.join(tr(" or ")), name(entry.key).remove(u':'), help(entry.key));
    }
    return lines.join(u'\n');
}

} // namespace WeekKeys
