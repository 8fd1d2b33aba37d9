/*
 * Registers the program's own font files with QFontDatabase for this process. Each file name is
 * kept with its font id, so its families can be looked up and the fonts removed in reverse order.
 * With Loading::Deferred, the Chinese faces wait in deferred_ until loadDeferred runs.
 * loadDeferredFontsWhenNeeded sets a one-time event filter on the window that loads them at the
 * first show when a control's text holds Han letters. It also asks the window to load them after
 * its first paint.
 */
#include "shell/private_fonts.h"

#include "ui/control.h"
#include "ui/window.h"

#include <QEvent>
#include <QFontDatabase>
#include <QObject>
#include <QString>
#include <QWidget>

namespace norvane {
namespace {

struct FontFile {
    const char* file;
    // The faces for the Chinese script are the ones that may wait.
    bool chinese;
};

constexpr FontFile kFontFiles[] = {
    {"Simplified_Chinese.ttf", true},
    {"Vorandel-Regular.otf", false},
    {"NotoSansThai-Regular.ttf", false},
    {"NotoSansCJKtc-Regular.otf", true},
    {"Golos-Text_DemiBold.ttf", false},
};

bool writesChinese(const QString& text)
{
    for (const QChar letter : text) {
        // One Han letter anywhere in the text is enough.
        if (letter.script() == QChar::Script_Han) return true;
    }
    return false;
}

// Loads the deferred fonts when the window it watches is first shown with a Chinese text on it;
// removes itself after the first show.
class FirstShowWatcher : public QObject {
public:
    // Parented to the window's widget, so it goes with the widget if no show ever arrives.
    FirstShowWatcher(PrivateFonts& fonts, ui::Window& window) : QObject(window.widget()), fonts_(fonts), window_(window)
    {
        window.widget()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show) return false;
        bool chinese = false;
        if (ui::Control* root = window_.root()) {
            // Visits every control; once chinese is true, the || skips the remaining script
            // checks.
            root->forEach([&chinese](ui::Control& control) { chinese = chinese || writesChinese(control.text()); });
        }
        if (chinese) fonts_.loadDeferred();
        // Removed at the first Show whatever the texts were; the paint callback covers the case
        // without Chinese.
        watched->removeEventFilter(this);
        deleteLater();
        // false lets the Show go on to the widget.
        return false;
    }

private:
    PrivateFonts& fonts_;
    ui::Window& window_;
};

}  // namespace

PrivateFonts::PrivateFonts(const std::string& fontFolder, Loading loading) : folder_(fontFolder)
{
    for (const FontFile& font : kFontFiles) {
        if (loading == Loading::Deferred && font.chinese) {
            deferred_.emplace_back(font.file);
        } else {
            load(font.file);
        }
    }
}

PrivateFonts::~PrivateFonts()
{
    for (auto font = fonts_.rbegin(); font != fonts_.rend(); ++font) QFontDatabase::removeApplicationFont(font->second);
}

void PrivateFonts::load(const std::string& file)
{
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(folder_ + file));
    // A negative id (file missing or not a font) adds no entry, so familiesOf answers empty for
    // that file.
    if (id >= 0) fonts_.emplace_back(file, id);
}

void PrivateFonts::loadDeferred()
{
    // std::exchange empties deferred_ before loading. A second call, such as the paint callback
    // after the show already loaded the fonts, does nothing.
    for (const std::string& file : std::exchange(deferred_, {})) load(file);
}

QStringList PrivateFonts::familiesOf(const std::string& fileName) const
{
    for (const auto& [file, id] : fonts_) {
        if (file == fileName) return QFontDatabase::applicationFontFamilies(id);
    }
    return {};
}

void loadDeferredFontsWhenNeeded(PrivateFonts& fonts, ui::Window& window)
{
    // With nothing deferred, or no widget to watch, neither the watcher nor the paint callback is
    // set up.
    if (!fonts.hasDeferred() || window.widget() == nullptr) return;
    new FirstShowWatcher(fonts, window);
    // fonts is captured by reference, so it must outlive the window's first paint.
    window.whenFirstPainted([&fonts] { fonts.loadDeferred(); });
}

}  // namespace norvane
