#pragma once

#include "ui/skin_result.h"

#include <QIcon>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <vector>

class QAction;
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

// An entry a program adds to a menu skin as the menu opens (the windows of other programs, say):
// its text is shown as given, not as a language key.
struct MenuEntry {
    QString name;
    QString userData;
    QString text;
    QIcon icon;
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
    // The same with `entries` in place of the skin's entry named `placeholder`, which stays when
    // there are none (to say so, for example).
    static PopupMenu* show(Window* owner, const QString& skin, QPoint globalPosition, int alignment, SkinResult* result,
                           const QString& placeholder, const std::vector<MenuEntry>& entries);
    ~PopupMenu();

    QMenu* menu() const { return menu_; }
    // Enables or disables the entries with the name.
    void setEntryEnabled(const QString& name, bool enabled);
    // Chooses the entry with the name as a click would (for tests and keyboard shortcuts); false
    // when the menu has no such entry. The menu then closes.
    bool choose(const QString& name);
    // Closes the menu without a choice; it deletes itself.
    void close();

private:
    PopupMenu() = default;
    SkinResult build(const QString& skin);
    void replaceEntry(const QString& placeholder, const std::vector<MenuEntry>& entries);
    void reportWhenTriggered(QAction* action);
    void report(const MenuItemInfo& item);
    void scheduleDeletion();

    QPointer<QMenu> menu_;
    Window* owner_ = nullptr;
    unsigned long long ownerId_ = 0;
    bool deletionScheduled_ = false;
};

}  // namespace norvane::ui
