// The Reminders dialog as a user meets it: from the Week window by its key, worked from the keyboard,
// read by a screen reader, writing reminders.ini and turning the user's timer on and off through a
// systemctl of the test's own, or none.

#include "common/DataFolderBuilder.h"
#include "common/FileHelpers.h"
#include "common/StartedWindow.h"
#include "model/Clock.h"
#include "platform/UserSettings.h"
#include "platform/ErrorHandler.h"
#include "platform/VivApplication.h"
#include "week/ReminderDialog.h"
#include "week/WeekWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>

namespace {

// The letter after the "&" of a text, lower case; none for a text without one.
QChar mnemonicOf(const QString &text)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("&([^&])")).match(text);
    // Lower case makes "&R" and "&r" the same key, as they are to the keyboard: "Re&minders..."
    // gives m.
    return match.hasMatch() ? match.captured(1).at(0).toLower() : QChar();
}

// Every mnemonic a window offers: its buttons' and check boxes', its labels' for their buddies, and
// its tabs'; each with the text it stands in.
QMultiMap<QChar, QString> mnemonicsOf(const QWidget *window)
{
    // A multimap keeps both texts when two share a key, so a count above 1 is a clash and its
    // values name the culprits.
    QMultiMap<QChar, QString> found;
    const auto add = [&found](const QString &text) {
        // Texts without a mnemonic are dropped here; kept, they would all stand under the null
        // character and look like a clash.
        if (const QChar key = mnemonicOf(text); !key.isNull())
            found.insert(key, text);
    };
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>())
        add(button->text());
    // A label's mnemonic moves the focus to its buddy; without a buddy it reaches nothing and is
    // no key of the window.
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (label->buddy())
            add(label->text());
    }
    for (const QTabBar *tabs : window->findChildren<QTabBar *>()) {
        for (int tab = 0; tab < tabs->count(); ++tab)
            add(tabs->tabText(tab));
    }
    return found;
}

} // namespace

// Every test starts from a new temporary folder with its own config, bin and data, and from a
// started main window on that data. A test first writes a settings file or a fake systemctl if it
// needs one, then calls openDialog, works the dialog by keys, and compares the bytes of
// reminders.ini and the fake's log. Both must be in place before the step that uses them, since
// the dialog shows the file's values as it opens and runs systemctl on OK.
class TestReminderDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensFromTheWeekWindowByItsKey();
    void eachKeyStandsForOneThing();
    void screenReaderReadsEachControl();
    void offUntilTurnedOn();
    void turnedOnFromTheKeyboard();
    void turningOffStopsTheTimer();
    void neverOnNeedsNoTimer();
    void withoutSystemctlSaysSoPlainly();
    void saysWhySystemctlFailed();
    void handWrittenFileIsShown();
    void strangeFileIsToldAndKept();

private:
    // Null when a window did not come up in time, so callers check it before use. The dialog is a
    // child of the Week window and is not the test's to delete.
    ReminderDialog *openDialog();
    // A systemctl that logs its arguments and ends with the exit code, saying what is given.
    void fakeSystemctl(int exitCode = 0, const QByteArray &said = QByteArray());
    // Fits the XDG_CONFIG_HOME that init sets; change the two together.
    QString settingsPath() const { return m_dir->filePath(QStringLiteral("config/vivelta/reminders.ini")); }
    // One line for each call of the fake. neverOnNeedsNoTimer counts on this being empty when
    // nothing was logged.
    QByteArray systemctlCalls() const { return fileBytes(m_dir->filePath(QStringLiteral("systemctl.log"))); }
    void writeSettings(const QByteArray &text);
    void pressOk(ReminderDialog *dialog);
    void toggleEnabled(ReminderDialog *dialog);

    std::unique_ptr<QTemporaryDir> m_dir;
    // Works on the data folder inside m_dir, so it has to go first; cleanup keeps that order, and
    // so does the order of these members.
    std::unique_ptr<StartedWindow> m_form;
    QByteArray m_path;
};

