/*
 * Edits the saved reminder settings and switches the user's timer to match. load() fills the
 * controls; accept() saves them and, unless the reminders were off and stay off, starts the timer
 * change and leaves the dialog open with its buttons disabled. timerTurned() then closes the
 * dialog or explains the failure. Messages go through tell(), which shows them in the status label
 * and announces them.
 */
#include "ReminderDialog.h"

#include "model/ReminderSettings.h"
#include "platform/Announcer.h"
#include "week/ReminderTimer.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// For a desktop without systemd's user manager, as the manual gives it.
const QString CrontabLine = QStringLiteral("*/15 * * * * DISPLAY=:0 vivelta --remind");

} // namespace

ReminderDialog::ReminderDialog(QWidget *parent)
    : QDialog(parent)
    , m_path(ReminderSettings::path())
    , m_timer(new ReminderTimer(this))
    , m_announcer(new Announcer(this))
{
    setObjectName(QStringLiteral("reminderDialog"));
    setWindowTitle(tr("Vivelta: Reminders"));

    auto *about = new QLabel(tr("Vivelta can remind you with a desktop notification: from the time below, when "
                                "nothing is marked for the day, and on Sunday, when the week holds marks and is not "
                                "calculated yet."),
                             this);
    about->setWordWrap(true);
    m_enabled = new QCheckBox(tr("&Remind me to mark the day"), this);
    m_enabled->setObjectName(QStringLiteral("remindersEnabled"));
    m_time = new QTimeEdit(this);
    m_time->setObjectName(QStringLiteral("reminderTime"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    m_time->setAccessibleName(tr("Daily time"));
    auto *timeLabel = new QLabel(tr("Daily &time:"), this);
    timeLabel->setBuddy(m_time);
    // Read without the mnemonic's "&".
    timeLabel->setAccessibleName(tr("Daily time"));
    m_sunday = new QCheckBox(tr("On &Sunday, remind me to end the week"), this);
    m_sunday->setObjectName(QStringLiteral("reminderSunday"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("reminderStatus"));
    m_status->setWordWrap(true);
    m_status->setTextFormat(Qt::PlainText);
    // Reached with Tab and read by a screen reader, and its crontab line can be copied.
    m_status->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_status->setFocusPolicy(Qt::TabFocus);
    m_status->hide();
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &ReminderDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &ReminderDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(m_enabled);
    form->addRow(timeLabel, m_time);
    form->addRow(m_sunday);
    auto *layout = new QVBoxLayout(this);
    // A width to say what it has to in a few lines.
    about->setMinimumWidth(fontMetrics().averageCharWidth() * 60);
    layout->addWidget(about);
    layout->addLayout(form);
    layout->addWidget(m_status);
    layout->addStretch(1);
    layout->addWidget(m_buttons);

    connect(m_enabled, &QCheckBox::toggled, this, &ReminderDialog::showEnabled);
    connect(m_timer, &ReminderTimer::finished, this, &ReminderDialog::timerTurned);
    // Comes last, because load() may call tell(), which needs the status label, the layout and the
    // announcer in place.
    load();
}

void ReminderDialog::openFrom(QWidget *window)
{
    // open() returns at once, so the dialog lives on the heap and deletes itself when closed.
    auto *dialog = new ReminderDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void ReminderDialog::load()
{
    // Without a path there is nowhere to save: OK and the main switch are disabled, and
    // showEnabled() then disables the time and the Sunday box too, which leaves Cancel.
    if (m_path.isEmpty()) {
        m_enabled->setEnabled(false);
        m_buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
        tell(tr("There is no home folder to keep the reminders' settings in (set HOME or XDG_CONFIG_HOME)."));
        showEnabled();
        return;
    }
    const ReminderSettings::Loaded loaded = ReminderSettings::load(m_path);
    // Remembers what was saved before, so that accept() can tell a real turning off from reminders
    // that were never on.
    m_wasEnabled = loaded.settings.enabled;
    m_enabled->setChecked(loaded.settings.enabled);
    m_time->setTime(loaded.settings.time);
    m_sunday->setChecked(loaded.settings.sunday);
    // Called directly as well, because setChecked() emits toggled only when the value changes:
    // reminders loaded as off would otherwise leave the time and the Sunday box enabled.
    showEnabled();
    QStringList problems = loaded.problems;
    // Problems do not stop the dialog: the controls keep the loaded values, and everything is told
    // in one message, the state of the file first.
    if (const QString problem = SmallIniFile::problem(loaded.state, m_path); !problem.isEmpty())
        problems.prepend(problem);
    if (!problems.isEmpty())
        tell(tr("In %1: %2.").arg(m_path, problems.join(QStringLiteral("; "))));
}

// The time and the Sunday reminder mean nothing while the reminders are off.
void ReminderDialog::showEnabled()
{
    const bool on = m_enabled->isChecked() && m_enabled->isEnabled();
    m_time->setEnabled(on);
    m_sunday->setEnabled(on);
}

void ReminderDialog::accept()
{
    // turn() ignores a call while it is busy, so a repeated OK stops here, before it saves
    // settings that the running change may not match.
    if (m_timer->isBusy())
        return;
    ReminderSettings settings;
    settings.enabled = m_enabled->isChecked();
    settings.time = m_time->time();
    settings.sunday = m_sunday->isChecked();
    // Saved before the timer is touched, so a failed write leaves the timer as it was and the
    // dialog open for another try.
    if (const QString problem = settings.save(m_path); !problem.isEmpty()) {
        tell(tr("The reminders were not saved: %1.").arg(problem));
        return;
    }
    // Turning them off that were never on needs no timer, and no word about one.
    if (!settings.enabled && !m_wasEnabled) {
        QDialog::accept();
        return;
    }
    m_wasEnabled = settings.enabled;
    // Only timerTurned() enables the buttons again, so a finished() has to follow the turn()
    // below; the isBusy() test above makes sure that call is not ignored.
    m_buttons->setEnabled(false);
    tell(settings.enabled ? tr("Turning the reminders' timer on…") : tr("Turning the reminders' timer off…"));
    m_timer->turn(settings.enabled);
}

void ReminderDialog::timerTurned(const QString &problem)
{
    m_buttons->setEnabled(true);
    if (problem.isEmpty()) {
        QDialog::accept();
        return;
    }
    // The settings are already on disk in both cases; it is only the timer that could not be
    // switched.
    if (m_enabled->isChecked())
        tell(tr("The reminders are saved, but they will not come: %1 On a desktop without systemd's user manager, "
                "add this line to your crontab (crontab -e):\n%2")
                 .arg(problem, CrontabLine));
    else
        tell(tr("The reminders are off. Their timer stays on, sending nothing: %1").arg(problem));
    // Takes the keyboard to the message, where the crontab line can be selected and copied.
    m_status->setFocus();
}

void ReminderDialog::tell(const QString &text)
{
    m_status->setText(text);
    m_status->show();
    // The dialog grows with what it has to say, its lines wrapped at its width.
    layout()->activate();
    adjustSize();
    m_announcer->announce(text);
}
