#pragma once

#include <QDialog>

class Announcer;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QTimeEdit;
class ReminderTimer;

// The reminders' settings, as the Week window offers them: on or off (off until the user turns
// them on), the daily time, and the Sunday reminder to end the week. OK writes them to
// reminders.ini in the user's settings folder, where vivelta --remind reads them, and turns the
// user's timer on or off; where that cannot be done, the dialog says so plainly and stays open.
class ReminderDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ReminderDialog(QWidget *parent = nullptr);
    // Opens one over the window, modal to it, gone once closed.
    static void openFrom(QWidget *window);

    void accept() override;

private:
    void load();
    void showEnabled();
    void timerTurned(const QString &problem);
    void tell(const QString &text);

    QString m_path;
    bool m_wasEnabled = false;
    QCheckBox *m_enabled;
    QTimeEdit *m_time;
    QCheckBox *m_sunday;
    QLabel *m_status;
    QDialogButtonBox *m_buttons;
    ReminderTimer *m_timer;
    Announcer *m_announcer;
};
