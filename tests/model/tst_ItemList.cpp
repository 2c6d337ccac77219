#include "model/ItemList.h"
#include "model/TextLines.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <QTest>

class tst_ItemList : public QObject
{
    Q_OBJECT

private slots:
    void sortsLines_data();
    void sortsLines();
    void editorTextEndsEveryLine_data();
    void editorTextEndsEveryLine();
    void collatorFollowsSystemLocaleIgnoringCase();
    void sortsByTheLocalesCollation_data();
    void sortsByTheLocalesCollation();
};

void tst_ItemList::sortsLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("sorted");

    QTest::newRow("case ignored") << QStringList{"Salmon", "apples", "Beans"}
                                  << QStringList{"apples", "Beans", "Salmon"};
    QTest::newRow("empty line first") << QStringList{"Salmon", "apples", "", "Beans"}
                                      << QStringList{"", "apples", "Beans", "Salmon"};
    // Three line breaks after the last name leave two empty lines.
    QTest::newRow("two empty lines") << QStringList{"Salmon", "apples", "Beans", "", ""}
                                     << QStringList{"", "", "apples", "Beans", "Salmon"};
    QTest::newRow("empty list") << QStringList() << QStringList();
    QTest::newRow("only an empty line") << QStringList{""} << QStringList{""};
    QTest::newRow("duplicates kept") << QStringList{"Tea", "Bread", "Tea"}
                                     << QStringList{"Bread", "Tea", "Tea"};
    // Names equal but for case keep the order they came in.
    QTest::newRow("equal lines stable") << QStringList{"pear", "Apple", "apple", "APPLE"}
                                        << QStringList{"Apple", "apple", "APPLE", "pear"};
    QTest::newRow("equal lines stable, reversed") << QStringList{"APPLE", "apple", "Apple", "pear"}
                                                  << QStringList{"APPLE", "apple", "Apple", "pear"};
    QTest::newRow("already sorted") << QStringList{"", "apples", "Beans", "Y", "yoghurt"}
                                    << QStringList{"", "apples", "Beans", "Y", "yoghurt"};
    // Spaces are part of a name; a lone space is not an empty line.
    QTest::newRow("space is not empty") << QStringList{"b", " ", ""} << QStringList{"", " ", "b"};
    // Letters compare as lower case, so "_" (between the two cases in code order) comes first.
    QTest::newRow("prefix first, signs by code") << QStringList{"apples", "Apple", "a_", "_b"}
                                                 << QStringList{"_b", "a_", "Apple", "apples"};
}

void tst_ItemList::sortsLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, sorted);

    QCollator collator{QLocale(QLocale::English, QLocale::UnitedStates)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QCOMPARE(sortItemLines(lines, collator), sorted);
    // The C locale compares code points without a collation table; the order must hold there too.
    QCOMPARE(sortItemLines(lines, [] {
                 QCollator c{QLocale::c()};
                 c.setCaseSensitivity(Qt::CaseInsensitive);
                 return c;
             }()),
             sorted);
}

void tst_ItemList::editorTextEndsEveryLine_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty list") << QStringList() << QString();
    QTest::newRow("one empty line") << QStringList{""} << "\r\n";
    QTest::newRow("names") << QStringList{"apples", "Beans", "Salmon"} << "apples\r\nBeans\r\nSalmon\r\n";
    QTest::newRow("leading empty lines") << QStringList{"", "", "apples"} << "\r\n\r\napples\r\n";
}

void tst_ItemList::editorTextEndsEveryLine()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    QCOMPARE(listFileText(lines), text);
}

void tst_ItemList::collatorFollowsSystemLocaleIgnoringCase()
{
    const QCollator collator = itemCollator();
    QCOMPARE(collator.locale(), QLocale::system());
    QCOMPARE(collator.caseSensitivity(), Qt::CaseInsensitive);
    QCOMPARE(sortItemLines({"Salmon", "apples", "Beans"}, collator), (QStringList{"apples", "Beans", "Salmon"}));
}

void tst_ItemList::sortsByTheLocalesCollation_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("C, ASCII and other lines mixed") << "C";
    QTest::newRow("English") << "en_US";
    QTest::newRow("German") << "de_DE";
    QTest::newRow("Swedish") << "sv_SE";
}

// Sorting by keys gives the order the collator's own comparison gives, case ignored, ties stable.
void tst_ItemList::sortsByTheLocalesCollation()
{
    QFETCH(QString, locale);
    QCollator collator{QLocale(locale)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const QStringList lines{"zebra", "\u00c4pfel", "apple", "", "Apple", "\u00e5l", "Zoo", "apfel",
                            "APPLE", "oval", "\u00f6l", "ol", "10 push-ups", "9 squats", ""};
    QStringList expected = lines;
    std::stable_sort(expected.begin(), expected.end(), [&](const QString &a, const QString &b) {
        if (a.isEmpty() || b.isEmpty())
            return a.isEmpty() && !b.isEmpty();
        return collator.compare(a, b) < 0;
    });
    QCOMPARE(sortItemLines(lines, collator), expected);
    // Case ignored: the three spellings of "apple" keep the order they were given in.
    const QStringList sorted = sortItemLines(lines, collator);
    QCOMPARE(sorted.indexOf("apple") + 1, sorted.indexOf("Apple"));
    QCOMPARE(sorted.indexOf("Apple") + 1, sorted.indexOf("APPLE"));
}

QTEST_GUILESS_MAIN(tst_ItemList)
#include "tst_ItemList.moc"
