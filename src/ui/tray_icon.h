#pragma once

#include <QIcon>
#include <QString>

#include <memory>

class QSystemTrayIcon;

namespace norvane::ui {

class Window;

// The program's icon in the desktop's tray. Left and right clicks reach the owner window as
// kTrayIconMessage with lParam kTrayLeftButtonUp or kTrayRightButtonUp.
class TrayIcon {
public:
    TrayIcon();
    ~TrayIcon();

    // True when the desktop shows tray icons (a status-notifier host or a system tray).
    static bool isAvailable();

    // Shows the icon; false when the desktop has no tray (the icon is then kept but not shown).
    bool create(Window* owner, const QIcon& icon, const QString& toolTip);
    void setToolTip(const QString& toolTip);
    void remove();
    bool isShown() const;

    // Reports a click as the desktop would (for tests and for desktops without a tray).
    void reportClick(bool leftButton);
    QSystemTrayIcon* systemTrayIcon() const { return icon_.get(); }

private:
    std::unique_ptr<QSystemTrayIcon> icon_;
    unsigned long long ownerId_ = 0;
};

}  // namespace norvane::ui
