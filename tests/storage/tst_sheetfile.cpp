#include "common/FileHelpers.h"
#include "model/SheetData.h"
#include "model/AppError.h"
#include "storage/DataFolder.h"
#include "storage/SheetFile.h"
#include "storage/TextEncoding.h"
#include "model/TextLines.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QStringList dayTitles{"", "MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};

// A week sheet as the window has it before any file was read: design titles, then 101 rows.
void makeFreshSheet(SheetData &sheet)
{
    sheet.setColCount(8);
    sheet.setRowCount(100);
    sheet.setColTitles(dayTitles);
    sheet.setRowTitles({"", "Runner Beans", "Salmon", "Cauliflower"});
    sheet.setRowCount(101);
}

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(VIV_TEST_DATA "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}

// A random cell text mixing what a field has to survive: separators, quotes, blanks, control
// characters, accented and non-Latin letters. CR, LF and NUL are left out: they end a line or the
// whole text of any data file, so no cell can carry them.
QString randomCell(QRandomGenerator &random, bool windows1252)
{
    static const QString pool = QStringLiteral(",\"  \t\x01\x1f\x7f" "aZ09Y-$"
                                               "\u00e9\u00ff\u20ac\u0153\u0081\u00a0\u00c3\u4e2d");
    // The last character of the pool has no Windows-1252 byte.
    const int poolSize = int(pool.size()) - (windows1252 ? 1 : 0);
    const int length = random.bounded(0, 8);
    QString text;
    for (int i = 0; i < length; ++i)
        text += pool.at(random.bounded(poolSize));
    return text;
}

} // namespace

class TestSheetFile : public QObject
{
    Q_OBJECT

private slots:
    void freshSheetFile();
    void workedExample();
    void fieldText_data();
    void fieldText();
    void parsesRowLine_data();
    void parsesRowLine();
    void loadsRowLineIntoCells_data();
    void loadsRowLineIntoCells();
    void loadingAnnouncesLoadedCells();
    void singleColumnEmptyRowIsQuoted();
    void roundTripKeepsCells_data();
    void roundTripKeepsCells();
    void loadFailures_data();
    void loadFailures();
    void missingFileLeavesSheetUntouched();
    void hostileCountsChangeNothing_data();
    void hostileCountsChangeNothing();
    void countsBelowOneTakenAsOne();
    void rejectedFileIsKeptOnSave();
};

void TestSheetFile::freshSheetFile()
{
    // A first run in an empty folder: the sheet was never loaded, so empty cells are written as nothing.
    QTemporaryDir dir;
    DataFolder folder(dir.path());
    SheetData sheet;
    makeFreshSheet(sheet);
    SaveGrid(sheet, folder, QStringLiteral("Hfood.txt"));
    QCOMPARE(fileBytes(dir.filePath("Hfood.txt")), fixture("fresh_sheet.txt"));
}

