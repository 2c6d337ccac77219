#pragma once

#include "platform/Colors.h"

#include <QPlainTextEdit>

// A multi-line text box whose text uses CR LF line breaks, as the data files store it. Long lines
// are not wrapped, so each line of the box is exactly one line of its text. Tab moves the focus
// on rather than typing a tab.
class Memo : public QPlainTextEdit
{
    Q_OBJECT
    Q_PROPERTY(TColor Color READ color WRITE setColor)

public:
    explicit Memo(QWidget *parent = nullptr);

    // The whole text with CR LF between lines, and after the last only if it ends with a line break.
    // Every character comes back as it was set or typed, no-break spaces and separators included.
    QString text() const;
    void setText(const QString &text);
    void setLines(const QStringList &lines);

    TColor color() const { return m_color; }
    void setColor(TColor color);

private:
    TColor m_color = Colors::clWhite;
};
