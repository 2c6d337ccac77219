#include "Fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QStringList>

#include <algorithm>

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

// The family itself when it is installed, otherwise its first installed stand-in, settled once.
// A font asked for by a family that is missing sends the font machinery searching again at every
// new size and style, which at start-up cost more than loading the fonts that are there.
QHash<QString, QString> &settledFamilies()
{
    static QHash<QString, QString> settled;
    return settled;
}

// The families installed, listed once: asked whether a family is there, the font database first
// lets the system's font configuration rewrite the name, which costs more than reading the list.
QStringList &listedFamilies()
{
    static QStringList listed;
    return listed;
}

bool isListed(const QString &family)
{
    QStringList &listed = listedFamilies();
    if (listed.isEmpty())
        listed = QFontDatabase::families();
    return listed.contains(family, Qt::CaseInsensitive);
}

// The nearest equivalents, best first, from the packages the install script brings. Kept here
// rather than registered with QFont::insertSubstitutions: a font whose family has registered
// substitutes makes the toolkit look up fallback fonts for it as soon as it is first drawn.
QStringList standInsFor(const QString &family)
{
    static const QHash<QString, QStringList> standIns = {
        {QStringLiteral("Arial Black"), {QStringLiteral("Lato Black"), QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("Courier New"), {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")}},
        {QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}},
    };
    return standIns.value(family);
}

// A family listed under its own name is there; otherwise its first listed stand-in; otherwise the
// family as it is, which the system's font configuration may still resolve as an alias. Stand-ins
// come before asking for an alias, which costs a pass through the font configuration's rules.
QString familyOrStandIn(const QString &family)
{
    QHash<QString, QString> &settled = settledFamilies();
    const auto known = settled.constFind(family);
    if (known != settled.cend())
        return *known;
    QString chosen = family;
    if (!isListed(family)) {
        const QStringList standIns = standInsFor(family);
        const auto installed = std::find_if(standIns.cbegin(), standIns.cend(), isListed);
        if (installed != standIns.cend())
            chosen = *installed;
    }
    settled.insert(family, chosen);
    return chosen;
}

QFont pixelFont(const QString &family, int pixelHeight)
{
    QFont f(familyOrStandIn(family));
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
    const QStringList marlettFamilies = addWineFont("marlett.ttf");
    // Families settled or listed before these fonts came are looked up again.
    settledFamilies().clear();
    listedFamilies().clear();
    marlettFound = marlettFamilies.contains(QStringLiteral("Marlett"), Qt::CaseInsensitive)
        || isListed(QStringLiteral("Marlett")) || QFontDatabase::hasFamily(QStringLiteral("Marlett"));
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
    QFont f(familyOrStandIn(QStringLiteral("Arial")), pointSize);
    f.setBold(bold);
    return f;
}

QFont marlett(int pointSize)
{
    return QFont(familyOrStandIn(QStringLiteral("Marlett")), pointSize);
}

bool hasMarlett()
{
    registerFonts();
    return marlettFound;
}

} // namespace Fonts
