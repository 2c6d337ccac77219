#include "WeekBook.h"

#include "model/Calendar.h"
#include "model/ItemList.h"
#include "model/NumberText.h"
#include "model/ScoreText.h"
#include "model/TextLines.h"
#include "model/WeekScore.h"

WeekBook::WeekBook(QObject *parent)
    : QObject(parent)
{
    for (SheetData *&sheet : m_sheets) {
        sheet = new SheetData(8, DesignedRows, this);
        sheet->setColTitles({QString(), QStringLiteral("MON"), QStringLiteral("TUE"), QStringLiteral("WED"),
                             QStringLiteral("THU"), QStringLiteral("FRI"), QStringLiteral("SAT"),
                             QStringLiteral("SUN")});
        sheet->setRowTitles({QString(), QStringLiteral("Runner Beans"), QStringLiteral("Salmon"),
                             QStringLiteral("Cauliflower")});
    }
}

void WeekBook::arm(Sheet which)
{
    setArmed(which, true);
}

void WeekBook::disarm(Sheet which)
{
    setArmed(which, false);
}

void WeekBook::setArmed(Sheet which, bool armed)
{
    if (m_armed[index(which)] == armed)
        return;
    m_armed[index(which)] = armed;
    emit armedChanged(which, armed);
}

void WeekBook::selectCell(Sheet which, int col, int row)
{
    if (isArmed(which))
        sheet(which).setCell(col, row, MarkText);
}

void WeekBook::setRunningTotal(qint32 total)
{
    if (m_runningTotal == total)
        return;
    m_runningTotal = total;
    emit runningTotalChanged(total);
}

void WeekBook::setWeekScore(qint32 score)
{
    if (m_weekScore == score)
        return;
    m_weekScore = score;
    emit weekScoreChanged(score);
}

void WeekBook::calculate()
{
    setWeekScore(::weekScore(sheet(Sheet::Health), sheet(Sheet::Indulgence), sheet(Sheet::Exercise)));
    if (m_weekScore > 0) {
        m_totals.append(scoreText(m_weekScore));
        setRunningTotal(addToTotal(m_runningTotal, m_weekScore));
    }
    emit calculated(m_weekScore);
    setCanDelete(true);
    setCanCalculate(false);
}

void WeekBook::clearMarks()
{
    for (Sheet which : Sheets)
        ::clearMarks(sheet(which));
    setWeekScore(0);
    setCanDelete(false);
}

void WeekBook::startOn(const QDate &today)
{
    if (isLastDayOfWeek(today))
        offerCalculate();
}

void WeekBook::showRows()
{
    for (SheetData *sheet : m_sheets)
        sheet->setRowCount(ShownRows);
}

void WeekBook::offerCalculate()
{
    setCanCalculate(true);
}

void WeekBook::offerEndOfWeek()
{
    setCanCalculate(true);
    setCanDelete(true);
}

void WeekBook::setCanCalculate(bool can)
{
    if (m_canCalculate == can)
        return;
    m_canCalculate = can;
    emit canCalculateChanged(can);
}

void WeekBook::setCanDelete(bool can)
{
    if (m_canDelete == can)
        return;
    m_canDelete = can;
    emit canDeleteChanged(can);
}

void WeekBook::removeTotal(int row)
{
    const qint32 amount = textToNumber(m_totals.entry(row));
    setRunningTotal(subtractFromTotal(m_runningTotal, amount));
    m_totals.removeAt(row);
}

void WeekBook::setItemList(Sheet which, const QString &text)
{
    if (m_itemLists[index(which)] == text)
        return;
    m_itemLists[index(which)] = text;
    emit itemListChanged(which);
}

void WeekBook::sortItemList(Sheet which)
{
    const QStringList sorted = sortItemLines(splitLines(itemList(which)), itemCollator());
    setItemList(which, listFileText(sorted));
    sheet(which).setRowTitles(sorted);
}

QString WeekBook::runningTotalFile() const
{
    return replaceFirstLine(m_runningTotalFile, NumberText::write(m_runningTotal));
}
