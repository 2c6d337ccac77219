#pragma once

#include "Colors.h"

#include <QBasicTimer>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <vector>

class QPainter;

// A panel that scrolls lines of text upwards one pixel per timer period, each line styled by a
// small mark-up of its own ("&b", "&i", "&u", "&cR,G,B;", "&sN;", "&&").
class TextScroller : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QStringList Credits READ credits WRITE setCredits)
    Q_PROPERTY(QFont CreditsFont READ creditsFont WRITE setCreditsFont)
    Q_PROPERTY(TColor CreditsFontColor READ creditsFontColor WRITE setCreditsFontColor)
    Q_PROPERTY(TColor BackgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(TColor BorderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(bool ShowBorder READ showBorder WRITE setShowBorder)
    Q_PROPERTY(bool Animate READ animate WRITE setAnimate)
    Q_PROPERTY(uint Interval READ interval WRITE setInterval)

public:
    // One line with its mark-up resolved: the text to draw, its font and its colour.
    struct Line
    {
        QString text;
        QFont font;
        QColor color;
    };

    explicit TextScroller(QWidget *parent = nullptr);

    QStringList credits() const { return m_credits; }
    void setCredits(const QStringList &credits);
    QFont creditsFont() const { return m_creditsFont; }
    void setCreditsFont(const QFont &font);
    TColor creditsFontColor() const { return m_creditsFontColor; }
    void setCreditsFontColor(TColor color);
    TColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(TColor color);
    TColor borderColor() const { return m_borderColor; }
    void setBorderColor(TColor color);
    bool showBorder() const { return m_showBorder; }
    void setShowBorder(bool show);
    bool animate() const { return m_animate; }
    void setAnimate(bool animate);
    uint interval() const { return m_interval; }
    void setInterval(uint msec);

    // Where the top of line 0 is drawn while animating.
    int scrollOffset() const { return m_offset; }

    // The lines with their mark-up resolved, joined by line feeds: the text as read, not seen.
    QString plainText() const;
    // A place in that text for reading it without the eye. While the panel has the focus the
    // keyboard moves it, Up and Down by lines, Left and Right by characters, Home and End to the
    // line's ends and with Ctrl to the text's; the drawing and the scrolling never change for it.
    int readingPlace() const { return m_readingPlace; }
    void setReadingPlace(int offset);
    // Where the characters from..to (exclusive) of a line are drawn at this moment, in the panel's
    // coordinates; off the panel while the line is scrolled out of it.
    QRect linePlace(int line, int from, int to) const;

    // Resolves one line's mark-up against the base font and colour.
    static Line parseLine(const QString &line, const QFont &base, const QColor &baseColor);
    // The height of "A" in a font: the font's character height, ascent plus descent.
    static int lineHeight(const QFont &font);

public slots:
    // One timer period: the text moves up a pixel, or starts again below the bottom edge.
    void step();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // A line with its mark-up resolved, and where its top lies below the top of line 0.
    struct PlacedLine
    {
        Line line;
        int top;
        int height;
    };

    void updateTimer();
    // Where the top of line 0 is drawn: the scroll offset while animating, 4 pixels down when still.
    int textOffset() const;
    // The part of the panel the text moves in: inside the border when there is one.
    QRect textRect() const;
    void dropLayout();
    void dropBand();
    const std::vector<PlacedLine> &layout();
    void ensureBand(int firstRow);
    void drawBand();
    void drawBorder(QPainter &p) const;
    // Draws one line centred, its top edge at y.
    void drawLine(QPainter &p, const Line &line, int y) const;
    Line resolve(const QString &line) const;

    QStringList m_credits;
    QFont m_creditsFont;
    TColor m_creditsFontColor = Colors::clBlack;
    TColor m_backgroundColor = Colors::clWhite;
    TColor m_borderColor = Colors::clBlack;
    bool m_showBorder = true;
    bool m_animate = false;
    uint m_interval = 10;
    int m_offset = 0;
    QBasicTimer m_timer;
    // Resolved once per text, font and colour, so a step neither parses nor measures.
    std::vector<PlacedLine> m_layout;
    // The text drawn on the background for a band of rows from m_bandTop (rows below the top of
    // line 0), taller than the panel, so that most steps only copy pixels from it.
    QImage m_band;
    int m_bandTop = 0;
    // The base font's line height, which the end test uses at every step; -1 until measured.
    int m_baseHeight = -1;
    int m_readingPlace = 0;
};