void TestReminderDialog::initTestCase()
{
    // Standard locations asked for from here on are the test ones, so this comes before the path
    // in the next line is worked out.
    QStandardPaths::setTestModeEnabled(true);
    QFile::remove(UserSettings::path(UserSettings::WeekWindow));
    // Without a screen reader running, Qt may leave accessibility off;
    // screenReaderReadsEachControl needs it on.
    QAccessible::setActive(true);
    // Kept because init replaces PATH for each test and cleanup puts this value back.
    m_path = qgetenv("PATH");
}

void TestReminderDialog::init()
{
    // Turns a reported error into a failure of the running test. QFAIL returns from the lambda
    // alone, so the code that reported the error still goes on.
    VivApplication::instance()->setErrorReporter([](const QString &, const QString &text) { QFAIL(qPrintable(text)); });
    m_dir = std::make_unique<QTemporaryDir>();
    // Set before the window is made, so that nothing started from here looks in the user's own
    // configuration.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("config"))));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("bin")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("data")));
    // Only the test's own programs: a systemctl where a test makes one, else none.
    qputenv("PATH", QFile::encodeName(m_dir->filePath(QStringLiteral("bin"))));
    // The data must be on disk before the window that is given this folder is created.
    DataFolderBuilder().write(m_dir->filePath(QStringLiteral("data")));
    m_form = std::make_unique<StartedWindow>(m_dir->filePath(QStringLiteral("data")));
    QVERIFY(ErrorHandler::guard([&] { m_form->FormCreate(); }));
    m_form->FormShow();
    m_form->show();
    // Keys are sent to the focus widget, and there is none until a window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestReminderDialog::cleanup()
{
    // The window goes while its data folder still exists; removing the folder first would pull the
    // files from under it.
    m_form.reset();
    qputenv("PATH", m_path);
    m_dir.reset();
}

ReminderDialog *TestReminderDialog::openDialog()
{
    m_form->openWeekWindow();
    WeekWindow *week = m_form->weekWindow();
    if (!week)
        return nullptr;
    // Activation arrives later through the event loop. Sent too early, Alt+M would go to the main
    // window or to no widget at all.
    if (!QTest::qWaitFor([week] { return QApplication::activeWindow() == week; }))
        return nullptr;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
    // A button's key clicks it a moment later, as it shows itself pressed.
    ReminderDialog *dialog = nullptr;
    // Two waits, as the dialog exists a little before it is active. The first one also fills in
    // the pointer that the second compares with, so their order matters.
    if (!QTest::qWaitFor([&] { return (dialog = week->findChild<ReminderDialog *>()) != nullptr; })
        || !QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }))
        return nullptr;
    return dialog;
}

