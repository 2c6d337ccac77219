#include "platform/Memo.h"

#include <QApplication>
#include <QTest>

class TestMemo : public QObject
{
    Q_OBJECT

private slots:
    void textComesBackAsSet_data();
    void textComesBackAsSet();
    void editingOneLineKeepsTheOthers();
    void pastedCharactersComeBack_data();
    void pastedCharactersComeBack();
    void tabMovesTheFocus_data();
    void tabMovesTheFocus();
};

void TestMemo::textComesBackAsSet_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("shownLines");
    QTest::newRow("empty") << QString() << 1;
    QTest::newRow("lines, final break") << QStringLiteral("Apples\r\nBeans\r\n") << 3;
    QTest::newRow("no final break") << QStringLiteral("Apples\r\nBeans") << 2;
    QTest::newRow("empty lines") << QStringLiteral("\r\n\r\nX\r\n") << 4;
    QTest::newRow("tab and blanks") << QStringLiteral("\t a \r\n  ") << 2;
    // The text box's plain text would make these a space and line breaks.
    QTest::newRow("no-break space") << QStringLiteral("Mixed\u00a0nuts\r\n") << 2;
    QTest::newRow("line separator") << QStringLiteral("one\u2028two\r\nthree") << 2;
    QTest::newRow("paragraph separator") << QStringLiteral("one\u2029two\u2028three") << 1;
    QTest::newRow("separators beside private-use characters")
        << QStringLiteral("\ue000\u2028\ue001\u2029\ue002\r\n\ue003") << 2;
}

void TestMemo::textComesBackAsSet()
{
    QFETCH(QString, text);
    QFETCH(int, shownLines);
    Memo memo;
    memo.setText(text);
    QCOMPARE(memo.text(), text);
    // Each line the box shows is exactly one line of the text.
    QCOMPARE(memo.document()->blockCount(), shownLines);
}

void TestMemo::editingOneLineKeepsTheOthers()
{
    Memo memo;
    memo.setText(QStringLiteral("Mixed\u00a0nuts\r\nTea\u2029time\r\n"));
    memo.show();
    QTextCursor cursor = memo.textCursor();
    cursor.movePosition(QTextCursor::End);
    memo.setTextCursor(cursor);
    QTest::keyClicks(&memo, QStringLiteral("Figs"));
    QTest::keyClick(&memo, Qt::Key_Return);
    QCOMPARE(memo.text(), QStringLiteral("Mixed\u00a0nuts\r\nTea\u2029time\r\nFigs\r\n"));
}

void TestMemo::pastedCharactersComeBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pasted");
    // Private-use characters were once the box's own stand-ins for the separators.
    QTest::newRow("private use into separators")
        << QStringLiteral("Tea\u2028time\u2029\r\n") << QStringLiteral("\ue000\ue001");
    QTest::newRow("private use into plain text") << QStringLiteral("Tea") << QStringLiteral("\ue000\ue001\uf8ff");
    QTest::newRow("separators") << QStringLiteral("Tea") << QStringLiteral("\u2028\u2029");
}

void TestMemo::pastedCharactersComeBack()
{
    QFETCH(QString, text);
    QFETCH(QString, pasted);
    Memo memo;
    memo.setText(text);
    QTextCursor cursor = memo.textCursor();
    cursor.movePosition(QTextCursor::End);
    memo.setTextCursor(cursor);
    memo.insertPlainText(pasted);
    // A pasted paragraph separator is a line break of the box, as typed Enter is.
    QCOMPARE(memo.text(), text + QString(pasted).replace(QChar::ParagraphSeparator, QLatin1String("\r\n")));
}

void TestMemo::tabMovesTheFocus_data()
{
    QTest::addColumn<bool>("forward");
    QTest::newRow("tab") << true;
    QTest::newRow("shift+tab") << false;
}

// A tab typed into an item list would be saved into its file; Tab leaves the box instead.
void TestMemo::tabMovesTheFocus()
{
    QFETCH(bool, forward);
    QWidget window;
    auto *before = new Memo(&window);
    auto *memo = new Memo(&window);
    auto *after = new Memo(&window);
    memo->setText(QStringLiteral("Apples"));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    memo->setFocus(Qt::OtherFocusReason);
    if (forward)
        QTest::keyClick(memo, Qt::Key_Tab);
    else
        QTest::keyClick(memo, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), forward ? after : before);
    QCOMPARE(memo->text(), QStringLiteral("Apples"));
}

QTEST_MAIN(TestMemo)
#include "tst_Memo.moc"
