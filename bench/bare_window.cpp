// The yardstick for start-up, memory and idle CPU: a bare Qt window of the program's client size
// with six tabs and nothing else.
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTabWidget window;
    for (const char *name : {"Main", "Healthy Food", "Indulgences", "Exercises", "Configure", "Help"})
        window.addTab(new QLabel(QString::fromLatin1(name)), QString::fromLatin1(name));
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(1169, 650);
    const QRect area = window.screen()->availableGeometry();
    window.move(area.x() + (area.width() - window.width()) / 2, area.y() + (area.height() - window.height()) / 2);
    window.show();
    return app.exec();
}
