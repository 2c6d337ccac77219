#include "platform/ErrorHandler.h"
#include "platform/VivApplication.h"
#include "model/AppError.h"

#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QTest>
#include <QTimer>

class TestVivApplication : public QObject
{
    Q_OBJECT

private slots:
    void defaultTitle_data();
    void defaultTitle();
    void fullStopRule_data();
    void fullStopRule();
    void errorInAnEventHandlerIsReportedAndLoopGoesOn();
    void guardStopsTheHandlerAtTheFailingStep();
    void reportUsesTheTitleAtThatMoment();
    void hintPause();
    void boxShowsPlainText();
    void quitRequestClosesTheOpenBoxAndAnyLaterOne();
};

void TestVivApplication::defaultTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("first letter kept as it is") << "/usr/bin/vivelta" << "vivelta";
    QTest::newRow("cut at first dot") << "/opt/VIVELTA.bin.old" << "Vivelta";
    QTest::newRow("mixed case") << "build/MyProg" << "Myprog";
    QTest::newRow("no directory") << "Vivelta" << "Vivelta";
}

void TestVivApplication::defaultTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(VivApplication::defaultTitle(path), title);
}

void TestVivApplication::fullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Cannot open file indsave.txt" << "Cannot open file indsave.txt.";
    QTest::newRow("digit") << "Stream write 1" << "Stream write 1.";
    QTest::newRow("closing parenthesis") << "List index out of bounds (52)" << "List index out of bounds (52)";
    QTest::newRow("quote") << "'' is not a valid integer value" << "'' is not a valid integer value.";
    QTest::newRow("already a full stop") << "Done." << "Done.";
    QTest::newRow("double quote sorts before the dot") << "Can't access URL \"x\"" << "Can't access URL \"x\"";
    QTest::newRow("empty") << "" << "";
}

void TestVivApplication::fullStopRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(VivApplication::errorText(message), shown);
}

namespace {

class ThrowingObject : public QObject
{
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw AppError(QStringLiteral("Stream write error"));
        return QObject::event(e);
    }
};

struct Capture
{
    QStringList titles;
    QStringList texts;
    explicit Capture(VivApplication *app)
    {
        app->setErrorReporter([this](const QString &title, const QString &text) {
            titles.append(title);
            texts.append(text);
        });
    }
};

} // namespace

void TestVivApplication::errorInAnEventHandlerIsReportedAndLoopGoesOn()
{
    auto *app = VivApplication::instance();
    Capture capture(app);
    ThrowingObject target;
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    bool loopWentOn = false;
    QTimer::singleShot(0, [&] { loopWentOn = true; });
    QTRY_VERIFY(loopWentOn);
    QCOMPARE(capture.texts, QStringList{QStringLiteral("Stream write error.")});
}

void TestVivApplication::guardStopsTheHandlerAtTheFailingStep()
{
    auto *app = VivApplication::instance();
    Capture capture(app);
    QStringList done;
    const bool completed = ErrorHandler::guard([&] {
        done << "step 1";
        throw AppError(QStringLiteral("Cannot open file indsave.txt"));
        done << "step 2";
    });
    QVERIFY(!completed);
    QCOMPARE(done, QStringList{"step 1"});
    QCOMPARE(capture.texts.value(0), QStringLiteral("Cannot open file indsave.txt."));
}

void TestVivApplication::reportUsesTheTitleAtThatMoment()
{
    auto *app = VivApplication::instance();
    Capture capture(app);
    app->setTitle(QStringLiteral("Before"));
    ErrorHandler::guard([] { throw AppError(QStringLiteral("a")); });
    app->setTitle(QStringLiteral("Vivelta"));
    ErrorHandler::guard([] { throw AppError(QStringLiteral("b")); });
    QCOMPARE(capture.titles, (QStringList{"Before", "Vivelta"}));
}

void TestVivApplication::hintPause()
{
    auto *app = VivApplication::instance();
    QCOMPARE(app->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
    app->setHintPause(10);
    QCOMPARE(app->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 10);
}

namespace {

// The text of the error box open now, closing it; empty when none is open.
QString closeOpenBox()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
            const QString text = box->text();
            box->done(QMessageBox::Ok);
            return text;
        }
    return QString();
}

} // namespace

// The note the last run left is read from the data folder, which others may write: its markup and
// links are shown as the characters they are, never formatted or live.
void TestVivApplication::boxShowsPlainText()
{
    auto *app = VivApplication::instance();
    app->setErrorReporter({});
    const QString note = QStringLiteral("<h1>Big</h1> <b>bold</b> <a href=\"file:///etc/passwd\">open me</a>");
    QVERIFY(Qt::mightBeRichText(note)); // a box left to guess would format it
    Qt::TextFormat format = Qt::RichText;
    QString shown;
    QTimer::singleShot(0, app, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
                format = label ? label->textFormat() : Qt::RichText;
                shown = label ? label->text() : QString();
                box->done(QMessageBox::Ok);
            }
        }
    });
    app->showErrorBox(QStringLiteral("Vivelta"), note);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, note);
}

void TestVivApplication::quitRequestClosesTheOpenBoxAndAnyLaterOne()
{
    // A signal while a box waits for OK must not leave the program waiting for the user.
    auto *app = VivApplication::instance();
    app->setErrorReporter({});
    QStringList openWhenQuitCame;
    QTimer::singleShot(0, app, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
                openWhenQuitCame << box->text();
        app->requestQuit();
    });
    app->showErrorBox(QStringLiteral("Vivelta"), QStringLiteral("Cannot open file indsave.txt."));
    QVERIFY(app->quitRequested());
    QCOMPARE(openWhenQuitCame, QStringList{QStringLiteral("Cannot open file indsave.txt.")});
    // No later box opens; one that did would be found, named and closed here, not left waiting.
    QString opened;
    QTimer::singleShot(0, app, [&] { opened = closeOpenBox(); });
    app->showErrorBox(QStringLiteral("Vivelta"), QStringLiteral("Stream write error."));
    QCoreApplication::processEvents();
    QCOMPARE(opened, QString());
}

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    VivApplication app(argc, argv);
    TestVivApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_VivApplication.moc"
