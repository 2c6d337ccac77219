/*
 * Lays out the Main page at fixed positions and ties its two buttons and its score label to the
 * week book. A click calls the book, and the book's signals then bring the score caption and the
 * enabled states up to date, so the page keeps no copy of either. After construction the window's
 * start-up applies the page colours and then centres the middle column; until then the
 * constructor's positions and colours stand.
 */
#include "MainPage.h"

#include "controls/GradientLabel.h"
#include "controls/MultiBevelFrame.h"
#include "model/ScoreText.h"
#include "model/WeekBook.h"
#include "platform/Announcer.h"
#include "platform/ColorButton.h"
#include "platform/ErrorHandler.h"
#include "platform/Fonts.h"
#include "platform/JpegImage.h"
#include "platform/LinkLabel.h"
#include "platform/PictureBox.h"
#include "platform/Shape.h"
#include "pages/PageParts.h"

using ErrorHandler::guarded;
using namespace PageParts;

namespace {

// The size in the screen's pixels that a picture fills, as the picture box scales it.
QSize pixelSize(const QWidget *box)
{
    // A box of 273 x 129 on a screen with a pixel ratio of 2 gives 546 x 258. The box needs its
    // geometry before this is called, as the constructor sees to for both pictures.
    return box->size() * box->devicePixelRatioF();
}

} // namespace

// The page keeps a reference to the book, not a copy, so the book has to outlive it.
MainPage::MainPage(WeekBook &book, QWidget *parent)
    : QWidget(parent)
    , m_book(book)
{
    setObjectName(QStringLiteral("TabSheet1"));
    // Siblings stack in the order they are created, so the background shape comes first, and the
    // frame comes before the buttons that lie inside it.
    m_sh1 = pageShape(this, "sh1", Colors::clWhite);
    m_title = outlinedLabel(this, "title", QRect(368, 136, 361, 89), QStringLiteral("Vivelta"),
                            Fonts::tahoma(67, true, true), Colors::clPurple, 2);
    // The zeros are a placeholder: the caption changes when the book signals a new score, or when
    // start-up sets it.
    m_gcap = outlinedLabel(this, "Gcap", QRect(448, 213, 233, 89), QStringLiteral("000000"), Fonts::tahoma(53, true),
                           Colors::clYellow, 3);
    m_gcap->setAccessibleDescription(QStringLiteral("Week score"));

    m_surround = new MultiBevelFrame(this);
    m_surround->setObjectName(QStringLiteral("surround"));
    m_surround->setGeometry(568, 96, 529, 385);
    m_surround->setBevelInner(MultiBevelFrame::bstLowered);
    m_surround->setBevelWidth(6);
    m_surround->setBorderWidth(6);
    m_surround->setColor(Colors::clYellow);
    m_surround->setColorHighlight(4259839);
    m_surround->setColorShadow(49087);

    m_link = new LinkLabel(this);
    m_link->setObjectName(QStringLiteral("PJHotLabel1"));
    m_link->setGeometry(328, 488, 526, 45);
    m_link->setURL(QStringLiteral(VIVELTA_AUTHOR_URL));
    m_link->setFont(Fonts::arialBlack(32, true));
    m_link->setFontColor(Colors::clBlack);
    m_link->setHighlightFont(Fonts::arialBlack(32, true));
    m_link->setHighlightFontColor(Colors::clMaroon);
    m_link->setHighlightURL(true);
    m_link->setToolTip(QStringLiteral("Author's WebSite"));

    m_image1 = new PictureBox(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setGeometry(48, 224, 273, 129);
    m_image1->setPicture(loadJpeg(QStringLiteral(":/pictures/yoga.jpg"), pixelSize(m_image1)));
    m_image1->setAccessibleName(QStringLiteral("A person holding a yoga back-bend on an exercise mat"));
    m_image2 = new PictureBox(this);
    m_image2->setObjectName(QStringLiteral("Image2"));
    m_image2->setGeometry(864, 224, 217, 129);
    m_image2->setPicture(loadJpeg(QStringLiteral(":/pictures/leap.jpg"), pixelSize(m_image2)));
    m_image2->setAccessibleName(QStringLiteral("A person leaping with arms spread"));

    m_totalise = button(this, "totalise", QRect(400, 304, 289, 33), QStringLiteral("&Calculate"), Colors::clBtnFace,
                        QStringLiteral("Calculate Score for Week\nMonday to Sunday."));
    // The book's signals tell of later changes only, so the state at this moment is read directly,
    // here and for Delete.
    m_totalise->setEnabled(book.canCalculate());
    m_erase1 = button(this, "erase1", QRect(400, 352, 289, 33), QStringLiteral("Delete"), Colors::clBtnFace,
                      QStringLiteral("Delete Choices at\nEnd of Week"));
    m_erase1->setEnabled(book.canDelete());
    // Calculate and Delete first, as laid out; the link after them, so the page has a stop even
    // while both are disabled.
    setTabOrder(m_totalise, m_erase1);
    setTabOrder(m_erase1, m_link);

    connectControls();
}

void MainPage::connectControls()
{
    connect(&m_book, &WeekBook::weekScoreChanged, m_gcap, [this](qint32 score) { m_gcap->setCaption(scoreText(score)); });
    connect(&m_book, &WeekBook::canCalculateChanged, m_totalise, &QWidget::setEnabled);
    connect(&m_book, &WeekBook::canDeleteChanged, m_erase1, &QWidget::setEnabled);
    // What each button did is told where the user is, once: the Week window tells its own.
    connect(m_totalise, &ColorButton::clicked, this, guarded([this] {
                // The score is read after calculate() has returned, so the new one is announced.
                // If calculate() throws, the announcement is skipped.
                m_book.calculate();
                Announcer::announceFrom(this, tr("Week score %1").arg(scoreText(m_book.weekScore())));
            }));
    connect(m_erase1, &ColorButton::clicked, this, guarded([this] {
                m_book.clearMarks();
                Announcer::announceFrom(this, tr("Marks cleared"));
            }));
}

// Only x changes. With an outer width of 1185 the centre is 592, so the 529-wide frame starts at
// 592 - 264 = 328 and ends at 857. The pictures stay put, the left one ending at 321 and the right
// one starting at 864, which leaves 7 pixels on either side.
void MainPage::centre(int outerWidth)
{
    // The list's type is spelled out because the pointers have different types, from which none
    // could be deduced.
    for (QWidget *control : std::initializer_list<QWidget *>{m_title, m_gcap, m_totalise, m_erase1, m_surround})
        control->move(outerWidth / 2 - control->width() / 2, control->y());
}

// Replaces the constructor's purple title and yellow frame, among others; the score label keeps
// its yellow.
void MainPage::applyStartupColours()
{
    m_title->setFontColor(Colors::PageColor);
    m_sh1->setBrushColor(Colors::PageColor);
    m_surround->setColor(Colors::PageColor);
    m_totalise->setColor(Colors::PageColor);
    m_erase1->setColor(Colors::PageColor);
}
