#include "MainWindowAccessible.h"

#include "MainWindow.h"
#include "platform/AccessibleFactory.h"

// The widget's own interface names a window by its caption.
MainWindowAccessible::MainWindowAccessible(QWidget *form)
    : AccessibleWidget(form, QAccessible::Window)
{
}

void MainWindowAccessible::install()
{
    installAccessibleFactory<accessibleFor<MainWindow, MainWindowAccessible>>();
}
