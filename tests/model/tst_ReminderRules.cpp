/*
 * Checks whether a reminder is due, which of the two it is and what it says. The table feeds
 * decide() with the settings, the time, the state of the week and the days of the last sendings;
 * the answer is a Kind and, where that is None, the reason in words. The other tests cover the
 * steps after it: afterSending() notes the day under the kind that went out, in the form decide()
 * takes it, and body() words the reminder to end the week.
 */
#include "model/ReminderRules.h"

#include <QTest>

using ReminderRules::Kind;
using ReminderRules::Sent;

Q_DECLARE_METATYPE(ReminderRules::Kind)
Q_DECLARE_METATYPE(ReminderRules::Sent)
Q_DECLARE_METATYPE(ReminderSettings)
Q_DECLARE_METATYPE(WeekState)

namespace {

// Both days lie in the week of 14 to 20 December, and the rows count on their being a Wednesday
// and a Sunday.
const QDate Wednesday(2026, 12, 16);
const QDate Sunday(2026, 12, 20);

QDateTime at(const QDate &day, int hour, int minute = 0)
{
    return QDateTime(day, QTime(hour, minute));
}

// The defaults are reminders on, from 20:00, with Sunday's too. The expected text in notYet names
// that 20:00, so the two change together.
ReminderSettings settings(bool enabled = true, QTime time = QTime(20, 0), bool sunday = true)
{
    ReminderSettings settings;
    settings.enabled = enabled;
    settings.time = time;
    settings.sunday = sunday;
    return settings;
}

// A week with one mark on each day given (0 is Monday), on the sheet given, and a Calculate.
WeekState week(const QList<int> &days = {}, int sheet = 0, std::optional<QDateTime> calculatedAt = std::nullopt)
{
    WeekState state;
    // The count of the day and that of the sheet go up together, so they agree: week({0, 1, 2}, 1)
    // has one mark on each of three days and 3 in marks[1]. A day listed twice gets two marks.
    for (int day : days) {
        ++state.dayMarks[size_t(sheet)][size_t(day)];
        ++state.marks[size_t(sheet)];
    }
    state.calculatedAt = calculatedAt;
    return state;
}

} // namespace

class tst_ReminderRules : public QObject
{
    Q_OBJECT

private slots:
    void decides_data();
    void decides();
    void sendingIsRememberedForItsKind();
    void weekReminderTellsTheWeek();
};

