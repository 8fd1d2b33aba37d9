#pragma once

#include <QStringList>

#include <string>
#include <utility>
#include <vector>

namespace norvane {

// The fonts the program brings in its "Font" folder, made available to this process only. They
// are loaded in a fixed order and released in the reverse order when the object ends. A file that
// is missing or not a font is skipped without a message. A QGuiApplication must exist for the
// object's whole life.
class PrivateFonts {
public:
    explicit PrivateFonts(const std::string& fontFolder);
    ~PrivateFonts();
    PrivateFonts(const PrivateFonts&) = delete;
    PrivateFonts& operator=(const PrivateFonts&) = delete;

    int loadedCount() const { return static_cast<int>(fonts_.size()); }
    // The families a loaded file provides, by its file name; empty when it was not loaded.
    QStringList familiesOf(const std::string& fileName) const;

private:
    std::vector<std::pair<std::string, int>> fonts_;  // file name, font id
};

}  // namespace norvane
