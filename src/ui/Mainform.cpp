#include "Mainform.h"

#include "controls/Adjustor.h"
#include "controls/Gradlabl.h"
#include "controls/ktMBevel.h"
#include "model/Calendar.h"
#include "model/Clock.h"
#include "model/ItemList.h"
#include "model/ScoreText.h"
#include "model/WeekScore.h"
#include "platform/ColorButton.h"
#include "platform/Colors.h"
#include "platform/EmiStringGrid.h"
#include "platform/ErrorHandler.h"
#include "platform/Fonts.h"
#include "platform/JpegImage.h"
#include "platform/ListBox.h"
#include "platform/Memo.h"
#include "platform/PJHotLabel.h"
#include "platform/PageControl.h"
#include "platform/PictureBox.h"
#include "platform/ScrollingCredits.h"
#include "platform/Shape.h"
#include "storage/NumberText.h"
#include "storage/TextLines.h"
#include "ui/ALStatusBar.h"
#include "ui/HelpText.h"

#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

TForm1 *Form1 = nullptr;

namespace {

const QString InstructionLines[] = {
    QStringLiteral("To Make a Selection"),
    QStringLiteral("Click on Maroon Button then"),
    QStringLiteral("Click into Cell that"),
    QStringLiteral("Intersects Day Column"),
    QStringLiteral("and Item Choice Row"),
};

QStringList instructions(int trailingSpaceLine)
{
    QStringList lines(std::begin(InstructionLines), std::end(InstructionLines));
    if (trailingSpaceLine >= 0)
        lines[trailingSpaceLine] += QLatin1Char(' ');
    return lines;
}

// A slot that runs a handler through the application's error handler.
template<typename Handler>
auto guarded(Handler handler)
{
    return [handler](auto &&...) { ErrorHandler::guard(handler); };
}

void setTextColor(QWidget *w, TColor color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, Colors::toQColor(color));
    pal.setColor(QPalette::Text, Colors::toQColor(color));
    w->setPalette(pal);
}

QLabel *makeLabel(QWidget *parent, const QFont &font, TColor color, QPoint pos)
{
    auto *label = new QLabel(parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    setTextColor(label, color);
    label->move(pos);
    return label;
}

TShape *makeShape(QWidget *parent, QRect geometry, TColor fill)
{
    auto *shape = new TShape(parent);
    shape->setGeometry(geometry);
    shape->setBrushColor(fill);
    return shape;
}

TShape *makePageShape(QWidget *page, TColor fill)
{
    auto *shape = makeShape(page, page->rect(), fill);
    shape->setFillsParent(true);
    return shape;
}

TGradLabel *makeOutlinedLabel(QWidget *parent, QRect geometry, const QString &caption, const QFont &font,
                              TColor fontColor, int shadowDeep)
{
    auto *label = new TGradLabel(parent);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setFontColor(fontColor);
    label->setBorder(true);
    label->setBorderColor(Colors::clBlack);
    label->setShadow(true);
    label->setShadowColor(Colors::clBlack);
    label->setStarTColor(Colors::clYellow);
    label->setEndColor(Colors::clYellow);
    label->setTxType(TGradLabel::TyOutline);
    label->setShadowDeep(shadowDeep);
    label->setCaption(caption);
    return label;
}

TColorButton *makeButton(QWidget *parent, QRect geometry, const QString &caption, TColor face,
                         const QString &hint)
{
    auto *button = new TColorButton(parent);
    button->setGeometry(geometry);
    button->setText(caption);
    button->setColor(face);
    button->setBevelSize(4);
    button->setToolTip(hint);
    return button;
}

TMemo *makeMemo(QWidget *parent, QRect geometry)
{
    auto *memo = new TMemo(parent);
    memo->setGeometry(geometry);
    return memo;
}

} // namespace

TForm1::TForm1(const QString &dataDir, QWidget *parent)
    : TForm1(std::make_unique<DataFolder>(dataDir.isEmpty() ? QDir::currentPath() : dataDir), parent)
{
}

