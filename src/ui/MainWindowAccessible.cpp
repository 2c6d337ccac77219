#include "MainformAccessible.h"

#include "Mainform.h"
#include "platform/AccessibleFactory.h"

// The widget's own interface names a window by its caption.
TForm1Accessible::TForm1Accessible(QWidget *form)
    : QAccessibleWidget(form, QAccessible::Window)
{
}

void TForm1Accessible::install()
{
    installAccessibleFactory<accessibleFor<TForm1, TForm1Accessible>>();
}
