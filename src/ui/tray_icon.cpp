/*
 * Wraps a QSystemTrayIcon and turns its activations into messages posted to the owner window. A
 * trigger counts as a left click and a context request as a right click. Only the owner's id is
 * kept, so once the owner is gone the post simply fails, and with no owner nothing is posted.
 */
#include "ui/tray_icon.h"

#include "ui/window.h"

#include <QSystemTrayIcon>

namespace norvane::ui {

TrayIcon::TrayIcon() = default;

TrayIcon::~TrayIcon() = default;

bool TrayIcon::isAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool TrayIcon::create(Window* owner, const QIcon& icon, const QString& toolTip)
{
    ownerId_ = owner != nullptr ? owner->id() : 0;
    icon_ = std::make_unique<QSystemTrayIcon>(icon);
    icon_->setToolTip(toolTip);
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger) reportClick(true);
                         else if (reason == QSystemTrayIcon::Context) reportClick(false);
                     });
    // The icon is built and connected before availability is checked, so setToolTip and
    // reportClick still work on a desktop without a tray.
    if (!isAvailable()) return false;
    icon_->show();
    return true;
}

void TrayIcon::setToolTip(const QString& toolTip)
{
    if (icon_) icon_->setToolTip(toolTip);
}

void TrayIcon::remove()
{
    if (icon_) icon_->hide();
    icon_.reset();
}

bool TrayIcon::isShown() const
{
    return icon_ && icon_->isVisible();
}

void TrayIcon::reportClick(bool leftButton)
{
    if (ownerId_ == 0) return;
    Window::postTo(ownerId_, kTrayIconMessage, 0, leftButton ? kTrayLeftButtonUp : kTrayRightButtonUp);
}

}  // namespace norvane::ui
