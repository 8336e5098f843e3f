/*
 * Builds the interface's fonts from family names looked up among the installed ones. Each lookup
 * runs once, on first use, and its answer holds for the life of the process. The font functions
 * all end in sized(), which gives them the same rendering settings.
 */
#include "ui/design/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <cmath>

namespace quellora::ui {

namespace {

const QString& uiFamily()
{
    // The order of the names is the order of preference. A font installed after the first call is
    // not noticed.
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const char* wanted : {"Inter", "Inter Display"})
            if (families.contains(QString::fromLatin1(wanted)))
                return QString::fromLatin1(wanted);
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

// A size of 10.5 becomes 11, and 0.3 is raised to 1 because Qt accepts only pixel sizes above
// zero.
QFont sized(QFont font, qreal size, QFont::Weight weight)
{
    // Pixel sizes are whole numbers; keep half sizes from all rounding one way.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace

bool preferredFontAvailable()
{
    return uiFamily().startsWith(QStringLiteral("Inter"));
}

QFont uiFont(qreal size, QFont::Weight weight)
{
    QFont font(uiFamily());
    font.setStyleHint(QFont::SansSerif);
    return sized(font, size, weight);
}

QFont eyebrowFont(qreal size)
{
    QFont font = uiFont(size, QFont::Bold);
    font.setCapitalization(QFont::AllUppercase);
    // Absolute spacing adds the same 1.5 pixels at every font size, where a percentage would grow
    // with it.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    return font;
}

QFont roundedFont(qreal size, QFont::Weight weight)
{
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const char* wanted : {"Nunito", "Varela Round", "Comfortaa"})
            if (families.contains(QString::fromLatin1(wanted)))
                return QString::fromLatin1(wanted);
        return QString();
    }();
    if (family.isEmpty())
        return uiFont(size, weight);
    return sized(QFont(family), size, weight);
}

} // namespace quellora::ui
