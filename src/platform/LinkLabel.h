#pragma once

#include "Colors.h"

#include <QFont>
#include <QLabel>

#include <functional>

class QUrl;

// A label that shows a web address, lights up while the pointer is over it and opens the address
// with the desktop's default handler when clicked. Its own font and FontColor are the normal look;
// HighlightFont and HighlightFontColor the look while pointed at. Tab reaches it like a link in a
// dialog: Enter or Space then opens the address, and a dotted rectangle shows the focus.
class LinkLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString URL READ url WRITE setURL)
    Q_PROPERTY(TColor FontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(QFont HighlightFont READ highlightFont WRITE setHighlightFont)
    Q_PROPERTY(TColor HighlightFontColor READ highlightFontColor WRITE setHighlightFontColor)
    Q_PROPERTY(bool HighlightURL READ highlightURL WRITE setHighlightURL)

public:
    // Opens an address and tells whether that worked; tests put their own in place of the desktop's.
    using Opener = std::function<bool(const QUrl &)>;

    explicit LinkLabel(QWidget *parent = nullptr);

    QString url() const { return m_url; }
    void setURL(const QString &url);
    TColor fontColor() const { return m_fontColor; }
    void setFontColor(TColor color);
    QFont highlightFont() const { return m_highlightFont; }
    void setHighlightFont(const QFont &font);
    TColor highlightFontColor() const { return m_highlightFontColor; }
    void setHighlightFontColor(TColor color);
    bool highlightURL() const { return m_highlightURL; }
    void setHighlightURL(bool highlight);

    // True while the pointer is over the label and highlighting is on.
    bool isHighlighted() const { return m_hovered && m_highlightURL; }
    QFont shownFont() const;
    QColor shownColor() const;

    // Opens the address; throws AppError when the desktop cannot.
    void openURL();
    // An empty opener restores QDesktopServices::openUrl.
    static void setOpener(Opener opener);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_url;
    TColor m_fontColor = Colors::clWindowText;
    QFont m_highlightFont;
    TColor m_highlightFontColor = Colors::clHighlight;
    bool m_highlightURL = true;
    bool m_hovered = false;
};
