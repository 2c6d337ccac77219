#include "CalendarHeader.h"

#include <QPainter>

CalendarHeader::CalendarHeader(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
    setSectionResizeMode(Fixed);
    setSectionsClickable(false);
    setHighlightSections(false);
}

QSize CalendarHeader::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    if (orientation() == Qt::Horizontal)
        return QSize(QHeaderView::sizeHint().width(), metrics.height() + 4);
    int widest = 0;
    for (int section = 0; model() && section < count(); ++section)
        widest = std::max(widest, metrics.horizontalAdvance(model()->headerData(section, orientation()).toString()));
    return QSize(widest + metrics.averageCharWidth(), QHeaderView::sizeHint().height());
}

void CalendarHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    if (!model())
        return;
    painter.setPen(palette().color(QPalette::Text));
    const QRect room = viewport()->rect();
    for (int section = 0; section < count(); ++section) {
        const QString title = model()->headerData(section, orientation()).toString();
        if (title.isEmpty())
            continue;
        const int at = sectionViewportPosition(section);
        if (orientation() == Qt::Horizontal)
            painter.drawText(QRect(at, 0, room.width() - at, room.height()), Qt::AlignLeft | Qt::AlignVCenter, title);
        else
            painter.drawText(QRect(0, at, room.width() - fontMetrics().averageCharWidth() / 2, sectionSize(section)),
                             Qt::AlignRight | Qt::AlignVCenter, title);
    }
}