TForm1::TForm1(std::unique_ptr<DataFolder> folder, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_folder(std::move(folder))
{
    Fonts::registerFonts();
    setWindowTitle(QStringLiteral("Vivelta"));
    setFont(Fonts::arialBlack(16));
    resize(ClientWidth, ClientHeight);

    Tabber = new TPageControl(this);
    Tabber->setGeometry(0, 0, ClientWidth, ClientHeight - StatusHeight);
    TabSheet1 = Tabber->addPage(QStringLiteral("Main"));
    TabSheet2 = Tabber->addPage(QStringLiteral("Healthy Food"));
    TabSheet3 = Tabber->addPage(QStringLiteral("Indulgences"));
    tabsheet6 = Tabber->addPage(QStringLiteral("Exercises"));
    TabSheet4 = Tabber->addPage(QStringLiteral("Configure"));
    TabSheet5 = Tabber->addPage(QStringLiteral("Help"));

    buildMainPage();
    buildSheetPage(TabSheet2, sh2, Shape1, locate, Health, Hbutton, 6, hmem, instructions(-1));
    buildSheetPage(TabSheet3, sh3, Shape2, locatea, indulge, indbutton, 2, imem, instructions(2));
    buildSheetPage(tabsheet6, sh6, Shape3, locateb, exergrid, exerbutton, 2, emem, instructions(3));
    buildConfigurePage();
    buildHelpPage();
    buildStatusBar();

    connectSheet(Health, Hbutton, &TForm1::HealthSelectCell, &TForm1::HealthMouseUp, &TForm1::HealthClick,
                 &TForm1::HbuttonClick);
    connectSheet(indulge, indbutton, &TForm1::indulgeSelectCell, &TForm1::indulgeMouseUp, &TForm1::indulgeClick,
                 &TForm1::indbuttonClick);
    connectSheet(exergrid, exerbutton, &TForm1::exergridSelectCell, &TForm1::exergridMouseUp,
                 &TForm1::exergridClick, &TForm1::exerbuttonClick);
    connect(totalise, &TColorButton::clicked, this, guarded([this] { totaliseClick(); }));
    connect(erase1, &TColorButton::clicked, this, guarded([this] { erase1Click(); }));
    connect(Tabber, &TPageControl::changed, this, guarded([this] { TabberChange(); }));

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, guarded([this] { Timer1Timer(); }));
    Timer1->start();

    describeForScreenReaders();

    // As created, the Configure page is in front; start-up brings Main forward.
    Tabber->setActivePage(TabSheet4);
    layoutClientArea();
}

