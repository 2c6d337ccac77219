// What a screen reader can do to a text box: select, move the caret, and edit as typing does, with
// offsets outside the text held to it, and nothing at all in a read-only box.

#include "platform/LineEditAccessible.h"
#include "platform/MemoAccessible.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

class TestTextBoxAccessible : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void editsAsTyping_data();
    void editsAsTyping();
    void readOnlyBoxRefusesEdits_data();
    void readOnlyBoxRefusesEdits();

private:
    void addKinds();
    std::unique_ptr<QWidget> makeBox(const QString &kind, const QString &text, bool readOnly) const;
    static QString boxText(QWidget *box);
};

void TestTextBoxAccessible::initTestCase()
{
    LineEditAccessible::install();
    MemoAccessible::install();
}

void TestTextBoxAccessible::addKinds()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("one-line box") << "line";
    QTest::newRow("multi-line box") << "memo";
}

std::unique_ptr<QWidget> TestTextBoxAccessible::makeBox(const QString &kind, const QString &text, bool readOnly) const
{
    if (kind == QLatin1String("line")) {
        auto box = std::make_unique<QLineEdit>(text);
        box->setReadOnly(readOnly);
        return box;
    }
    auto box = std::make_unique<QPlainTextEdit>(text);
    box->setReadOnly(readOnly);
    return box;
}

QString TestTextBoxAccessible::boxText(QWidget *box)
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return line->text();
    return static_cast<QPlainTextEdit *>(box)->toPlainText();
}

void TestTextBoxAccessible::editsAsTyping_data()
{
    addKinds();
}

void TestTextBoxAccessible::editsAsTyping()
{
    QFETCH(QString, kind);
    const auto box = makeBox(kind, QStringLiteral("Tea and cake"), false);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box.get());
    QVERIFY(accessible);
    QAccessibleTextInterface *text = accessible->textInterface();
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    QVERIFY(text && editable);
    QVERIFY(accessible->state().editable);

    text->setSelection(0, 4, 7);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(4, 7));
    QCOMPARE(text->selectionCount(), 1);
    QCOMPARE(text->cursorPosition(), 7);
    text->removeSelection(0);
    QCOMPARE(text->selectionCount(), 0);
    QCOMPARE(text->cursorPosition(), 7);

    // Offsets beyond the text are held to it; an end of -1 is the text's end.
    text->setSelection(0, -5, 100);
    text->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(0, 12));
    text->setCursorPosition(40);
    QCOMPARE(text->cursorPosition(), 12);
    QCOMPARE(text->text(-3, 100), QStringLiteral("Tea and cake"));
    QCOMPARE(text->text(4, -1), QStringLiteral("and cake"));

    editable->replaceText(4, 7, QStringLiteral("or"));
    QCOMPARE(boxText(box.get()), QStringLiteral("Tea or cake"));
    editable->insertText(100, QStringLiteral("!"));
    QCOMPARE(boxText(box.get()), QStringLiteral("Tea or cake!"));
    editable->deleteText(0, 4);
    QCOMPARE(boxText(box.get()), QStringLiteral("or cake!"));
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("or cake!"));
    QCOMPARE(text->characterCount(), 8);
    accessible->setText(QAccessible::Value, QStringLiteral("Wine"));
    QCOMPARE(boxText(box.get()), QStringLiteral("Wine"));
}

void TestTextBoxAccessible::readOnlyBoxRefusesEdits_data()
{
    addKinds();
}

void TestTextBoxAccessible::readOnlyBoxRefusesEdits()
{
    QFETCH(QString, kind);
    const auto box = makeBox(kind, QStringLiteral("Tea"), true);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box.get());
    QVERIFY(accessible);
    QVERIFY(accessible->textInterface());
    QCOMPARE(accessible->editableTextInterface(), nullptr);
    QVERIFY(accessible->state().readOnly);
    QVERIFY(!accessible->state().editable);
    accessible->setText(QAccessible::Value, QStringLiteral("Wine"));
    QCOMPARE(boxText(box.get()), QStringLiteral("Tea"));
    // Still readable and selectable, as for a user.
    accessible->textInterface()->setSelection(0, 1, 3);
    int start = -1, end = -1;
    accessible->textInterface()->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(1, 3));
}

QTEST_MAIN(TestTextBoxAccessible)
#include "tst_TextBoxAccessible.moc"
