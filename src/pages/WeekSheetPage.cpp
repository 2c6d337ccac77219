#include "WeekSheetPage.h"

#include "model/SheetData.h"
#include "platform/Announcer.h"
#include "platform/ColorButton.h"
#include "platform/StringGrid.h"
#include "platform/ErrorHandler.h"
#include "platform/Fonts.h"
#include "platform/Memo.h"
#include "platform/Shape.h"
#include "pages/PageParts.h"

#include <QLabel>
#include <QMenu>

using ErrorHandler::guarded;
using namespace PageParts;

namespace {

// What sets the three sheet pages apart: the names of their controls, where the arming button
// starts, which instruction line carries a trailing space, and what a screen reader calls them.
struct SheetPageNames
{
    const char *page;
    const char *background;
    const char *blackBox;
    const char *location;
    const char *grid;
    const char *button;
    const char *instructions;
    int buttonLeft;
    int trailingSpaceLine;
    const char *gridName;
    const char *buttonName;
    const char *instructionsName;
};

const SheetPageNames &namesOf(WeekBook::Sheet sheet)
{
    static const SheetPageNames names[] = {
        {"TabSheet2", "sh2", "Shape1", "locate", "Health", "Hbutton", "hmem", 6, -1, "Healthy Food sheet",
         "Click Each Time to Select a Healthy Food", "Healthy Food instructions"},
        {"TabSheet3", "sh3", "Shape2", "locatea", "indulge", "indbutton", "imem", 2, 2, "Indulgences sheet",
         "Click Each Time to Select an Indulgence", "Indulgences instructions"},
        {"tabsheet6", "sh6", "Shape3", "locateb", "exergrid", "exerbutton", "emem", 2, 3, "Exercises sheet",
         "Click Each Time to Select an Exercise", "Exercises instructions"},
    };
    return names[int(sheet)];
}

QStringList instructionLines(int trailingSpaceLine)
{
    QStringList lines{QStringLiteral("To Make a Selection"), QStringLiteral("Click on Maroon Button then"),
                      QStringLiteral("Click into Cell that"), QStringLiteral("Intersects Day Column"),
                      QStringLiteral("and Item Choice Row")};
    if (trailingSpaceLine >= 0)
        lines[trailingSpaceLine] += QLatin1Char(' ');
    return lines;
}

} // namespace

WeekSheetPage::WeekSheetPage(WeekBook &book, WeekBook::Sheet sheet, QWidget *parent)
    : QWidget(parent)
    , m_book(book)
    , m_sheet(sheet)
{
    const SheetPageNames &names = namesOf(sheet);
    setObjectName(QLatin1String(names.page));
    m_background = pageShape(this, names.background, Colors::clFuchsia);
    m_blackBox = shape(this, names.blackBox, QRect(880, 8, 257, 465), Colors::clBlack);
    m_location = label(this, names.location, Fonts::arialBlack(19), Colors::clWindowText, QPoint(876, 483));

    m_grid = new StringGrid(this);
    m_grid->setObjectName(QLatin1String(names.grid));
    m_grid->setAccessibleName(QLatin1String(names.gridName));
    m_grid->setSheet(&book.sheet(sheet));
    m_grid->setGeometry(2, 0, 839, 473);
    m_grid->setFont(Fonts::arialBlack(16));
    m_grid->setDefaultColWidth(70);
    m_grid->setDefaultRowHeight(24);
    m_grid->setGridLineWidth(2);
    m_grid->setColor(Colors::clWhite);
    m_grid->setFixedColor(Colors::clInfoBk);

    m_button = button(this, names.button, QRect(names.buttonLeft, 480, 721, 33),
                      QStringLiteral("Click Each Time to Select"), Colors::clMaroon,
                      QStringLiteral("Click this Button each Time\nBefore Making a Choice"));
    m_button->setTextColor(Colors::clYellow);
    m_button->setAccessibleName(QLatin1String(names.buttonName));
    describeArming();
    connectControls();

    setTabOrder(m_grid, m_button);
}