void TForm1::connectSheet(TEmiStringGrid *sheet, TColorButton *button, SelectCellHandler selectCell,
                          Handler mouseUp, Handler click, Handler arm)
{
    connect(sheet, &TEmiStringGrid::selectCell, this, [this, sheet, selectCell](int col, int row, bool &canSelect) {
        ErrorHandler::guard([&] { (this->*selectCell)(sheet, col, row, canSelect); });
    });
    connect(sheet, &TEmiStringGrid::mouseUp, this, guarded([this, mouseUp] { (this->*mouseUp)(); }));
    connect(sheet, &TEmiStringGrid::clicked, this, guarded([this, click] { (this->*click)(); }));
    connect(button, &TColorButton::clicked, this, guarded([this, arm] { (this->*arm)(); }));
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::buildMainPage()
{
    QWidget *page = TabSheet1;
    sh1 = makePageShape(page, Colors::clWhite);
    title = makeOutlinedLabel(page, QRect(368, 136, 361, 89), QStringLiteral("Vivelta"),
                              Fonts::tahoma(67, true, true), Colors::clPurple, 2);
    Gcap = makeOutlinedLabel(page, QRect(448, 213, 233, 89), QStringLiteral("000000"), Fonts::tahoma(53, true),
                             Colors::clYellow, 3);
    surround = new TktMultiBevel(page);
    surround->setGeometry(568, 96, 529, 385);
    surround->setBevelInner(TktMultiBevel::bstLowered);
    surround->setBevelWidth(6);
    surround->setBorderWidth(6);
    surround->setColor(Colors::clYellow);
    surround->setColorHighlight(4259839);
    surround->setColorShadow(49087);

    PJHotLabel1 = new TPJHotLabel(page);
    PJHotLabel1->setGeometry(328, 488, 526, 45);
    PJHotLabel1->setURL(QStringLiteral(VIVELTA_AUTHOR_URL));
    PJHotLabel1->setFont(Fonts::arialBlack(32, true));
    PJHotLabel1->setFontColor(Colors::clBlack);
    PJHotLabel1->setHighlightFont(Fonts::arialBlack(32, true));
    PJHotLabel1->setHighlightFontColor(Colors::clMaroon);
    PJHotLabel1->setHighlightURL(true);
    PJHotLabel1->setToolTip(QStringLiteral("Author's WebSite"));

    Image1 = new PictureBox(page);
    Image1->setGeometry(48, 224, 273, 129);
    Image1->setPicture(loadJpeg(QStringLiteral(":/pictures/yoga.jpg")));
    Image2 = new PictureBox(page);
    Image2->setGeometry(864, 224, 217, 129);
    Image2->setPicture(loadJpeg(QStringLiteral(":/pictures/leap.jpg")));

    totalise = makeButton(page, QRect(400, 304, 289, 33), QStringLiteral("&Calculate"), Colors::clBtnFace,
                          QStringLiteral("Calculate Score for Week\nMonday to Sunday."));
    totalise->setEnabled(false);
    erase1 = makeButton(page, QRect(400, 352, 289, 33), QStringLiteral("Delete"), Colors::clBtnFace,
                        QStringLiteral("Delete Choices at\nEnd of Week"));
    erase1->setEnabled(false);
    setTabOrder(totalise, erase1);
}

void TForm1::buildSheetPage(QWidget *page, TShape *&background, TShape *&blackBox, QLabel *&location,
                            TEmiStringGrid *&sheet, TColorButton *&button, int buttonLeft, TMemo *&instructionBox,
                            const QStringList &instructionLines)
{
    background = makePageShape(page, Colors::clFuchsia);
    blackBox = makeShape(page, QRect(880, 8, 257, 465), Colors::clBlack);
    location = makeLabel(page, Fonts::arialBlack(19), Colors::clWindowText, QPoint(876, 483));

    sheet = new TEmiStringGrid(page);
    sheet->setGeometry(2, 0, 839, 473);
    sheet->setFont(Fonts::arialBlack(16));
    sheet->setColCount(8);
    sheet->setRowCount(100);
    sheet->setDefaultColWidth(70);
    sheet->setDefaultRowHeight(24);
    sheet->setGridLineWidth(2);
    sheet->setColor(Colors::clWhite);
    sheet->setFixedColor(Colors::clInfoBk);
    sheet->setColTitles({QString(), QStringLiteral("MON"), QStringLiteral("TUE"), QStringLiteral("WED"),
                         QStringLiteral("THU"), QStringLiteral("FRI"), QStringLiteral("SAT"), QStringLiteral("SUN")});
    sheet->setRowTitles({QString(), QStringLiteral("Runner Beans"), QStringLiteral("Salmon"),
                         QStringLiteral("Cauliflower")});

    button = makeButton(page, QRect(buttonLeft, 480, 721, 33), QStringLiteral("Click Each Time to Select"),
                        Colors::clMaroon, QStringLiteral("Click this Button each Time\nBefore Making a Choice"));
    button->setTextColor(Colors::clYellow);

    instructionBox = makeMemo(page, QRect(864, 16, 265, 449));
    instructionBox->setReadOnly(true);
    instructionBox->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    instructionBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    instructionBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    instructionBox->setLines(instructionLines);

    setTabOrder(sheet, button);
    setTabOrder(button, instructionBox);
}

void TForm1::buildConfigurePage()
{
    QWidget *page = TabSheet4;
    sh4 = makePageShape(page, Colors::clFuchsia);
    Shape5 = makeShape(page, QRect(944, 128, 210, 306), Colors::clBlack);
    Shape6 = makeShape(page, QRect(936, 136, 209, 290), Colors::clWhite);
    runcap = makeOutlinedLabel(page, QRect(970, 309, 167, 52), QStringLiteral("000000"), Fonts::tahoma(35, true),
                               Colors::clYellow, 3);
    title2 = makeOutlinedLabel(page, QRect(964, 189, 161, 52), QStringLiteral("Running"), Fonts::tahoma(35, true),
                               Colors::clYellow, 3);
    title3 = makeOutlinedLabel(page, QRect(968, 245, 161, 52), QStringLiteral("  Total"), Fonts::tahoma(35, true),
                               Colors::clYellow, 3);
    // The item lists reach 13 pixels below the page, cutting off their lower edge.
    Memhealth = makeMemo(page, QRect(8, 8, 241, 569));
    Memindulge = makeMemo(page, QRect(272, 8, 241, 569));
    Memexercise = makeMemo(page, QRect(536, 8, 241, 569));
    cfigmemo = makeMemo(page, QRect(1168, 552, 241, 569));
    cfigmemo->hide();

    keeper = new TListBox(page);
    keeper->setGeometry(792, 8, 113, 553);
    keeper->setFont(Fonts::arialBlack(21));
    keeper->setItemHeight(30);
    keeper->setSelectionMode(QAbstractItemView::SingleSelection);
    keeper->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = keeper->palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, Colors::toQColor(Colors::clYellow));
    keeper->setPalette(pal);
    keeper->installEventFilter(this);

    setTabOrder(Memhealth, Memindulge);
    setTabOrder(Memindulge, Memexercise);
    setTabOrder(Memexercise, keeper);
}

