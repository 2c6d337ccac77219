#include "model/Calendar.h"
#include "model/Clock.h"

#include <QTest>

namespace {

// The format without its quoted literals, so a letter inside quotes cannot pass for a field.
QString unquoted(const QString &format)
{
    QString fields;
    bool quoted = false;
    for (const QChar ch : format) {
        if (ch == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted)
            fields += ch;
    }
    return fields;
}

const QDateTime sundayEvening(QDate(2023, 1, 8), QTime(21, 30, 0));

} // namespace

class tst_Calendar : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void dayNamesStartOnSunday();
    void dayIndexCountsFromSunday_data();
    void dayIndexCountsFromSunday();
    void shortDateFollowsLocale_data();
    void shortDateFollowsLocale();
    void longTimeFollowsLocaleWithoutZone_data();
    void longTimeFollowsLocaleWithoutZone();
    void zoneFieldsAreStripped_data();
    void zoneFieldsAreStripped();
    void noLocaleKeepsAZone_data();
    void noLocaleKeepsAZone();
    void panelTextLeadsWithThreeSpaces_data();
    void panelTextLeadsWithThreeSpaces();
    void clockReadsTheTestSource();
    void emptySourceRestoresRealClock();
};

void tst_Calendar::cleanup()
{
    Clock::setNowForTesting({});
}

void tst_Calendar::dayNamesStartOnSunday()
{
    QCOMPARE(dayNameList(), (QStringList{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                                         "Saturday"}));
}

void tst_Calendar::dayIndexCountsFromSunday_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");

    QTest::newRow("Sunday") << QDate(2023, 1, 8) << 0 << "Sunday";
    QTest::newRow("Monday") << QDate(2023, 1, 9) << 1 << "Monday";
    QTest::newRow("Wednesday") << QDate(2023, 1, 11) << 3 << "Wednesday";
    QTest::newRow("Saturday") << QDate(2023, 1, 14) << 6 << "Saturday";
    QTest::newRow("leap day") << QDate(2024, 2, 29) << 4 << "Thursday";
    QTest::newRow("millennium") << QDate(2000, 1, 1) << 6 << "Saturday";
    QTest::newRow("before 1970") << QDate(1969, 7, 20) << 0 << "Sunday";
}

void tst_Calendar::dayIndexCountsFromSunday()
{
    QFETCH(QDate, date);
    QFETCH(int, index);
    QFETCH(QString, name);
    QCOMPARE(dayIndex(date), index);
    QCOMPARE(dayName(date), name);
}

void tst_Calendar::shortDateFollowsLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");

    // Qt's own C format would be "8 Jan 2023"; the C locale stands for "no regional settings".
    QTest::newRow("C") << QLocale::c() << QDate(2023, 1, 8) << "1/8/23";
    QTest::newRow("C two-digit year") << QLocale::c() << QDate(2005, 3, 4) << "3/4/05";
    QTest::newRow("C December") << QLocale::c() << QDate(1999, 12, 25) << "12/25/99";
    QTest::newRow("POSIX") << QLocale("POSIX") << QDate(2023, 1, 8) << "1/8/23";
    QTest::newRow("en_US") << QLocale("en_US") << QDate(2023, 1, 8) << "1/8/23";
    QTest::newRow("en_GB") << QLocale("en_GB") << QDate(2023, 1, 8) << "08/01/2023";
    QTest::newRow("de_DE") << QLocale("de_DE") << QDate(2023, 1, 8) << "08.01.23";
}

void tst_Calendar::shortDateFollowsLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(shortDateText(date, locale), text);
}

void tst_Calendar::longTimeFollowsLocaleWithoutZone_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");

    QTest::newRow("C afternoon") << QLocale::c() << QTime(15, 4, 5) << "3:04:05 pm";
    QTest::newRow("C morning") << QLocale::c() << QTime(9, 5, 7) << "9:05:07 am";
    QTest::newRow("C midnight") << QLocale::c() << QTime(0, 0, 0) << "12:00:00 am";
    QTest::newRow("C noon") << QLocale::c() << QTime(12, 0, 0) << "12:00:00 pm";
    QTest::newRow("C last second") << QLocale::c() << QTime(23, 59, 59) << "11:59:59 pm";
    QTest::newRow("POSIX") << QLocale("POSIX") << QTime(15, 4, 5) << "3:04:05 pm";
    QTest::newRow("en_US afternoon") << QLocale("en_US") << QTime(15, 4, 5) << "3:04:05 PM";
    QTest::newRow("en_US midnight") << QLocale("en_US") << QTime(0, 0, 9) << "12:00:09 AM";
    QTest::newRow("en_GB afternoon") << QLocale("en_GB") << QTime(15, 4, 5) << "15:04:05";
    QTest::newRow("en_GB morning") << QLocale("en_GB") << QTime(9, 5, 7) << "09:05:07";
    QTest::newRow("de_DE") << QLocale("de_DE") << QTime(15, 4, 5) << "15:04:05";
}

