#include "Fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace Fonts {

namespace {

const char *const WineFontDir = "/usr/share/wine/fonts/";
bool marlettFound = false;

// Registers one of Wine's fonts; the families it brings, none when it is not there.
QStringList addWineFont(const char *file)
{
    const QString path = QString::fromLatin1(WineFontDir) + QLatin1String(file);
    const int id = QFile::exists(path) ? QFontDatabase::addApplicationFont(path) : -1;
    return id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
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
    marlettFound = addWineFont("marlett.ttf").contains(QStringLiteral("Marlett"), Qt::CaseInsensitive)
        || QFontDatabase::hasFamily(QStringLiteral("Marlett"));
    // A substitute is only used where the family itself is missing, so no list of the installed
    // families is needed, which would cost more than all the rest of start-up's font work.
    QFont::insertSubstitutions(QStringLiteral("Arial Black"), {QStringLiteral("Lato Black"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"),
                               {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

QFont arialBlack(int pixelHeight, bool underline)
{
    QFont f = pixelFont(QStringLiteral("Arial Black"), pixelHeight);
    // Arial Black is black throughout; Lato Black, standing in for it, needs the weight asked for.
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