void TestReminderDialog::fakeSystemctl(int exitCode, const QByteArray &said)
{
    const QString path = m_dir->filePath(QStringLiteral("bin/systemctl"));
    // With exit code 1 and a message the script has three commands: append the arguments to the
    // log, echo the message to stderr, exit 1. It works under init's bare PATH because /bin/sh is
    // named in full and echo is built into the shell. The message stands in single quotes, so it
    // must not contain one.
    writeFile(path,
              "#!/bin/sh\necho \"$*\" >>'" + QFile::encodeName(m_dir->filePath("systemctl.log")) + "'\n"
                  + (said.isEmpty() ? QByteArray() : "echo '" + said + "' >&2\n") + "exit "
                  + QByteArray::number(exitCode) + "\n");
    // A file without the execute bit would not be run. setPermissions replaces the whole set, so
    // reading and writing are given again.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestReminderDialog::writeSettings(const QByteArray &text)
{
    // A new temporary folder has no config/vivelta yet, and the file cannot be written without it.
    // Call this before openDialog.
    QVERIFY(QDir().mkpath(QFileInfo(settingsPath()).absolutePath()));
    writeFile(settingsPath(), text);
}

void TestReminderDialog::toggleEnabled(ReminderDialog *dialog)
{
    auto *enabled = dialog->findChild<QCheckBox *>(QStringLiteral("remindersEnabled"));
    // Remembered so that the helper works both ways: turnedOn tests start unchecked,
    // turningOffStopsTheTimer starts checked.
    const bool was = enabled->isChecked();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    // The box changes a moment after the key, so this waits; pressing OK at once could save the
    // old state. A failure here leaves this helper only, and the test function goes on.
    QTRY_COMPARE(enabled->isChecked(), !was);
}

// Enter, wherever the focus is: OK is the dialog's default button.
void TestReminderDialog::pressOk(ReminderDialog *dialog)
{
    // The key goes to whatever has the focus, so with another window active Enter would act there
    // instead.
    QVERIFY(dialog->isActiveWindow());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

void TestReminderDialog::opensFromTheWeekWindowByItsKey()
{
    ReminderDialog *dialog = openDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Vivelta: Reminders"));
    QTest::keyClick(dialog, Qt::Key_Escape);
    // Waits until the dialog is deleted, not just hidden: a hidden one would still be found among
    // the children.
    QTRY_VERIFY(!m_form->weekWindow()->findChild<ReminderDialog *>());
    // Leaving by Escape writes nothing, not even a file of defaults.
    QVERIFY(!QFile::exists(settingsPath()));
}

// A key that stood for two things would reach only one of them.
void TestReminderDialog::eachKeyStandsForOneThing()
{
    m_form->openWeekWindow();
    // Gathered before the dialog opens. The dialog becomes a child of this window, and
    // findChildren would then mix its keys with the window's own.
    const QMultiMap<QChar, QString> window = mnemonicsOf(m_form->weekWindow());
    QCOMPARE(window.values(u'm'), QStringList{QStringLiteral("Re&minders...")});
    for (const QChar key : window.uniqueKeys())
        QVERIFY2(window.count(key) == 1, qPrintable(QStringList(window.values(key)).join(u' ')));
    ReminderDialog *dialog = openDialog();
    QVERIFY(dialog);
    const QMultiMap<QChar, QString> own = mnemonicsOf(dialog);
    // These are R, T and S, the keys turnedOnFromTheKeyboard presses. A control added with a
    // mnemonic needs this number raised.
    QCOMPARE(own.size(), 3);
    for (const QChar key : own.uniqueKeys())
        QVERIFY2(own.count(key) == 1, qPrintable(QStringList(own.values(key)).join(u' ')));
}

void TestReminderDialog::screenReaderReadsEachControl()
{
    ReminderDialog *dialog = openDialog();
    QVERIFY(dialog);
    const auto nameOf
        = [](QObject *object) { return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name); };
    auto *enabled = dialog->findChild<QCheckBox *>(QStringLiteral("remindersEnabled"));
    auto *time = dialog->findChild<QTimeEdit *>(QStringLiteral("reminderTime"));
    auto *sunday = dialog->findChild<QCheckBox *>(QStringLiteral("reminderSunday"));
    // The names carry no "&": the mnemonic's mark is not read out.
    QCOMPARE(nameOf(enabled), QStringLiteral("Remind me to mark the day"));
    QCOMPARE(nameOf(time), QStringLiteral("Daily time"));
    QCOMPARE(nameOf(sunday), QStringLiteral("On Sunday, remind me to end the week"));
    // The time's label names it to a screen reader, as it names it on the screen.
    QAccessibleInterface *timeInterface = QAccessible::queryAccessibleInterface(time);
    // Each relation is a pair of the related interface and its kind, so first is the label itself.
    // It comes from the label's buddy, which also makes Alt+T work.
    const auto labels = timeInterface->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->text(QAccessible::Name), QStringLiteral("Daily time"));
    // The value is the time as displayed, so this also holds the edit to a 24-hour form.
    QCOMPARE(QAccessible::queryAccessibleInterface(time)->text(QAccessible::Value), QStringLiteral("20:00"));
}

