#pragma once

#include <QStringList>

#include <string>
#include <utility>
#include <vector>

namespace norvane {

namespace ui {
class Window;
}

// The fonts the program brings in its "Font" folder, made available to this process only. They
// are loaded in a fixed order and released in the reverse order when the object ends. A file that
// is missing or not a font is skipped without a message. A QGuiApplication must exist for the
// object's whole life.
//
// The Chinese faces hold tens of thousands of letters and take milliseconds each to register; the
// program can let them wait (Loading::Deferred) until the texts shown need them
// (loadDeferredFontsWhenNeeded).
class PrivateFonts {
public:
    enum class Loading { All, Deferred };

    explicit PrivateFonts(const std::string& fontFolder, Loading loading = Loading::All);
    ~PrivateFonts();
    PrivateFonts(const PrivateFonts&) = delete;
    PrivateFonts& operator=(const PrivateFonts&) = delete;

    int loadedCount() const { return static_cast<int>(fonts_.size()); }
    // The families a loaded file provides, by its file name; empty when it was not loaded.
    QStringList familiesOf(const std::string& fileName) const;
    // Loads the fonts that were let wait; nothing happens once they are loaded.
    void loadDeferred();
    bool hasDeferred() const { return !deferred_.empty(); }

private:
    void load(const std::string& file);

    std::string folder_;
    std::vector<std::pair<std::string, int>> fonts_;  // file name, font id
    std::vector<std::string> deferred_;
};

// Loads the deferred fonts when the window first shows, if a text on it is Chinese, and otherwise
// once the window has been drawn, before anything else that waits for that.
void loadDeferredFontsWhenNeeded(PrivateFonts& fonts, ui::Window& window);

}  // namespace norvane
