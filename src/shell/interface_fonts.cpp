/*
 * Resolves the interface font family and installs one font table in a window. The family is looked
 * up anew on each call: first the built-in name, then a fallback set at startup, then the
 * desktop's general font.
 */
#include "shell/interface_fonts.h"

#include "ui/window.h"

#include <QFontDatabase>

namespace norvane {
namespace {

constexpr int kInterfaceFontSize = 12;
constexpr int kUnderlinedFontId = 1;
constexpr int kBoldFontId = 50;
constexpr int kLastRegularFontId = 11;

// A function-local static, so the fallback is one process-wide value that stays empty until
// setInterfaceFontFallback is called.
QString& fallbackFamily()
{
    static QString family;
    return family;
}

}  // namespace

void setInterfaceFontFallback(const QString& family)
{
    fallbackFamily() = family;
}

QString interfaceFontFamily()
{
    const QString family = QString::fromLatin1(kInterfaceFontFamily);
    if (QFontDatabase::hasFamily(family)) return family;
    // An empty fallback is never asked of the font database.
    if (!fallbackFamily().isEmpty() && QFontDatabase::hasFamily(fallbackFamily())) return fallbackFamily();
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

void applyInterfaceFonts(ui::Window& window)
{
    ui::FontSpec regular;
    regular.family = interfaceFontFamily();
    regular.size = kInterfaceFontSize;
    ui::FontSpec underlined = regular;
    underlined.underline = true;
    ui::FontSpec bold = regular;
    bold.bold = true;

    // Cleared first, so that ids outside this table do not keep earlier fonts.
    window.removeAllFonts();
    window.setDefaultFont(regular);
    for (int id = 0; id <= kLastRegularFontId; ++id) window.setFont(id, id == kUnderlinedFontId ? underlined : regular);
    window.setFont(kBoldFontId, bold);
}

}  // namespace norvane
