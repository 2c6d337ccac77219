#pragma once

#include <QPointer>
#include <QWidget>

// The dotted focus mark drawn just around a control rather than on it, for a control whose own
// drawing has no room or no say for one (a scrolling panel, an outlined caption). The ring lies
// under the control, one pixel clear of it, follows it and shows only while its holder has the
// keyboard focus by the keyboard; it takes no clicks and draws nothing else, so the page looks
// as before until the focus comes.
class FocusRing : public QWidget
{
    Q_OBJECT

public:
    // The ring of a control that takes the keyboard focus itself.
    explicit FocusRing(QWidget *control);

    QWidget *control() const { return m_control; }

protected:
    // The widget whose focus the ring shows: the control, or the ring itself for a stop.
    virtual const QWidget *holder() const { return m_control; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    QPointer<QWidget> m_control;
};