void TestSheetFile::workedExample()
{
    // Start from the fresh file, read it as start-up does, take the item list's titles, mark,
    // and save: the loaded spaces come back quoted and each Sunday cell as nothing.
    QTemporaryDir dir;
    writeFile(dir.filePath("Hfood.txt"), fixture("fresh_sheet.txt"));
    DataFolder folder(dir.path());
    SheetData sheet;
    makeFreshSheet(sheet);
    LoadGrid(sheet, folder, QStringLiteral("hfood.txt"));
    sheet.setRowTitles({"", "Apples", "Runner Beans", "Salmon"});
    sheet.setCell(2, 1, QStringLiteral("Y"));
    sheet.setCell(1, 3, QStringLiteral("Y"));
    sheet.setCell(7, 3, QStringLiteral("Y"));
    SaveGrid(sheet, folder, QStringLiteral("Hfood.txt"));
    QCOMPARE(fileBytes(dir.filePath("Hfood.txt")), fixture("worked_example.txt"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Hfood.txt"});
}

void TestSheetFile::fieldText_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("field");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("plain") << "Apples" << "Apples";
    QTest::newRow("mark") << "Y" << "Y";
    QTest::newRow("space") << " " << "\" \"";
    QTest::newRow("inner space") << "Runner Beans" << "\"Runner Beans\"";
    QTest::newRow("comma") << "a,b" << "\"a,b\"";
    QTest::newRow("quote doubled") << "say \"hi\"" << "\"say \"\"hi\"\"\"";
    QTest::newRow("tab") << "a\tb" << "\"a\tb\"";
    QTest::newRow("code 1") << "a\x01" << "\"a\x01\"";
    QTest::newRow("DEL is no blank") << "a\x7f" << "a\x7f";
    QTest::newRow("no-break space is no blank") << QStringLiteral("a\u00a0b") << QStringLiteral("a\u00a0b");
}

void TestSheetFile::fieldText()
{
    QFETCH(QString, cell);
    QFETCH(QString, field);
    QCOMPARE(::fieldText(cell), field);
}

void TestSheetFile::parsesRowLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("empty line") << "" << QStringList();
    QTest::newRow("blanks only") << " \t " << QStringList();
    QTest::newRow("plain fields") << "a,b,c" << QStringList{"a", "b", "c"};
    QTest::newRow("two commas enclose empty") << "a,,b" << QStringList{"a", "", "b"};
    QTest::newRow("leading comma") << ",MON" << QStringList{"", "MON"};
    QTest::newRow("trailing comma starts nothing") << "a,b," << QStringList{"a", "b"};
    QTest::newRow("seven commas") << ",,,,,,," << QStringList(7, QString());
    QTest::newRow("quoted") << "\"Runner Beans\",Y" << QStringList{"Runner Beans", "Y"};
    QTest::newRow("doubled quotes") << "\"say \"\"hi\"\"\"" << QStringList{"say \"hi\""};
    QTest::newRow("quoted empty") << "\"\"" << QStringList{""};
    QTest::newRow("quoted comma") << "\"a,b\",c" << QStringList{"a,b", "c"};
    QTest::newRow("unclosed quote runs to end") << "\"abc,def" << QStringList{"abc,def"};
    QTest::newRow("unclosed after doubled") << "\"a\"\"" << QStringList{"a\""};
    QTest::newRow("blanks around comma") << "a \t, b" << QStringList{"a", "b"};
    QTest::newRow("leading blanks") << "  \x01" "a" << QStringList{"a"};
    QTest::newRow("blank run separates") << "a  b" << QStringList{"a", "b"};
    QTest::newRow("blank then comma then blank") << "a , , b" << QStringList{"a", "", "b"};
    QTest::newRow("text after closing quote") << "\"a\"b,c" << QStringList{"a", "b", "c"};
    QTest::newRow("quote inside plain field") << "a\"b" << QStringList{"a\"b"};
    QTest::newRow("control char separates") << "a\x1f" "b" << QStringList{"a", "b"};
    QTest::newRow("DEL is ordinary") << "a\x7f" "b" << QStringList{"a\x7f" "b"};
}

void TestSheetFile::parsesRowLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QCOMPARE(::parseRowLine(line), fields);
}

void TestSheetFile::loadsRowLineIntoCells_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("never-loaded Apples row")
        << "Apples,,Y,,,,," << QStringList{"Apples", " ", "Y", " ", " ", " ", " ", ""};
    QTest::newRow("more fields than columns dropped")
        << "0,1,2,3,4,5,6,7,8" << QStringList{"0", "1", "2", "3", "4", "5", "6", "7"};
    QTest::newRow("fewer fields leave the rest empty")
        << "a,b" << QStringList{"a", "b", "", "", "", "", "", ""};
    QTest::newRow("empty line empties the row") << "" << QStringList(8, QString());
}

void TestSheetFile::loadsRowLineIntoCells()
{
    QFETCH(QString, line);
    QFETCH(QStringList, cells);
    SheetData sheet(8, 2);
    for (int c = 0; c < 8; ++c)
        sheet.setCell(c, 1, QStringLiteral("old"));
    loadSheetText(sheet, listFileText({"2", "8", "", line}));
    QCOMPARE(sheet.rows(1), cells);
}

void TestSheetFile::loadingAnnouncesLoadedCells()
{
    // In the program the grid is connected before the sheet is loaded.
    SheetData sheet(3, 2);
    QSignalSpy changed(&sheet, &SheetData::cellChanged);
    loadSheetText(sheet, QStringLiteral("2\r\n3\r\na,b\r\n,c\r\n"));
    QCOMPARE(changed.size(), 4);
    QCOMPARE(changed.at(0), (QVariantList{0, 0}));
    QCOMPARE(changed.at(1), (QVariantList{1, 0}));
    QCOMPARE(changed.at(2), (QVariantList{0, 1}));
    QCOMPARE(changed.at(3), (QVariantList{1, 1}));
    QCOMPARE(sheet.rows(1), (QStringList{" ", "c", ""}));
}

