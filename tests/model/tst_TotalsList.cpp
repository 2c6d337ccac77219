#include "model/TotalsList.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

class tst_TotalsList : public QObject
{
    Q_OBJECT

private slots:
    void keepsEntriesInOrder();
    void removeOutOfRangeChangesNothing_data();
    void removeOutOfRangeChangesNothing();
    void modelContractHoldsThroughEveryChange();
};

void tst_TotalsList::keepsEntriesInOrder()
{
    TotalsList totals;
    totals.setEntries({"000030", "000080"});
    totals.append("000050");
    QCOMPARE(totals.entries(), QStringList({"000030", "000080", "000050"}));
    QCOMPARE(totals.rowCount(), 3);
    QCOMPARE(totals.data(totals.index(2)).toString(), QStringLiteral("000050"));
    QCOMPARE(totals.data(totals.index(2), Qt::AccessibleTextRole).toString(), QStringLiteral("000050"));
    QVERIFY(!totals.data(totals.index(2), Qt::DecorationRole).isValid());
    totals.removeAt(0);
    QCOMPARE(totals.entries(), QStringList({"000080", "000050"}));
    QCOMPARE(totals.entry(5), QString());
}

void tst_TotalsList::removeOutOfRangeChangesNothing_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("negative") << -1;
    QTest::newRow("one past the end") << 2;
}

void tst_TotalsList::removeOutOfRangeChangesNothing()
{
    QFETCH(int, row);
    TotalsList totals;
    totals.setEntries({"a", "b"});
    QSignalSpy removed(&totals, &QAbstractItemModel::rowsAboutToBeRemoved);
    totals.removeAt(row);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(totals.entries(), QStringList({"a", "b"}));
}

// Qt's own checker watches every signal and answer of the model while it changes in each way it can.
void tst_TotalsList::modelContractHoldsThroughEveryChange()
{
    TotalsList totals;
    QAbstractItemModelTester tester(&totals, QAbstractItemModelTester::FailureReportingMode::QtTest);
    totals.append("000030");
    totals.append("-00020");
    totals.setEntries({"000010", "000020", "000030", "not a number", ""});
    totals.removeAt(0);
    totals.removeAt(3);
    totals.removeAt(1);
    totals.append("000040");
    totals.setEntries({});
    totals.removeAt(0);
    totals.append("000050");
    QCOMPARE(totals.entries(), QStringList({"000050"}));
}

QTEST_GUILESS_MAIN(tst_TotalsList)
#include "tst_TotalsList.moc"
