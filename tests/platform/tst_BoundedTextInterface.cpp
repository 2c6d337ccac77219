// Boundary queries on a text: the pieces at, before and after an offset, and an answer at every
// offset, the end of the text and beyond included, where Qt 6.4's own word query never returns.

#include "platform/BoundedTextInterface.h"

#include <QTest>

namespace {

// The least text interface: a fixed text with the caret at a given place.
class FixedText : public BoundedTextInterface
{
public:
    FixedText(const QString &text, int caret)
        : m_text(text)
        , m_caret(caret)
    {
    }

    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return m_caret; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override { return m_text.mid(startOffset, endOffset - startOffset); }
    int characterCount() const override { return int(m_text.size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}

private:
    QString m_text;
    int m_caret;
};

} // namespace

class TestBoundedTextInterface : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void wholeTextIsOneAttributeRun_data();
    void wholeTextIsOneAttributeRun();
};

void TestBoundedTextInterface::answers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("query"); // -1 before, 0 at, 1 after
    QTest::addColumn<int>("boundary");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    const int word = QAccessible::WordBoundary;
    const int chr = QAccessible::CharBoundary;
    const int line = QAccessible::LineBoundary;
    const int sentence = QAccessible::SentenceBoundary;
    const int whole = QAccessible::NoBoundary;
    // The speed box: the word at its end is where Qt's own query spins for ever.
    QTest::newRow("word at start") << "10" << 0 << word << 0 << "10" << 0 << 2;
    QTest::newRow("word inside") << "10" << 0 << word << 1 << "10" << 0 << 2;
    QTest::newRow("word at end") << "10" << 0 << word << 2 << "" << 2 << 2;
    QTest::newRow("word past end") << "10" << 0 << word << 3 << "" << 2 << 2;
    QTest::newRow("word at -1 is the end") << "10" << 0 << word << -1 << "" << 2 << 2;
    QTest::newRow("word at caret") << "10" << 0 << word << -2 << "10" << 0 << 2;
    QTest::newRow("word before end") << "10" << -1 << word << 2 << "10" << 0 << 2;
    QTest::newRow("word before start") << "10" << -1 << word << 0 << "" << 0 << 0;
    QTest::newRow("word after start") << "10" << 1 << word << 0 << "" << 2 << 2;
    QTest::newRow("char at end") << "10" << 0 << chr << 2 << "" << 2 << 2;
    QTest::newRow("char at 1") << "10" << 0 << chr << 1 << "0" << 1 << 2;
    QTest::newRow("char after 0") << "10" << 1 << chr << 0 << "0" << 1 << 2;
    QTest::newRow("char before 1") << "10" << -1 << chr << 1 << "1" << 0 << 1;
    QTest::newRow("line at end is the last line") << "10" << 0 << line << 2 << "10" << 0 << 2;
    QTest::newRow("line past end") << "10" << 0 << line << 3 << "" << 2 << 2;
    QTest::newRow("whole at end") << "10" << 0 << whole << 2 << "10" << 0 << 2;
    QTest::newRow("whole before") << "10" << -1 << whole << 1 << "" << 0 << 0;
    QTest::newRow("empty text") << "" << 0 << word << 0 << "" << 0 << 0;
    QTest::newRow("empty text, line") << "" << 0 << line << 0 << "" << 0 << 0;

    const QString two = QStringLiteral("Runner Beans\nSalmon");
    QTest::newRow("space is a piece") << two << 0 << word << 6 << " " << 6 << 7;
    QTest::newRow("word after a word") << two << 1 << word << 0 << " " << 6 << 7;
    QTest::newRow("last word at its end") << two << 0 << word << 19 << "" << 19 << 19;
    QTest::newRow("last word before the end") << two << -1 << word << 19 << "Salmon" << 13 << 19;
    QTest::newRow("first line with its line feed") << two << 0 << line << 3 << "Runner Beans\n" << 0 << 13;
    QTest::newRow("line after the first") << two << 1 << line << 3 << "Salmon" << 13 << 19;
    QTest::newRow("line before the last at the end") << two << -1 << line << 19 << "Runner Beans\n" << 0 << 13;
    QTest::newRow("nothing after the last line") << two << 1 << line << 15 << "" << 19 << 19;
    QTest::newRow("line after a final line feed") << "Salmon\n" << 0 << line << 7 << "" << 7 << 7;
    QTest::newRow("sentence at end") << "Go. Now." << 0 << sentence << 8 << "" << 8 << 8;
    QTest::newRow("sentence inside") << "Go. Now." << 0 << sentence << 5 << "Now." << 4 << 8;
}

void TestBoundedTextInterface::answers()
{
    QFETCH(QString, text);
    QFETCH(int, query);
    QFETCH(int, boundary);
    QFETCH(int, offset);
    const FixedText fixed(text, 1);
    const auto type = QAccessible::TextBoundaryType(boundary);
    int start = -5;
    int end = -5;
    const QString piece = query < 0 ? fixed.textBeforeOffset(offset, type, &start, &end)
        : query > 0                 ? fixed.textAfterOffset(offset, type, &start, &end)
                                    : fixed.textAtOffset(offset, type, &start, &end);
    QTEST(piece, "piece");
    QTEST(start, "start");
    QTEST(end, "end");
}

void TestBoundedTextInterface::wholeTextIsOneAttributeRun_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::newRow("first character") << 0 << 0 << 2;
    QTest::newRow("last character") << 1 << 0 << 2;
    QTest::newRow("end") << 2 << 2 << 2;
    QTest::newRow("past the end") << 5 << 2 << 2;
    QTest::newRow("before the start") << -3 << 0 << 0;
}

// A reader joins the runs to find the text it says; a run ending at its own offset would lose
// the last character.
void TestBoundedTextInterface::wholeTextIsOneAttributeRun()
{
    QFETCH(int, offset);
    const FixedText fixed(QStringLiteral("10"), 2);
    int start = -5;
    int end = -5;
    QCOMPARE(fixed.attributes(offset, &start, &end), QString());
    QTEST(start, "start");
    QTEST(end, "end");
}

QTEST_MAIN(TestBoundedTextInterface)
#include "tst_BoundedTextInterface.moc"