void TestReminderDialog::offUntilTurnedOn()
{
    ReminderDialog *dialog = openDialog();
    QVERIFY(dialog);
    auto *enabled = dialog->findChild<QCheckBox *>(QStringLiteral("remindersEnabled"));
    auto *time = dialog->findChild<QTimeEdit *>(QStringLiteral("reminderTime"));
    auto *sunday = dialog->findChild<QCheckBox *>(QStringLiteral("reminderSunday"));
    // With no file the defaults are shown: off, 20:00, Sunday on. The time and Sunday keep their
    // values while disabled, so turning the reminders on starts from these.
    QVERIFY(!enabled->isChecked());
    QCOMPARE(time->time(), QTime(20, 0));
    QVERIFY(sunday->isChecked());
    QVERIFY(!time->isEnabled());
    QVERIFY(!sunday->isEnabled());
    // isHidden asks about the label's own state, so it does not pass merely because a parent is
    // not shown.
    QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("reminderStatus"))->isHidden());
}

void TestReminderDialog::turnedOnFromTheKeyboard()
{
    // Made before OK is pressed; with exit code 0 and no message it stands for a systemctl that
    // succeeds.
    fakeSystemctl();
    ReminderDialog *dialog = openDialog();
    QVERIFY(dialog);
    auto *time = dialog->findChild<QTimeEdit *>(QStringLiteral("reminderTime"));
    auto *sunday = dialog->findChild<QCheckBox *>(QStringLiteral("reminderSunday"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    // The time cannot take the focus while disabled, so Alt+T has to wait until the check box has
    // really changed.
    QTRY_VERIFY(time->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), time);
    // The digits fill the hours and then run on into the minutes, with no colon or arrow key
    // between: 21, then 30.
    QTest::keyClicks(time, QStringLiteral("2130"));
    QCOMPARE(time->time(), QTime(21, 30));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(!sunday->isChecked());
    pressOk(dialog);
    QTRY_VERIFY(!m_form->weekWindow()->findChild<ReminderDialog *>());
    // Byte for byte, so the order of the keys and the lack of spaces around "=" are part of what
    // is checked.
    QCOMPARE(fileBytes(settingsPath()), QByteArray("[Reminders]\nenabled=true\nsunday=false\ntime=21:30\n"));
    // The whole log is compared, so a second call would fail too. With --now the timer is started
    // as well as enabled.
    QCOMPARE(systemctlCalls(), QByteArray("--user enable --now vivelta-reminder.timer\n"));
}

void TestReminderDialog::turningOffStopsTheTimer()
{
    // There is no sunday key here; after OK the file has sunday=true, the default written out,
    // while the time stays 07:05.
    writeSettings("[Reminders]\nenabled=true\ntime=07:05\n");
    fakeSystemctl();
    ReminderDialog *dialog = openDialog();
    QVERIFY(dialog);
    toggleEnabled(dialog);
    pressOk(dialog);
    QTRY_VERIFY(!m_form->weekWindow()->findChild<ReminderDialog *>());
    QCOMPARE(fileBytes(settingsPath()), QByteArray("[Reminders]\nenabled=false\nsunday=true\ntime=07:05\n"));
    // With --now the running timer is stopped as well, not just kept from starting next time.
    QCOMPARE(systemctlCalls(), QByteArray("--user disable --now vivelta-reminder.timer\n"));
}

void TestReminderDialog::neverOnNeedsNoTimer()
{
    ReminderDialog *dialog = openDialog();
    QVERIFY(dialog);
    pressOk(dialog);
    // No systemctl exists in this test. Had the dialog needed one it would have stayed open with a
    // message, as in withoutSystemctlSaysSoPlainly, so its closing is the proof.
    QTRY_VERIFY(!m_form->weekWindow()->findChild<ReminderDialog *>());
    // OK saves even when nothing was changed, which Escape does not.
    QCOMPARE(fileBytes(settingsPath()), QByteArray("[Reminders]\nenabled=false\nsunday=true\ntime=20:00\n"));
    QCOMPARE(systemctlCalls(), QByteArray());
}

void TestReminderDialog::withoutSystemctlSaysSoPlainly()
{
    ReminderDialog *dialog = openDialog();
    QVERIFY(dialog);
    toggleEnabled(dialog);
    pressOk(dialog);
    auto *status = dialog->findChild<QLabel *>(QStringLiteral("reminderStatus"));
    // Waits for the words that mark this case before the whole text is compared.
    QTRY_VERIFY(status->text().contains(QStringLiteral("no systemctl")));
    QCOMPARE(status->text(),
             QStringLiteral("The reminders are saved, but they will not come: there is no systemctl on this system to "
                            "run the reminders' timer. On a desktop without systemd's user manager, add this line to "
                            "your crontab (crontab -e):\n*/15 * * * * DISPLAY=:0 vivelta --remind"));
    // It stays, its word in front of the keyboard and the screen reader.
    QVERIFY(dialog->isVisible());
    QCOMPARE(QApplication::focusWidget(), status);
    // The choice stays saved though no timer could be started, as the message says.
    QVERIFY(fileBytes(settingsPath()).contains("enabled=true"));
}

void TestReminderDialog::saysWhySystemctlFailed()
{
    // The message goes to stderr, which is where the dialog has to find the reason.
    fakeSystemctl(1, "Failed to connect to bus: No medium found");
    ReminderDialog *dialog = openDialog();
    QVERIFY(dialog);
    toggleEnabled(dialog);
    pressOk(dialog);
    auto *status = dialog->findChild<QLabel *>(QStringLiteral("reminderStatus"));
    QTRY_VERIFY(status->text().contains(QStringLiteral("No medium found")));
    // The newline that echo adds must be gone, as a space follows "found" here. The text after it
    // is left open by startsWith.
    QVERIFY(status->text().startsWith(QStringLiteral("The reminders are saved, but they will not come: systemctl "
                                                     "--user failed: Failed to connect to bus: No medium found ")));
    QVERIFY(dialog->isVisible());
}

void TestReminderDialog::handWrittenFileIsShown()
{
    // Each line tries something a person might write: a comment, spaces around "=", an hour of one
    // digit, and a value that is neither true nor false.
    writeSettings("; by hand\n[Reminders]\nenabled = true\ntime = 7:05\nsunday = maybe\n");
    ReminderDialog *dialog = openDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->findChild<QCheckBox *>(QStringLiteral("remindersEnabled"))->isChecked());
    QCOMPARE(dialog->findChild<QTimeEdit *>(QStringLiteral("reminderTime"))->time(), QTime(7, 5));
    QVERIFY(dialog->findChild<QCheckBox *>(QStringLiteral("reminderSunday"))->isChecked());
    // The message is there as soon as the dialog opens, so nothing waits for it. One bad value
    // does not spoil the others: enabled and time are still taken from the file.
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("reminderStatus"))->text(),
             QStringLiteral("In %1: sunday=maybe is neither true nor false; true is used.").arg(settingsPath()));
}