void TestSheetFile::singleColumnEmptyRowIsQuoted()
{
    SheetData sheet(1, 2);
    sheet.setCell(0, 1, QStringLiteral("x"));
    QCOMPARE(sheetFileText(sheet), QStringLiteral("2\r\n1\r\n\"\"\r\nx\r\n"));
    SheetData loaded(1, 1);
    loadSheetText(loaded, sheetFileText(sheet));
    QCOMPARE(loaded.cell(0, 0), QStringLiteral(" "));
}

void TestSheetFile::roundTripKeepsCells_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("windows1252");
    for (quint32 seed = 1; seed <= 20; ++seed) {
        QTest::addRow("UTF-8 file, seed %u", seed) << seed << false;
        QTest::addRow("Windows-1252 file, seed %u", seed) << seed << true;
    }
}

void TestSheetFile::roundTripKeepsCells()
{
    QFETCH(quint32, seed);
    QFETCH(bool, windows1252);
    QRandomGenerator random(seed);
    const int cols = random.bounded(1, 10);
    const int rows = random.bounded(1, 30);
    SheetData sheet(cols, rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            sheet.setCell(c, r, randomCell(random, windows1252));
    }
    // Through real files, so the encoding choice is part of the round trip; a data file's name,
    // the only kind the folder saves.
    QTemporaryDir dir;
    DataFolder folder(dir.path());
    if (windows1252) {
        // The file was last read as Windows-1252, so it is written back in it; the accented
        // corner keeps it from passing for UTF-8 when read again.
        writeFile(dir.filePath("EXEsave.txt"), "caf\xE9");
        folder.readText(QStringLiteral("EXEsave.txt"));
        sheet.setCell(0, 0, QStringLiteral("caf\u00e9"));
    }
    SaveGrid(sheet, folder, QStringLiteral("EXEsave.txt"));
    SheetData loaded;
    DataFolder reader(dir.path());
    LoadGrid(loaded, reader, QStringLiteral("EXEsave.txt"));
    QCOMPARE(TextEncoding::decode(fileBytes(dir.filePath("EXEsave.txt"))).encoding,
             windows1252 ? Encoding::Windows1252 : Encoding::Utf8);
    QCOMPARE(loaded.colCount(), cols);
    QCOMPARE(loaded.rowCount(), rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const QString original = sheet.cell(c, r);
            const bool becomesSpace = original.isEmpty() && (c < cols - 1 || cols == 1);
            QCOMPARE(loaded.cell(c, r), becomesSpace ? QStringLiteral(" ") : original);
        }
    }
}

void TestSheetFile::loadFailures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("colCount");
    QTest::addColumn<QStringList>("lastRow");
    // The sheet starts as 3 columns x 2 rows holding "old" everywhere.
    const QStringList old(3, QStringLiteral("old"));
    QTest::newRow("empty file") << QByteArray() << "List index out of bounds (0)" << 2 << 3 << old;
    QTest::newRow("one line") << QByteArray("4\r\n") << "List index out of bounds (1)" << 4 << 3 << old;
    QTest::newRow("garbled row count")
        << QByteArray("4x\r\n3\r\n") << "'4x' is not a valid integer value" << 2 << 3 << old;
    QTest::newRow("garbled column count")
        << QByteArray("4\r\n 3 \r\n") << "' 3 ' is not a valid integer value" << 4 << 3 << old;
    QTest::newRow("byte-order mark")
        << QByteArray("\xEF\xBB\xBF" "2\r\n3\r\n") << QStringLiteral("'[byte-order mark]2' is not a valid integer value")
        << 2 << 3 << old;
    // Rows before the gap are read; the index is that of the first missing line.
    QTest::newRow("too few row lines")
        << QByteArray("3\r\n3\r\na,b,c\r\nd,e,f\r\n") << "List index out of bounds (4)" << 3 << 3
        << QStringList{"d", "e", "f"};
}

void TestSheetFile::loadFailures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(int, rowCount);
    QFETCH(int, colCount);
    QFETCH(QStringList, lastRow);
    QTemporaryDir dir;
    writeFile(dir.filePath("indsave.txt"), bytes);
    DataFolder folder(dir.path());
    SheetData sheet(3, 2);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c)
            sheet.setCell(c, r, QStringLiteral("old"));
    }
    QCOMPARE(errorOf([&] { LoadGrid(sheet, folder, QStringLiteral("indsave.txt")); }), message);
    QCOMPARE(sheet.rowCount(), rowCount);
    QCOMPARE(sheet.colCount(), colCount);
    QCOMPARE(sheet.rows(1), lastRow);
    QCOMPARE(folder.readState(QStringLiteral("indsave.txt")), DataFolder::ReadState::Failed);
}

