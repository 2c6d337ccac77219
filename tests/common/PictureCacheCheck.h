#pragma once

#include <QImage>
#include <QString>
#include <QTest>
#include <QVariant>

// A control that paints from a picture it keeps: a property set after a paint shows as it does on
// a control that had it from the start, and the picture kept then is the new one.
template<typename Control, typename SetUp, typename Render>
void expectChangeAfterPaintDrawnAfresh(SetUp setUp, Render render, const QString &property, const QVariant &value)
{
    Control control;
    setUp(control);
    const QImage before = render(control);
    QCOMPARE(render(control), before); // now painted from the kept picture
    QVERIFY(control.setProperty(property.toLatin1(), value));
    Control fresh;
    setUp(fresh);
    QVERIFY(fresh.setProperty(property.toLatin1(), value));
    const QImage want = render(fresh);
    QVERIFY(want != before);
    QCOMPARE(render(control), want);
    QCOMPARE(render(control), want);
}