// Every event reaches its handler through the application's error handler.
void WeekSheetPage::connectControls()
{
    connect(&m_book, &WeekBook::armedChanged, this, [this](WeekBook::Sheet which, bool) {
        if (which == m_sheet)
            describeArming();
    });
    // The button arms the sheet; an armed sheet marks the cell it moves onto, whatever the move
    // (which is never refused), and any mouse release over the sheet disarms it.
    connect(m_button, &ColorButton::clicked, this, guarded([this] { arm(); }));
    connect(m_grid, &StringGrid::selectCell, this, [this](int col, int row, bool &) {
        ErrorHandler::guard([&] { m_book.selectCell(m_sheet, col, row); });
    });
    // What is typed into a cell is a change of the book's, kept in its history.
    m_grid->setCellWriter([this](int col, int row, const QString &text, bool typed) {
        m_book.editCell(m_sheet, col, row, text, typed);
    });
    connect(m_grid, &StringGrid::clicked, this, guarded([this] { click(); }));
    connect(m_grid, &StringGrid::mouseUp, this, guarded([this] { m_book.disarm(m_sheet); }));
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this, &WeekSheetPage::showContextMenu);
}

void WeekSheetPage::showEvent(QShowEvent *event)
{
    buildInstructions();
    QWidget::showEvent(event);
}

// A text box costs as much as the rest of the page: it is made when the page is first shown.
void WeekSheetPage::buildInstructions()
{
    if (m_instructions)
        return;
    const SheetPageNames &names = namesOf(m_sheet);
    m_instructions = memo(this, names.instructions, QRect(864, 16, 265, 449));
    m_instructions->setAccessibleName(QLatin1String(names.instructionsName));
    m_instructions->setReadOnly(true);
    m_instructions->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_instructions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_instructions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_instructions->setLines(instructionLines(names.trailingSpaceLine));
    m_instructions->setColor(m_instructionsColor);
    m_instructions->show();
    setTabOrder(m_button, m_instructions);
}

// The button looks the same armed or not; a screen reader is told which, and told when it changes.
void WeekSheetPage::describeArming()
{
    m_button->setAccessibleDescription(m_book.isArmed(m_sheet)
                                           ? QStringLiteral("Armed: the next cell pressed is marked")
                                           : QStringLiteral("Not armed: press to mark the next cell pressed"));
}

void WeekSheetPage::showContextMenu(const QPoint &at)
{
    // The menu takes the button's release, which would have disarmed the sheet.
    m_book.disarm(m_sheet);
    QMenu menu(this);
    QAction *open = menu.addAction(tr("Open the &Week Window"));
    open->setShortcut(PageParts::weekWindowKey());
    if (menu.exec(m_grid->mapToGlobal(at)) == open)
        emit weekWindowRequested();
}

// The button's press is told at once, also when the focus stays on the sheet, as after a click.
void WeekSheetPage::arm()
{
    m_book.arm(m_sheet);
    Announcer::announceFrom(this, m_button->accessibleDescription());
}

void WeekSheetPage::click()
{
    m_location->setText(SheetData::locationText(m_grid->col(), m_grid->row()));
    // The label is sized to its text, so the longest location shows whole.
    m_location->adjustSize();
    m_grid->sheet().park();
}

void WeekSheetPage::applyStartupColours()
{
    m_background->setBrushColor(Colors::PageColor);
    m_instructionsColor = Colors::PageColor;
    if (m_instructions)
        m_instructions->setColor(m_instructionsColor);
    m_grid->setColor(Colors::PageColor);
    m_grid->setFixedColor(Colors::TitleCellColor);
}

void WeekSheetPage::widenTitleColumn()
{
    m_grid->setColWidth(0, 300);
}

void WeekSheetPage::fitArmingButton()
{
    m_button->resize(m_grid->width(), m_button->height());
}
