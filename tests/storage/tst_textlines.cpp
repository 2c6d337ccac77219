#include "storage/TextEncoding.h"
#include "model/TextLines.h"

#include <QTest>

class TestTextLines : public QObject
{
    Q_OBJECT

private slots:
    void splitsFileBytesIntoLines_data();
    void splitsFileBytesIntoLines();
    void writesListFile_data();
    void writesListFile();
    void makesEditorText_data();
    void makesEditorText();
    void replacesFirstLine_data();
    void replacesFirstLine();
};

void TestTextLines::splitsFileBytesIntoLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("only CR LF") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("only LF") << QByteArray("\n") << QStringList{""};
    QTest::newRow("no final end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("final end starts no line") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    QTest::newRow("lone LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nx") << QStringList{"", "", "x"};
    QTest::newRow("NUL ends text") << QByteArray("a\r\nb\0c\r\nd", 10) << QStringList{"a", "b"};
    QTest::newRow("NUL first") << QByteArray("\0abc", 4) << QStringList();
    QTest::newRow("NUL after line end") << QByteArray("a\r\n\0b", 5) << QStringList{"a"};
    QTest::newRow("tab and EOF char ordinary") << QByteArray("a\tb\x1a\r\n") << QStringList{"a\tb\x1a"};
    QTest::newRow("BOM belongs to line 1") << QByteArray("\xEF\xBB\xBF" "101\r\n")
                                          << QStringList{QStringLiteral("\uFEFF101")};
    QTest::newRow("Windows-1252 bytes") << QByteArray("caf\xE9\r\n\x80") << QStringList{"caf\u00E9", "\u20AC"};
}

void TestTextLines::splitsFileBytesIntoLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(splitLines(TextEncoding::decode(bytes).text), lines);
}

void TestTextLines::writesListFile_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty list") << QStringList() << "";
    QTest::newRow("one empty line") << QStringList{""} << "\r\n";
    QTest::newRow("last line ended too") << QStringList{"000450", "", "000030"} << "000450\r\n\r\n000030\r\n";
}

void TestTextLines::writesListFile()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    QCOMPARE(listFileText(lines), text);
    QCOMPARE(splitLines(text), lines);
}

void TestTextLines::makesEditorText_data()
{
    QTest::addColumn<QString>("fileText");
    QTest::addColumn<QString>("editor");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("CR LF kept") << "a\r\nb\r\n" << "a\r\nb\r\n";
    QTest::newRow("lone LF") << "a\nb" << "a\r\nb";
    QTest::newRow("lone CR") << "a\rb\r" << "a\r\nb\r\n";
    QTest::newRow("LF CR") << "a\n\rb" << "a\r\n\r\nb";
    QTest::newRow("NUL cuts") << QStringLiteral("Apples\r\nPe") + QChar(0) + QStringLiteral("ars\r\n")
                              << "Apples\r\nPe";
}

void TestTextLines::makesEditorText()
{
    QFETCH(QString, fileText);
    QFETCH(QString, editor);
    QCOMPARE(editorText(fileText), editor);
}

void TestTextLines::replacesFirstLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("empty") << "" << "300";
    QTest::newRow("no line break") << "150" << "300";
    QTest::newRow("rest kept, no final break") << "150\r\nnote" << "300\r\nnote";
    QTest::newRow("rest kept, final break") << "150\r\nnote\r\n" << "300\r\nnote\r\n";
    QTest::newRow("empty first line") << "\r\nx" << "300\r\nx";
}

void TestTextLines::replacesFirstLine()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(replaceFirstLine(text, QStringLiteral("300")), result);
}

QTEST_GUILESS_MAIN(TestTextLines)
#include "tst_textlines.moc"
