#pragma once

#include "ui/skin_observer.h"
#include "ui/window.h"

namespace norvane {

// The About window: the software's version, shown as the text of "software_rev_text" in the
// language of the moment it opened, followed by the version text.
class CAboutWnd : public ui::Window {
public:
    explicit CAboutWnd(QString versionText);

    // Builds the window ("AboutWnd.xml", 800 x 572) and fills the version label.
    ui::SkinResult create(ui::Window* owner);

protected:
    void notify(const ui::Notification& notification) override;
    intptr_t handleMessage(int message, intptr_t wParam, intptr_t lParam, bool& handled) override;

private:
    QString versionText_;
    // The window shows the background the user chose for the main window.
    ui::BackgroundReceiver background_{*this, QStringLiteral("about_root")};
};

}  // namespace norvane
