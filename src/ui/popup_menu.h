#pragma once

#include "ui/skin_result.h"

#include <QPoint>
#include <QPointer>
#include <QString>

class QMenu;

namespace norvane::ui {

class Window;

// The chosen entry of a popup menu, as reported to the owner window.
struct MenuItemInfo {
    QString name;
    QString userData;
    QString text;  // resolved
    bool checked = false;
};

// Which corner of the menu sits at the given point: left|top (the default) puts the menu's top
// left corner there, right|bottom its bottom right corner, and so on.
inline constexpr int kMenuAlignLeft = 2;
inline constexpr int kMenuAlignTop = 4;
inline constexpr int kMenuAlignRight = 8;
inline constexpr int kMenuAlignBottom = 16;

// A popup menu built from a menu skin. The chosen entry reaches the owner window as
// kMenuClickMessage with wParam pointing at a MenuItemInfo. The menu deletes itself once closed.
class PopupMenu {
public:
    // Builds and shows the menu; null when the skin fails (the result says why).
    static PopupMenu* show(Window* owner, const QString& skin, QPoint globalPosition,
                           int alignment = kMenuAlignLeft | kMenuAlignTop, SkinResult* result = nullptr);
    ~PopupMenu();

    QMenu* menu() const { return menu_; }
    // Chooses the entry with the name as a click would (for tests and keyboard shortcuts); false
    // when the menu has no such entry. The menu then closes.
    bool choose(const QString& name);
    // Closes the menu without a choice; it deletes itself.
    void close();

private:
    PopupMenu() = default;
    SkinResult build(const QString& skin);
    void report(const MenuItemInfo& item);
    void scheduleDeletion();

    QPointer<QMenu> menu_;
    Window* owner_ = nullptr;
    unsigned long long ownerId_ = 0;
    bool deletionScheduled_ = false;
};

}  // namespace norvane::ui
