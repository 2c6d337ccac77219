#include "Fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace Fonts {

namespace {

const char *const WineFontDir = "/usr/share/wine/fonts/";
bool marlettFound = false;

// The installed families, read once: every font request asks, and the list is long to build.
QStringList &familiesSeen()
{
    static QStringList families;
    return families;
}

void addWineFont(const char *file)
{
    const QString path = QString::fromLatin1(WineFontDir) + QLatin1String(file);
    if (QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0)
        familiesSeen().clear();
}

bool familyInstalled(const QString &family)
{
    QStringList &families = familiesSeen();
    if (families.isEmpty())
        families = QFontDatabase::families();
    return families.contains(family, Qt::CaseInsensitive);
}

void substituteWhenMissing(const QString &family, const QStringList &stand_ins)
{
    if (!familyInstalled(family))
        QFont::insertSubstitutions(family, stand_ins);
}

QFont pixelFont(const QString &family, int pixelHeight)
{
    QFont f(family);
    f.setPixelSize(pixelHeight);
    return f;
}

} // namespace

void registerFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Every caption in Tahoma is bold, so its regular face is not loaded.
    addWineFont("tahomabd.ttf");
    addWineFont("marlett.ttf");
    marlettFound = familyInstalled(QStringLiteral("Marlett"));
    substituteWhenMissing(QStringLiteral("Arial Black"), {QStringLiteral("Lato Black"), QStringLiteral("DejaVu Sans")});
    substituteWhenMissing(QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans")});
    substituteWhenMissing(QStringLiteral("Courier New"), {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    substituteWhenMissing(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

QFont arialBlack(int pixelHeight, bool underline)
{
    QFont f = pixelFont(QStringLiteral("Arial Black"), pixelHeight);
    // Lato Black stands in for Arial Black as a separate family with a normal weight style.
    if (!familyInstalled(QStringLiteral("Arial Black")))
        f.setWeight(QFont::Black);
    f.setUnderline(underline);
    return f;
}

QFont tahoma(int pixelHeight, bool bold, bool italic)
{
    QFont f = pixelFont(QStringLiteral("Tahoma"), pixelHeight);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QFont courierNew(int pixelHeight, bool bold, bool underline)
{
    QFont f = pixelFont(QStringLiteral("Courier New"), pixelHeight);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

QFont arial(int pointSize, bool bold)
{
    QFont f(QStringLiteral("Arial"), pointSize);
    f.setBold(bold);
    return f;
}

QFont marlett(int pointSize)
{
    return QFont(QStringLiteral("Marlett"), pointSize);
}

bool hasMarlett()
{
    registerFonts();
    return marlettFound;
}

} // namespace Fonts
