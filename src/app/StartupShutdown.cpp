// The start-up and shutdown sequences of the main window: everything the program stores is read
// here once, when it starts, and written back once, when its window has closed. An error ends the
// sequence at the failing step; what the steps before it did stays done.

#include "ui/Mainform.h"

#include "VivApplication.h"
#include "controls/Gradlabl.h"
#include "model/Calendar.h"
#include "model/Clock.h"
#include "model/ScoreText.h"
#include "platform/ColorButton.h"
#include "platform/EmiStringGrid.h"
#include "platform/ListBox.h"
#include "platform/Memo.h"
#include "platform/PageControl.h"
#include "storage/NumberText.h"
#include "storage/SheetFile.h"
#include "storage/TextLines.h"

#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>

namespace {

const QString IndulgeFile = QStringLiteral("indsave.txt");
const QString HealthReadFile = QStringLiteral("hfood.txt");
const QString HealthWriteFile = QStringLiteral("Hfood.txt");
const QString ExerciseFile = QStringLiteral("EXEsave.txt");
const QString HealthItemsFile = QStringLiteral("mem1.txt");
const QString IndulgeItemsFile = QStringLiteral("mem2.txt");
const QString ExerciseItemsFile = QStringLiteral("mem3.txt");
const QString RunTotalFile = QStringLiteral("tot.cfg");
const QString TotalsFile = QStringLiteral("cfig.vtz");

constexpr int HintPause = 10;

} // namespace

void TForm1::FormCreate()
{
    const QStringList names = dayNameList();
    std::copy(names.begin(), names.end(), daynames.begin());
    startstamp = Clock::now();
    statcap->setText(QStringLiteral("Calculate/Delete Buttons are Available at end of Week"));
    statcap->adjustSize();
    SHOWDAY->setText(daynames.at(dayIndex(startstamp.date())));
    SHOWDAY->adjustSize();
    if (SHOWDAY->text() == QLatin1String("Sunday"))
        totalise->setEnabled(true);

    LoadGrid(indulge->sheet(), *m_folder, IndulgeFile);
    LoadGrid(Health->sheet(), *m_folder, HealthReadFile);
    LoadGrid(exergrid->sheet(), *m_folder, ExerciseFile);
    Memexercise->setText(editorText(m_folder->readText(ExerciseItemsFile)));
    cfigmemo->setText(editorText(m_folder->readText(RunTotalFile)));
    try {
        runtotal = textToNumber(splitLines(cfigmemo->text()).value(0));
    } catch (...) {
        m_folder->markFailed(RunTotalFile);
        throw;
    }
    showRunTotal();
    placeRunTotal();
    SortItemList(Memexercise, exergrid);
    Memhealth->setText(editorText(m_folder->readText(HealthItemsFile)));
    SortItemList(Memhealth, Health);
    Memindulge->setText(editorText(m_folder->readText(IndulgeItemsFile)));
    SortItemList(Memindulge, indulge);
    const QStringList totals = splitLines(m_folder->readText(TotalsFile));
    keeper->clear();
    keeper->addItems(totals);
    Gcap->setCaption(scoreText(weekscore));

    if (VivApplication *app = VivApplication::instance()) {
        app->setHintPause(HintPause);
        app->setTitle(QStringLiteral("Vivelta"));
    }
    ParkGrid(Health);
    ParkGrid(indulge);
    ParkGrid(exergrid);
    setWindowTitle(QStringLiteral("Vivelta <Main Screen>"));
    Tabber->setActivePage(TabSheet1);
    applyStartupColours();
    for (TEmiStringGrid *sheet : {Health, indulge, exergrid})
        sheet->setColWidth(0, 300);
    Hbutton->resize(Health->width(), Hbutton->height());
    indbutton->resize(indulge->width(), indbutton->height());
    exerbutton->resize(exergrid->width(), exerbutton->height());
    CentreMainPage();
    healtharmed = false;
    indulgearmed = false;
    exerarmed = false;
}

void TForm1::FormDestroy()
{
    // Runs once, whichever way the program ends.
    if (m_shutdownDone)
        return;
    m_shutdownDone = true;
    // However far the saves get, what was replaced is made durable with one sync of the folder.
    const auto commit = qScopeGuard([this] { m_folder->commit(); });

    cfigmemo->setText(replaceFirstLine(cfigmemo->text(), numberToText(runtotal)));
    QStringList totals;
    for (int i = 0; i < keeper->count(); ++i)
        totals.append(keeper->item(i)->text());
    m_folder->saveText(TotalsFile, listFileText(totals));
    m_folder->saveText(HealthItemsFile, Memhealth->text());
    m_folder->saveText(IndulgeItemsFile, Memindulge->text());
    m_folder->saveText(ExerciseItemsFile, Memexercise->text());
    m_folder->saveText(RunTotalFile, cfigmemo->text());
    SaveGrid(Health->sheet(), *m_folder, HealthWriteFile);
    SaveGrid(indulge->sheet(), *m_folder, IndulgeFile);
    SaveGrid(exergrid->sheet(), *m_folder, ExerciseFile);
}
