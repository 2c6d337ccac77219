#pragma once

#include <QListView>

// A list box whose items all have one height, set by the program rather than by the font. It
// shows the entries of the model it is given.
class ListBox : public QListView
{
    Q_OBJECT
    Q_PROPERTY(int ItemHeight READ itemHeight WRITE setItemHeight)

public:
    explicit ListBox(QWidget *parent = nullptr);

    int itemHeight() const { return m_itemHeight; }
    void setItemHeight(int height);

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    void announceCurrent();

    int m_itemHeight = 16;
};
