#pragma once

#include <QFrame>

class QKeyEvent;
class QPainter;

// A panel that tells its user about its keys and its painting, and that can keep Tab and the
// arrow keys for itself instead of letting them move the focus.
class KeyPanel : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(bool WantSpecial READ wantSpecial WRITE setWantSpecial)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)

public:
    explicit KeyPanel(QWidget *parent = nullptr);

    bool wantSpecial() const { return FWantSpecial; }
    void setWantSpecial(bool want) { FWantSpecial = want; }
    QString caption() const { return FCaption; }
    void setCaption(const QString &caption);
    // A one-pixel line round the panel; the border width keeps children that far inside it.
    void setSingleBorder(bool single);
    void setBorderWidth(int width);
    int borderWidth() const { return FBorderWidth; }
    // Where children are laid out: inside the border line and the border width.
    QRect alignRect() const;

    // True for the keys the panel keeps while WantSpecial is set: Tab (not Ctrl+Tab, which turns
    // the page) and the four arrows.
    bool claimsKey(int key, Qt::KeyboardModifiers modifiers) const;

signals:
    void keyDown(QObject *sender, int key, Qt::KeyboardModifiers shift);
    void keyPress(QObject *sender, const QString &text);
    void keyUp(QObject *sender, int key, Qt::KeyboardModifiers shift);
    // After the panel has drawn itself.
    void paint(QObject *sender);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void drawSingleBorder(QPainter &p) const;

    bool FWantSpecial = false;
    int FBorderWidth = 0;
    QString FCaption;
};