void TForm1::buildHelpPage()
{
    QWidget *page = TabSheet5;
    sh5 = makePageShape(page, Colors::clFuchsia);
    Shape4 = makeShape(page, QRect(896, 128, 225, 306), Colors::clBlack);
    spdshape = makeShape(page, QRect(880, 136, 233, 290), Colors::clWhite);
    spdshape->setToolTip(QStringLiteral("Change Speed of\nScrolling Help\nHigher is Slower"));

    helper = new TScrollingCredits(page);
    helper->setGeometry(9, 8, 833, 550);
    helper->setCredits(helpCredits());
    QFont base = Fonts::arialBlack(16);
    helper->setCreditsFont(base);
    helper->setCreditsFontColor(Colors::clBlack);
    helper->setBackgroundColor(Colors::clWhite);
    helper->setBorderColor(Colors::clBlack);
    helper->setShowBorder(true);
    helper->setAnimate(false);
    helper->setInterval(10);

    lister = new TListBox(page);
    lister->setItemHeight(23);
    lister->setGeometry(1144, 24, 257, 521);
    lister->hide();

    twist = new TAdjustor(page);
    twist->setGeometry(962, 248, 65, 57);
    // Applied in this order, so the adjust event reports 0, 10 and 10 while it is set up.
    twist->setWantSpecial(true);
    connect(twist, &TAdjustor::adjust, this,
            [this](QObject *sender, int position) { ErrorHandler::guard([&] { twistAdjust(sender, position); }); });
    twist->setBigAdjustment(10);
    twist->setSmallAdjustment(5);
    twist->setMaximum(100);
    twist->setMinimum(10);
    twist->setPosition(10);
}

void TForm1::buildStatusBar()
{
    stat = new TALStatusBar(this);
    stat->setFont(Fonts::arialBlack(21));
    stat->setBorderWidth(4);
    stat->setColor(Colors::clSilver);
    stat->setPanelWidths({200, 170, 151, 60});

    SHOWDAY = makeLabel(stat, Fonts::courierNew(32, true, true), Colors::clBlack, QPoint(4, 4));
    SHOWDAY->setText(QStringLiteral("Wednesday"));
    SHOWDAY->adjustSize();
    SHOWDAY->setToolTip(QStringLiteral("DoubleClick Here to Enable\nCalculate/Delete Buttons"));
    SHOWDAY->installEventFilter(this);

    statcap = makeLabel(stat, Fonts::arialBlack(19), Colors::clBlack, QPoint(544, 8));
}