void tst_Calendar::longTimeFollowsLocaleWithoutZone()
{
    QFETCH(QLocale, locale);
    QFETCH(QTime, time);
    QFETCH(QString, text);
    QCOMPARE(longTimeText(time, locale), text);
}

void tst_Calendar::zoneFieldsAreStripped_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("stripped");

    QTest::newRow("zone after") << "HH:mm:ss t" << "HH:mm:ss";
    QTest::newRow("zone after marker") << "h:mm:ss AP t" << "h:mm:ss AP";
    QTest::newRow("zone first") << "t HH:mm:ss" << "HH:mm:ss";
    QTest::newRow("zone first, marker last") << "t h:mm:ss AP" << "h:mm:ss AP";
    QTest::newRow("parentheses") << "HH:mm:ss (t)" << "HH:mm:ss";
    QTest::newRow("brackets") << "APh:mm:ss [t]" << "APh:mm:ss";
    QTest::newRow("comma") << "h:mm:ss AP, t" << "h:mm:ss AP";
    QTest::newRow("long zone names") << "HH:mm:ss tttt" << "HH:mm:ss";
    QTest::newRow("two-letter zone") << "HH:mm:ss tt" << "HH:mm:ss";
    QTest::newRow("narrow no-break space") << QString("h:mm:ss\u202FAP\u202Ft") << QString("h:mm:ss\u202FAP");
    // A t inside quotes is text of the locale, not a zone.
    QTest::newRow("quoted t kept") << "'at' HH:mm:ss t" << "'at' HH:mm:ss";
    QTest::newRow("quoted units kept") << "H 'h' mm 'min' ss 's' t" << "H 'h' mm 'min' ss 's'";
    QTest::newRow("quoted prefix with brackets") << "'Klock' H.mm:ss (t)" << "'Klock' H.mm:ss";
    QTest::newRow("escaped quote") << "'it''s' HH:mm:ss t" << "'it''s' HH:mm:ss";
    QTest::newRow("no zone") << "HH:mm:ss" << "HH:mm:ss";
}

void tst_Calendar::zoneFieldsAreStripped()
{
    QFETCH(QString, format);
    QFETCH(QString, stripped);
    QCOMPARE(timeFormatWithoutZone(format), stripped);
}

void tst_Calendar::noLocaleKeepsAZone_data()
{
    QTest::addColumn<QLocale>("locale");
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale &locale : locales)
        QTest::newRow(qPrintable(locale.bcp47Name())) << locale;
}

void tst_Calendar::noLocaleKeepsAZone()
{
    // Every long format Qt knows keeps its seconds and loses its zone and the spacing around it.
    QFETCH(QLocale, locale);
    const QString format = timeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat));
    QVERIFY2(!unquoted(format).contains(QLatin1Char('t')), qPrintable(format));
    QVERIFY2(unquoted(format).contains(QLatin1Char('s')), qPrintable(format));
    QVERIFY2(format == format.trimmed(), qPrintable(format));

    const QTime time(15, 4, 5);
    const QString zone = QDateTime(QDate(2023, 1, 8), time).timeZoneAbbreviation();
    const QString text = longTimeText(time, locale);
    QVERIFY2(zone.isEmpty() || !text.contains(zone), qPrintable(text));
}

void tst_Calendar::panelTextLeadsWithThreeSpaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("panel");

    QTest::newRow("empty") << QString() << "   ";
    QTest::newRow("date") << "1/8/23" << "   1/8/23";
    QTest::newRow("time") << "3:04:05 pm" << "   3:04:05 pm";
    QTest::newRow("own spaces kept") << " x " << "    x ";
}

void tst_Calendar::panelTextLeadsWithThreeSpaces()
{
    QFETCH(QString, text);
    QFETCH(QString, panel);
    QCOMPARE(panelText(text), panel);
}

void tst_Calendar::clockReadsTheTestSource()
{
    Clock::setNowForTesting([] { return sundayEvening; });
    QCOMPARE(Clock::now(), sundayEvening);
    QCOMPARE(dayName(Clock::now().date()), QStringLiteral("Sunday"));
}

void tst_Calendar::emptySourceRestoresRealClock()
{
    Clock::setNowForTesting([] { return sundayEvening; });
    Clock::setNowForTesting({});
    // Reads the real clock once; nothing waits on it.
    const QDateTime now = Clock::now();
    QVERIFY(now.isValid());
    QVERIFY(now != sundayEvening);
    QCOMPARE(now.timeSpec(), Qt::LocalTime);
}

QTEST_GUILESS_MAIN(tst_Calendar)
#include "tst_Calendar.moc"