void tst_ReminderRules::decides_data()
{
    QTest::addColumn<ReminderSettings>("settings");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<WeekState>("week");
    QTest::addColumn<Sent>("sent");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("why");

    // Compared word for word with the reason decide() gives. A row that expects a reminder expects
    // an empty reason.
    const QString off = QStringLiteral("reminders are off");
    const QString notYet = QStringLiteral("not yet: the reminders come from 20:00");
    const QString todayMarked = QStringLiteral("today has marks");
    const QString calculatedToday = QStringLiteral("the week was calculated today");
    const QString markSent = QStringLiteral("the reminder to mark today was sent today");
    const QString weekSent = QStringLiteral("the reminder to end the week was sent today");
    const QString weekStood = QStringLiteral("the reminder to end the week, sent today, stands for today's too");

    QTest::newRow("off") << settings(false) << at(Wednesday, 21) << week() << Sent() << Kind::None << off;
    QTest::newRow("Wednesday 20:30, nothing marked today")
        << settings() << at(Wednesday, 20, 30) << week({0, 1}) << Sent() << Kind::MarkToday << QString();
    // A mark on one sheet is enough for the day to count as marked.
    QTest::newRow("Wednesday 20:30, today marked on Exercises")
        << settings() << at(Wednesday, 20, 30) << week({2}, 2) << Sent() << Kind::None << todayMarked;
    QTest::newRow("Wednesday 19:00") << settings() << at(Wednesday, 19) << week() << Sent() << Kind::None << notYet;
    QTest::newRow("Wednesday 19:59:59") << settings() << QDateTime(Wednesday, QTime(19, 59, 59)) << week() << Sent()
                                        << Kind::None << notYet;
    // The set minute itself is already in time, while the row above is one second short of it.
    QTest::newRow("a time of one's own") << settings(true, QTime(7, 30)) << at(Wednesday, 7, 30) << week() << Sent()
                                         << Kind::MarkToday << QString();
    // The first day in Sent belongs to the reminder to mark today, the second to the one that ends
    // the week.
    QTest::newRow("sent today") << settings() << at(Wednesday, 21) << week() << Sent{Wednesday, {}} << Kind::None
                                << markSent;
    QTest::newRow("sent yesterday") << settings() << at(Wednesday, 21) << week() << Sent{Wednesday.addDays(-1), {}}
                                    << Kind::MarkToday << QString();
    // The week ended early, by the day name: today's marks went into it and were cleared.
    QTest::newRow("Wednesday, calculated today")
        << settings() << at(Wednesday, 21) << week({}, 0, at(Wednesday, 18)) << Sent() << Kind::None << calculatedToday;
    QTest::newRow("Sunday 20:30, marks, no Calculate")
        << settings() << at(Sunday, 20, 30) << week({0}) << Sent() << Kind::EndWeek << QString();
    // Sunday has no mark and the week has not been calculated, so both reminders would fit; the
    // week's goes first.
    QTest::newRow("Sunday, both apply") << settings() << at(Sunday, 20, 30) << week({1}, 1) << Sent() << Kind::EndWeek
                                        << QString();
    QTest::newRow("Sunday, today marked too")
        << settings() << at(Sunday, 20, 30) << week({0, 6}) << Sent() << Kind::EndWeek << QString();
    // The mark on Monday is still there, but a Calculate made today silences both kinds for the
    // day.
    QTest::newRow("Sunday 20:30, after a Calculate")
        << settings() << at(Sunday, 20, 30) << week({0}, 0, at(Sunday, 20, 10)) << Sent() << Kind::None
        << calculatedToday;
    // Six days back is Monday of this same week, so the week counts as ended and its reminder
    // falls away. It was not today, though, so an unmarked Sunday is still reminded of.
    QTest::newRow("Sunday, calculated on Monday")
        << settings() << at(Sunday, 20, 30) << week({0}, 0, at(Sunday.addDays(-6), 9)) << Sent() << Kind::MarkToday
        << QString();
    // Seven days back belongs to the week before, so this week has yet to be ended.
    QTest::newRow("Sunday, calculated last Sunday")
        << settings() << at(Sunday, 20, 30) << week({0}, 0, at(Sunday.addDays(-7), 21)) << Sent() << Kind::EndWeek
        << QString();
    // A week without marks has nothing to calculate, which leaves the reminder for the day.
    QTest::newRow("Sunday, no marks") << settings() << at(Sunday, 20, 30) << week() << Sent() << Kind::MarkToday
                                      << QString();
    QTest::newRow("Sunday, the Sunday reminder off") << settings(true, QTime(20, 0), false) << at(Sunday, 20, 30)
                                                     << week({0}) << Sent() << Kind::MarkToday << QString();
    // Today is unmarked, but the reminder to mark it must not follow the week's on the same day.
    QTest::newRow("Sunday, the week's reminder sent")
        << settings() << at(Sunday, 21) << week({0}) << Sent{{}, Sunday} << Kind::None << weekSent;
    // Turning Sunday's reminder off after it was sent must not let a second one through. The
    // reason differs from the row above, because the week's reminder no longer applies by itself.
    QTest::newRow("Sunday, the week's reminder sent, then Sunday off")
        << settings(true, QTime(20, 0), false) << at(Sunday, 21) << week({0}) << Sent{{}, Sunday} << Kind::None
        << weekStood;
    // The reminder to mark today came before the week held a mark; the week's has a day of its own.
    QTest::newRow("Sunday, today's reminder sent, then a mark on Monday")
        << settings() << at(Sunday, 21) << week({0}) << Sent{Sunday, {}} << Kind::EndWeek << QString();
    // The Calculate and the sending are both of yesterday, so neither holds back Monday's
    // reminder.
    QTest::newRow("Monday after a Calculate on Sunday")
        << settings() << at(Sunday.addDays(1), 20, 30) << week({}, 0, at(Sunday, 20, 10)) << Sent{{}, Sunday}
        << Kind::MarkToday << QString();
}

void tst_ReminderRules::decides()
{
    QFETCH(ReminderSettings, settings);
    QFETCH(QDateTime, now);
    QFETCH(WeekState, week);
    QFETCH(Sent, sent);
    QFETCH(Kind, kind);
    QFETCH(QString, why);
    const ReminderRules::Decision decision = ReminderRules::decide(settings, now, week, sent);
    QCOMPARE(decision.kind, kind);
    QCOMPARE(decision.why, why);
}

void tst_ReminderRules::sendingIsRememberedForItsKind()
{
    // Both days differ from those passed in below, so a field that was written can be told from
    // one left alone.
    const Sent before{Wednesday.addDays(-1), Sunday.addDays(-7)};
    QCOMPARE(ReminderRules::afterSending(before, Kind::MarkToday, Wednesday), (Sent{Wednesday, Sunday.addDays(-7)}));
    QCOMPARE(ReminderRules::afterSending(before, Kind::EndWeek, Sunday), (Sent{Wednesday.addDays(-1), Sunday}));
    // When nothing was sent, nothing is noted, and both days stay.
    QCOMPARE(ReminderRules::afterSending(before, Kind::None, Sunday), before);
}

void tst_ReminderRules::weekReminderTellsTheWeek()
{
    WeekState state = week({0}, 0);
    // One mark is told in the singular, and one mark on Healthy Food makes 30.
    QCOMPARE(ReminderRules::body(Kind::EndWeek, state),
             QStringLiteral("This week so far: 1 mark (Healthy Food 1, Indulgences 0, Exercises 0), a week score of "
                            "000030. Calculate ends the week."));
    state = week({0, 1, 2}, 1);
    // Three Indulgences at -20 each make -60, written as a sign and six digits.
    QCOMPARE(ReminderRules::body(Kind::EndWeek, state),
             QStringLiteral("This week so far: 3 marks (Healthy Food 0, Indulgences 3, Exercises 0), a week score of "
                            "-000060. Calculate ends the week."));
}

QTEST_GUILESS_MAIN(tst_ReminderRules)
#include "tst_ReminderRules.moc"
