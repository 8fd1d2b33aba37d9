#pragma once

// The language the picture programs draw their windows in: Chinese when NORVANE_SCREENSHOT_LANGUAGE
// is "cn", English otherwise. scripts/review-sheet.sh runs every picture program once per language.
#include <QString>

#include <cstdlib>
#include <cstring>

namespace norvane::screenshots {

struct Language {
    QString file;  // the skin's language file
    int index;     // its place in "Language.config"
    bool english() const { return index == 0; }
};

inline Language language()
{
    const char* chosen = std::getenv("NORVANE_SCREENSHOT_LANGUAGE");
    if (chosen != nullptr && std::strcmp(chosen, "cn") == 0) return {QStringLiteral("lan_cn.xml"), 1};
    return {QStringLiteral("lan_en.xml"), 0};
}

}  // namespace norvane::screenshots