void TestReminderDialog::strangeFileIsToldAndKept()
{
    // One MiB of semicolons after two valid lines, far above the 64 KiB limit, so it is the size
    // that is refused and not the form.
    const QByteArray huge = "[Reminders]\nenabled=true\n" + QByteArray(1024 * 1024, ';');
    writeSettings(huge);
    ReminderDialog *dialog = openDialog();
    QVERIFY(dialog);
    auto *status = dialog->findChild<QLabel *>(QStringLiteral("reminderStatus"));
    // arg() replaces both places of %1, so the path appears twice in the text.
    QCOMPARE(status->text(), QStringLiteral("In %1: %1 is larger than 64 KiB and was not read.").arg(settingsPath()));
    // No wait follows: the refusal is shown while the key press is still being handled.
    pressOk(dialog);
    QCOMPARE(
        status->text(),
        QStringLiteral("The reminders were not saved: %1 is larger than 64 KiB and was not read.").arg(settingsPath()));
    // The file is left as it was; saving the dialog's values over it would have lost what the user
    // wrote.
    QCOMPARE(fileBytes(settingsPath()), huge);
}

int main(int argc, char *argv[])
{
    // Qt picks its platform plugin while the application object is made, so this must come first.
    // It also replaces a value set from outside.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // init takes this object from VivApplication::instance() to set the error reporter, so a plain
    // QApplication would not do.
    VivApplication app(argc, argv);
    TestReminderDialog test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ReminderDialog.moc"
