#include "shell/private_fonts.h"

#include <QFontDatabase>
#include <QString>

namespace norvane {
namespace {

constexpr const char* kFontFiles[] = {
    "Simplified_Chinese.ttf",
    "Vorandel-Regular.otf",
    "NotoSansThai-Regular.ttf",
    "NotoSansCJKtc-Regular.otf",
    "Golos-Text_DemiBold.ttf",
};

}  // namespace

PrivateFonts::PrivateFonts(const std::string& fontFolder)
{
    for (const char* file : kFontFiles) {
        const int id = QFontDatabase::addApplicationFont(QString::fromStdString(fontFolder + file));
        if (id >= 0) fonts_.emplace_back(file, id);
    }
}

PrivateFonts::~PrivateFonts()
{
    for (auto font = fonts_.rbegin(); font != fonts_.rend(); ++font) QFontDatabase::removeApplicationFont(font->second);
}

QStringList PrivateFonts::familiesOf(const std::string& fileName) const
{
    for (const auto& [file, id] : fonts_) {
        if (file == fileName) return QFontDatabase::applicationFontFamilies(id);
    }
    return {};
}

}  // namespace norvane
