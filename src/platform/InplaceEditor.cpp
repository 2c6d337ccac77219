#include "InplaceEditor.h"

#include "LineEditAccessible.h"

InplaceEditor::InplaceEditor(QWidget *parent)
    : QLineEdit(parent)
{
    LineEditAccessible::install();
}

void InplaceEditor::openOn(const QString &text)
{
    m_ownSelection = true;
    setText(text);
    selectAll();
}

void InplaceEditor::keyPressEvent(QKeyEvent *event)
{
    takeOver();
    QLineEdit::keyPressEvent(event);
}

void InplaceEditor::mousePressEvent(QMouseEvent *event)
{
    takeOver();
    QLineEdit::mousePressEvent(event);
}
