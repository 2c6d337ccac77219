#include "storage/TextEncoding.h"

#include <QTest>

class TestTextEncoding : public QObject
{
    Q_OBJECT

private slots:
    void choosesEncoding_data();
    void choosesEncoding();
    void everyByteRoundTripsThroughWindows1252();
    void mapsWindows1252Characters_data();
    void mapsWindows1252Characters();
    void fallsBackToUtf8ForUnrepresentableText_data();
    void fallsBackToUtf8ForUnrepresentableText();
};

void TestTextEncoding::choosesEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("ASCII") << QByteArray("101\r\n8\r\n") << true;
    QTest::newRow("two-byte") << QByteArray("caf\xC3\xA9") << true;
    QTest::newRow("three-byte euro") << QByteArray("\xE2\x82\xAC") << true;
    QTest::newRow("four-byte") << QByteArray("\xF0\x9F\x8D\x8E") << true;
    QTest::newRow("largest code point") << QByteArray("\xF4\x8F\xBF\xBF") << true;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF" "a") << true;
    QTest::newRow("NUL inside") << QByteArray("a\0b", 3) << true;
    QTest::newRow("Windows-1252 e acute") << QByteArray("caf\xE9") << false;
    QTest::newRow("lone continuation") << QByteArray("\x80") << false;
    QTest::newRow("overlong two-byte") << QByteArray("\xC0\xAF") << false;
    QTest::newRow("overlong three-byte") << QByteArray("\xE0\x80\xAF") << false;
    QTest::newRow("overlong four-byte") << QByteArray("\xF0\x80\x80\xAF") << false;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("F5 lead") << QByteArray("\xF5\x80\x80\x80") << false;
    QTest::newRow("cut at end") << QByteArray("ab\xE2\x82") << false;
    QTest::newRow("bad third byte") << QByteArray("\xE2\x82" "A") << false;
}

void TestTextEncoding::choosesEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    const TextEncoding::Decoded decoded = TextEncoding::decode(bytes);
    QCOMPARE(decoded.encoding, utf8 ? Encoding::Utf8 : Encoding::Windows1252);
    // Whichever way it was read, the same bytes come back.
    QCOMPARE(TextEncoding::encode(decoded.text, decoded.encoding).bytes, bytes);
}

void TestTextEncoding::everyByteRoundTripsThroughWindows1252()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    const TextEncoding::Decoded decoded = TextEncoding::decode(bytes);
    QCOMPARE(decoded.encoding, Encoding::Windows1252);
    QCOMPARE(decoded.text.size(), 256);
    const TextEncoding::Encoded encoded = TextEncoding::encode(decoded.text, Encoding::Windows1252);
    QCOMPARE(encoded.encoding, Encoding::Windows1252);
    QCOMPARE(encoded.bytes, bytes);
}

void TestTextEncoding::mapsWindows1252Characters_data()
{
    QTest::addColumn<uchar>("byte");
    QTest::addColumn<char16_t>("character");
    QTest::newRow("euro") << uchar(0x80) << char16_t(0x20AC);
    QTest::newRow("unassigned 81") << uchar(0x81) << char16_t(0x0081);
    QTest::newRow("unassigned 8D") << uchar(0x8D) << char16_t(0x008D);
    QTest::newRow("unassigned 8F") << uchar(0x8F) << char16_t(0x008F);
    QTest::newRow("unassigned 90") << uchar(0x90) << char16_t(0x0090);
    QTest::newRow("unassigned 9D") << uchar(0x9D) << char16_t(0x009D);
    QTest::newRow("oe ligature") << uchar(0x9C) << char16_t(0x0153);
    QTest::newRow("Y diaeresis") << uchar(0x9F) << char16_t(0x0178);
    QTest::newRow("no-break space") << uchar(0xA0) << char16_t(0x00A0);
    QTest::newRow("y diaeresis") << uchar(0xFF) << char16_t(0x00FF);
    QTest::newRow("tab is a blank as it stands") << uchar(0x09) << char16_t(0x0009);
}

void TestTextEncoding::mapsWindows1252Characters()
{
    QFETCH(uchar, byte);
    QFETCH(char16_t, character);
    // The y diaeresis after it keeps the byte from passing for UTF-8.
    const TextEncoding::Decoded decoded = TextEncoding::decode(QByteArray(1, char(byte)) + '\xFF');
    QCOMPARE(decoded.encoding, Encoding::Windows1252);
    QCOMPARE(decoded.text, QString(QChar(character)) + QChar(0xFF));
}

void TestTextEncoding::fallsBackToUtf8ForUnrepresentableText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    QTest::newRow("ASCII") << "Apples" << true;
    QTest::newRow("Latin-1") << QStringLiteral("caf\u00e9") << true;
    QTest::newRow("euro") << QStringLiteral("\u20ac5") << true;
    QTest::newRow("C1 without a byte") << QStringLiteral("\u0080") << false;
    QTest::newRow("Chinese") << QStringLiteral("\u4e2d") << false;
    QTest::newRow("Greek") << QStringLiteral("\u03b1") << false;
}

void TestTextEncoding::fallsBackToUtf8ForUnrepresentableText()
{
    QFETCH(QString, text);
    QFETCH(bool, fits);
    const TextEncoding::Encoded inWindows1252 = TextEncoding::encode(text, Encoding::Windows1252);
    QCOMPARE(inWindows1252.encoding, fits ? Encoding::Windows1252 : Encoding::Utf8);
    if (!fits)
        QCOMPARE(inWindows1252.bytes, text.toUtf8());
    QCOMPARE(TextEncoding::encode(text, Encoding::Utf8).encoding, Encoding::Utf8);
}

QTEST_GUILESS_MAIN(TestTextEncoding)
#include "tst_textencoding.moc"
