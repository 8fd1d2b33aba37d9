/*
 * Builds the About window from its skin, scales it to the display, shows the background chosen for
 * the main window and fills the version label. notify handles the title-bar buttons, and
 * handleMessage repaints when the language is reloaded. The version text is put together only
 * once, inside create, so create has to run before the window is shown.
 */
#include "shell/about_wnd.h"

#include "shell/interface_fonts.h"
#include "shell/shell_messages.h"
#include "ui/control.h"

namespace norvane {
namespace {

// The size at 96 dpi; create scales it to the window's dpi.
constexpr QSize kAboutWindowSize{800, 572};

}  // namespace

CAboutWnd::CAboutWnd(QString versionText) : versionText_(std::move(versionText)) {}

ui::SkinResult CAboutWnd::create(ui::Window* owner)
{
    const ui::SkinResult result = Window::create(QStringLiteral("AboutWnd.xml"), QStringLiteral("  "), owner);
    // A skin that fails to build is returned at once, before fonts, size or background are
    // touched.
    if (!result.ok()) return result;
    applyInterfaceFonts(*this);
    // For example, at 144 dpi the factor is 1.5, so the window becomes 1200 x 858.
    resize(kAboutWindowSize * (dpi() / 96.0));
    background_.showCurrent();

    // The hidden label resolves the key in the current language; the label keeps that text even
    // when the language changes later.
    ui::Control* keyResolver = findControl(QStringLiteral("text_test"));
    ui::Control* versionLabel = findControl(QStringLiteral("software_ver_label"));
    if (keyResolver != nullptr && versionLabel != nullptr) {
        // Marking the hidden label's text as a key makes text() return the looked-up string.
        keyResolver->setTextIsKey(true);
        keyResolver->setText(QStringLiteral("software_rev_text"));
        // The version label is not a key, so the joined text is shown as it is and not looked up.
        versionLabel->setTextIsKey(false);
        versionLabel->setText(keyResolver->text() + versionText_);
    }
    return result;
}

void CAboutWnd::notify(const ui::Notification& notification)
{
    // Only clicks whose sender is known are handled; button names match in any case.
    if (notification.type != u"click" || notification.sender == nullptr) return;
    const QString& name = notification.sender->name();
    if (name.compare(u"closebtn", Qt::CaseInsensitive) == 0) {
        close(0);
    } else if (name.compare(u"minbtn", Qt::CaseInsensitive) == 0) {
        minimize();
    } else if (name.compare(u"maxbtn", Qt::CaseInsensitive) == 0) {
        maximize();
    } else if (name.compare(u"restorebtn", Qt::CaseInsensitive) == 0) {
        restore();
    }
}

intptr_t CAboutWnd::handleMessage(int message, intptr_t, intptr_t, bool& handled)
{
    // Every other message is left unhandled, with a result of 0.
    handled = message == WM_LANGUAGE_RELOAD_MSG;
    if (handled) repaint();
    return 0;
}

}  // namespace norvane