void TestSheetFile::missingFileLeavesSheetUntouched()
{
    QTemporaryDir dir;
    DataFolder folder(dir.path());
    SheetData sheet(3, 2);
    QCOMPARE(errorOf([&] { LoadGrid(sheet, folder, QStringLiteral("indsave.txt")); }),
             QStringLiteral("Cannot open file indsave.txt"));
    QCOMPARE(sheet.rowCount(), 2);
    QCOMPARE(folder.readState(QStringLiteral("indsave.txt")), DataFolder::ReadState::Missing);
}

void TestSheetFile::hostileCountsChangeNothing_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("message");
    QTest::newRow("rows") << QStringList{"5000000", "8"}
                          << "Row count 5000000 in hfood.txt is larger than a sheet can hold (10000)";
    QTest::newRow("rows, hex") << QStringList{"$7FFFFFFF", "8"}
                               << "Row count 2147483647 in hfood.txt is larger than a sheet can hold (10000)";
    QTest::newRow("columns") << QStringList{"101", "100000"}
                             << "Column count 100000 in hfood.txt is larger than a sheet can hold (100)";
    QTest::newRow("columns, only two lines") << QStringList{"3", "101"}
                                             << "Column count 101 in hfood.txt is larger than a sheet can hold (100)";
}

void TestSheetFile::hostileCountsChangeNothing()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, message);
    SheetData sheet(8, 101);
    sheet.setCell(1, 1, QStringLiteral("Y"));
    QCOMPARE(errorOf([&] { loadSheetText(sheet, listFileText(lines), QStringLiteral("hfood.txt")); }), message);
    QCOMPARE(sheet.rowCount(), 101);
    QCOMPARE(sheet.colCount(), 8);
    QCOMPARE(sheet.cell(1, 1), QStringLiteral("Y"));
}

void TestSheetFile::countsBelowOneTakenAsOne()
{
    SheetData sheet(8, 101);
    loadSheetText(sheet, listFileText({"-5", "0", "Y,Z"}));
    QCOMPARE(sheet.rowCount(), 1);
    QCOMPARE(sheet.colCount(), 1);
    QCOMPARE(sheet.cell(0, 0), QStringLiteral("Y"));
    // The limits themselves are accepted.
    SheetData big(1, 1);
    QStringList lines{QString::number(SheetData::MaxRows), QString::number(SheetData::MaxCols)};
    for (int r = 0; r < SheetData::MaxRows; ++r)
        lines.append(QString());
    loadSheetText(big, listFileText(lines));
    QCOMPARE(big.rowCount(), SheetData::MaxRows);
    QCOMPARE(big.colCount(), SheetData::MaxCols);
}

void TestSheetFile::rejectedFileIsKeptOnSave()
{
    // A file of 101 and 8 with only 50 row lines: rows are read up to the gap, and the next save
    // writes all 101 rows while keeping the rejected file in the history.
    QByteArray bytes = "101\r\n8\r\n";
    for (int r = 0; r < 50; ++r)
        bytes += "x" + QByteArray::number(r) + ",Y\r\n";
    QTemporaryDir dir;
    writeFile(dir.filePath("EXEsave.txt"), bytes);
    DataFolder folder(dir.path());
    SheetData sheet(8, 100);
    QCOMPARE(errorOf([&] { LoadGrid(sheet, folder, QStringLiteral("EXEsave.txt")); }),
             QStringLiteral("List index out of bounds (52)"));
    QCOMPARE(sheet.cell(0, 49), QStringLiteral("x49"));
    SaveGrid(sheet, folder, QStringLiteral("EXEsave.txt"));
    QCOMPARE(keptVersions(dir.path(), "EXEsave.txt"), (QList<QPair<QByteArray, QString>>{{bytes, "rejected"}}));
    QCOMPARE(splitLines(QString::fromUtf8(fileBytes(dir.filePath("EXEsave.txt")))).size(), 103);
}

QTEST_GUILESS_MAIN(TestSheetFile)
#include "tst_sheetfile.moc"