void TForm1::describeForScreenReaders()
{
    const struct
    {
        QWidget *control;
        const char *name;
    } names[] = {
        {Health, "Healthy Food sheet"},
        {indulge, "Indulgences sheet"},
        {exergrid, "Exercises sheet"},
        {Hbutton, "Click Each Time to Select a Healthy Food"},
        {indbutton, "Click Each Time to Select an Indulgence"},
        {exerbutton, "Click Each Time to Select an Exercise"},
        {Memhealth, "Healthy Food items"},
        {Memindulge, "Indulgences items"},
        {Memexercise, "Exercises items"},
        {keeper, "Weekly totals"},
        {helper, "Help text"},
        {twist, "Help scrolling speed"},
        {hmem, "Healthy Food instructions"},
        {imem, "Indulgences instructions"},
        {emem, "Exercises instructions"},
    };
    for (const auto &entry : names)
        entry.control->setAccessibleName(QString::fromLatin1(entry.name));
    Gcap->setAccessibleDescription(QStringLiteral("Week score"));
    runcap->setAccessibleDescription(QStringLiteral("Running total"));
    SHOWDAY->setAccessibleDescription(QStringLiteral("Day of the week"));
    // Hints disappear 2.5 seconds after they show.
    for (QWidget *control : findChildren<QWidget *>())
        if (!control->toolTip().isEmpty())
            control->setToolTipDuration(2500);
}

void TForm1::layoutClientArea()
{
    Tabber->setGeometry(0, 0, width(), height() - StatusHeight);
    stat->setGeometry(0, height() - StatusHeight, width(), StatusHeight);
}

SheetMarking TForm1::marking(const TEmiStringGrid *sheet)
{
    if (sheet == Health)
        return SheetMarking(Health, locate, healtharmed);
    if (sheet == indulge)
        return SheetMarking(indulge, locatea, indulgearmed);
    return SheetMarking(exergrid, locateb, exerarmed);
}

void TForm1::HealthSelectCell(QObject *, int ACol, int ARow, bool &CanSelect)
{
    marking(Health).selectCell(ACol, ARow, CanSelect);
}
void TForm1::HealthMouseUp() { marking(Health).mouseUp(); }
void TForm1::HealthClick() { marking(Health).click(); }
void TForm1::HbuttonClick() { marking(Health).arm(); }
void TForm1::indulgeSelectCell(QObject *, int ACol, int ARow, bool &CanSelect)
{
    marking(indulge).selectCell(ACol, ARow, CanSelect);
}
void TForm1::indulgeMouseUp() { marking(indulge).mouseUp(); }
void TForm1::indulgeClick() { marking(indulge).click(); }
void TForm1::indbuttonClick() { marking(indulge).arm(); }
void TForm1::exergridSelectCell(QObject *, int ACol, int ARow, bool &CanSelect)
{
    marking(exergrid).selectCell(ACol, ARow, CanSelect);
}
void TForm1::exergridMouseUp() { marking(exergrid).mouseUp(); }
void TForm1::exergridClick() { marking(exergrid).click(); }
void TForm1::exerbuttonClick() { marking(exergrid).arm(); }

void TForm1::showEvent(QShowEvent *event)
{
    if (!m_shown) {
        m_shown = true;
        ErrorHandler::guard([this] { FormShow(); });
    }
    QWidget::showEvent(event);
}

void TForm1::FormShow()
{
    Health->setRowCount(101);
    indulge->setRowCount(101);
    exergrid->setRowCount(101);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    Timer1->stop();
    event->accept();
}

