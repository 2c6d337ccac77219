#include "MainformAccessible.h"

#include "Mainform.h"

namespace {

QAccessibleInterface *formFactory(const QString &, QObject *object)
{
    if (auto *form = qobject_cast<TForm1 *>(object))
        return new TForm1Accessible(form);
    return nullptr;
}

} // namespace

// The widget's own interface names a window by its caption.
TForm1Accessible::TForm1Accessible(QWidget *form)
    : QAccessibleWidget(form, QAccessible::Window)
{
}

void TForm1Accessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(formFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
