#pragma once

#include <QLineEdit>

// The one-line editor a string grid opens over a cell. As it opens it selects the cell's whole
// text; that selection is its own, not the user's, and a screen reader that heard it would say
// the cell's text and "selected" before the cell it stands on. So until the user acts in the
// editor (a key it keeps, a press on it, Enter's selection), it is told to a reader as no
// selection.
class InplaceEditor : public QLineEdit
{
    Q_OBJECT

public:
    explicit InplaceEditor(QWidget *parent = nullptr);

    // Shows the text with all of it selected, as the editor does when it opens on a cell.
    void openOn(const QString &text);
    // The user has acted in the editor: its selection is theirs from now on.
    void takeOver() { m_ownSelection = false; }
    bool showsOwnSelection() const { return m_ownSelection; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_ownSelection = false;
};