void TForm1::resizeEvent(QResizeEvent *)
{
    // The pages follow the window's size and the status bar its width; nothing else moves.
    layoutClientArea();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SHOWDAY && event->type() == QEvent::MouseButtonDblClick) {
        ErrorHandler::guard([this] { SHOWDAYDblClick(); });
        return true;
    }
    if (watched == keeper && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        ErrorHandler::guard([&] { keeperKeyDown(key->key(), key->modifiers()); });
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::twistAdjust(QObject *, int Position)
{
    helper->setInterval(uint(twist ? twist->position() : Position));
}

void TForm1::TabberChange()
{
    struct PageTexts
    {
        QWidget *page;
        const char *caption;
        const char *status;
    };
    const PageTexts pages[] = {
        {TabSheet1, "Vivelta <Main Screen>", "Calculate/Delete Buttons are Available at end of Week"},
        {TabSheet2, "Vivelta <Healthy Food>", "30 Points are Scored for Each Healthy Food Choice"},
        {TabSheet3, "Vivelta <Indulgences>", "20 Points are Deducted for Each Indulgence"},
        {TabSheet4, "Vivelta <Configure>", "Use Configure Page to Add or Subtract Items"},
        {TabSheet5, "Vivelta <Help>", "Scrolling Help Page"},
        {tabsheet6, "Vivelta <Exercises>", "50 Points are Scored for Each Exercise Taken"},
    };
    for (const PageTexts &texts : pages) {
        if (Tabber->activePage() != texts.page)
            continue;
        setWindowTitle(QString::fromLatin1(texts.caption));
        // Each visit to the help page starts its text again from below the panel.
        if (texts.page == TabSheet5)
            helper->setAnimate(true);
        statcap->setText(QString::fromLatin1(texts.status));
        statcap->adjustSize();
        return;
    }
}

void TForm1::CentreMainPage()
{
    const int outerWidth = width() + FrameWidth;
    for (QWidget *control : {static_cast<QWidget *>(title), static_cast<QWidget *>(Gcap),
                             static_cast<QWidget *>(totalise), static_cast<QWidget *>(erase1),
                             static_cast<QWidget *>(surround)})
        control->move(outerWidth / 2 - control->width() / 2, control->y());
}

void TForm1::placeRunTotal()
{
    runcap->move(runtotal < 1000000 ? 970 : 961, runcap->y());
}

void TForm1::showRunTotal()
{
    runcap->setCaption(scoreText(runtotal));
}

void TForm1::applyStartupColours()
{
    using namespace Colors;
    for (TGradLabel *label : {title, title2, title3})
        label->setFontColor(PageColor);
    for (TShape *shape : {sh1, sh2, sh3, sh4, sh5, sh6, Shape6, spdshape})
        shape->setBrushColor(PageColor);
    for (TMemo *memo : {Memhealth, Memindulge, hmem, imem, emem, Memexercise})
        memo->setColor(PageColor);
    helper->setBackgroundColor(PageColor);
    for (TEmiStringGrid *sheet : {Health, indulge, exergrid})
        sheet->setColor(PageColor);
    for (TEmiStringGrid *sheet : {Health, indulge, exergrid})
        sheet->setFixedColor(TitleCellColor);
    surround->setColor(PageColor);
    totalise->setColor(PageColor);
    stat->setColor(Health->color());
    erase1->setColor(Health->color());
}

void TForm1::totaliseClick()
{
    weekscore = weekScore(Health->sheet(), indulge->sheet(), exergrid->sheet());
    Gcap->setCaption(scoreText(weekscore));
    if (weekscore > 0) {
        appendTotal(Gcap->caption());
        runtotal = addToTotal(runtotal, weekscore);
        showRunTotal();
    }
    if (keeper->count() > 0)
        keeper->scrollToItem(keeper->item(keeper->count() - 1), QAbstractItemView::PositionAtTop);
    erase1->setEnabled(true);
    totalise->setEnabled(false);
}

void TForm1::erase1Click()
{
    for (TEmiStringGrid *sheet : {Health, indulge, exergrid})
        clearMarks(sheet->sheet());
    weekscore = 0;
    Gcap->setCaption(scoreText(weekscore));
    erase1->setEnabled(false);
}

void TForm1::keeperKeyDown(int Key, Qt::KeyboardModifiers)
{
    if (Key != Qt::Key_Delete)
        return;
    const QList<QListWidgetItem *> selected = keeper->selectedItems();
    if (selected.isEmpty())
        return;
    QListWidgetItem *entry = selected.first();
    runtotal = subtractFromTotal(runtotal, textToNumber(entry->text()));
    showRunTotal();
    delete keeper->takeItem(keeper->row(entry));
    keeper->clearSelection();
    keeper->setCurrentRow(-1);
}

void TForm1::appendTotal(const QString &entry)
{
    keeper->addItem(entry);
}

void TForm1::Timer1Timer()
{
    const QLocale locale = QLocale::system();
    const QDate today = Clock::now().date();
    stat->setPanelText(1, panelText(shortDateText(today, locale)));
    const QTime time = Clock::now().time();
    stat->setPanelText(2, panelText(longTimeText(time, locale)));
}

void TForm1::SHOWDAYDblClick()
{
    totalise->setEnabled(true);
    erase1->setEnabled(true);
}

void TForm1::SortItemList(TMemo *editor, TEmiStringGrid *sheet)
{
    const QStringList sorted = sortItemLines(splitLines(editor->text()), itemCollator());
    lister->clear();
    lister->addItems(sorted);
    editor->setText(sortedEditorText(sorted));
    sheet->setRowTitles(splitLines(editor->text()));
}
