/*
 * Builds a QMenu from a <Menu> skin and shows it as a popup. addEntries walks the skin
 * recursively, and the menu is styled by a style sheet scaled by the dpi. Triggered entries go to
 * the owner window, found by id, as kMenuClickMessage. Entry name and user data are stored as
 * QAction properties, and replaceEntry, setEntryEnabled and choose find actions by them. The
 * object deletes itself: hiding the menu, or choose or close on a hidden one, queues one deferred
 * deletion.
 */
#include "ui/popup_menu.h"

#include "ui/image_painter.h"
#include "ui/language_manager.h"
#include "ui/native_style.h"
#include "ui/skin_document.h"
#include "ui/skin_resources.h"
#include "ui/window.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTimer>

#include <cmath>

namespace norvane::ui {
namespace {

const char* const kNameProperty = "norvaneName";
const char* const kUserDataProperty = "norvaneUserData";

SkinResult addEntries(QMenu& menu, const SkinElement& parent, const QString& file,
                      const std::function<void(QAction*)>& connectAction)
{
    for (const SkinElement& entry : parent.children) {
        if (entry.name == u"MenuSeparator") {
            menu.addSeparator();
            continue;
        }
        if (entry.name != u"MenuElement") {
            return SkinResult::failure(file, entry.line,
                                       QStringLiteral("a menu holds <MenuElement> and <MenuSeparator>, not <%1>").arg(entry.name));
        }
        // Invisible entries are skipped entirely; an unparseable value counts as visible.
        if (!parseBool(entry.attribute(u"visible", QStringLiteral("true"))).value_or(true)) continue;
        // The text is a language key, resolved once when the menu is built.
        const QString text = LanguageManager::instance().resolve(entry.attribute(u"text"));
        QAction* action = nullptr;
        if (!entry.children.empty()) {
            // An entry with children becomes a submenu. The first failure inside it aborts the
            // whole build.
            QMenu* submenu = menu.addMenu(text);
            // A submenu is a window of its own: it takes the menu's font only when given it.
            submenu->setFont(menu.font());
            SkinResult result = addEntries(*submenu, entry, file, connectAction);
            if (!result.ok()) return result;
            // The submenu's own action carries the name and user data but gets no trigger report.
            action = submenu->menuAction();
        } else {
            action = menu.addAction(text);
            connectAction(action);
        }
        action->setProperty(kNameProperty, entry.attribute(u"name"));
        action->setProperty(kUserDataProperty, entry.attribute(u"userdata"));
        action->setEnabled(parseBool(entry.attribute(u"enabled", QStringLiteral("true"))).value_or(true));
        if (entry.hasAttribute(u"checked")) {
            action->setCheckable(true);
            // The checked attribute makes an entry checkable; an unparseable value leaves it
            // unchecked.
            action->setChecked(parseBool(entry.attribute(u"checked")).value_or(false));
        }
        if (entry.hasAttribute(u"icon")) {
            const QPixmap icon = loadSkinImage(entry.attribute(u"icon"));
            // An image that fails to load leaves the entry without an icon.
            if (!icon.isNull()) action->setIcon(QIcon(icon));
        }
    }
    return SkinResult::success();
}

QString menuStyleSheet(const SkinElement& root, double scale)
{
    auto color = [&](QStringView name, uint32_t fallback) {
        return cssColor(parseColor(root.attribute(name)).value_or(fallback));
    };
    auto number = [&](QStringView name, int fallback) {
        // Example: itemheight 30 at 144 dpi scales by 1.5 to 45 pixels.
        return static_cast<int>(std::lround(parseInt(root.attribute(name)).value_or(fallback) * scale));
    };
    return QStringLiteral(
               "QMenu { background: %1; color: %2; border: %3px solid %4; padding: %5px 0; }"
               "QMenu::item { padding: 0 %6px; min-height: %7px; min-width: %8px; }"
               "QMenu::item:selected { background: %9; color: %10; }"
               "QMenu::item:disabled { color: %11; }"
               "QMenu::separator { height: 1px; background: %4; margin: %5px %6px; }")
        .arg(color(u"bkcolor", 0xFF24262Cu), color(u"textcolor", 0xFFE8E8EEu))
        .arg(number(u"bordersize", 1))
        .arg(color(u"bordercolor", 0xFF3A3D46u))
        .arg(number(u"inset", 4))
        .arg(number(u"itempadding", 16))
        .arg(number(u"itemheight", 30))
        .arg(number(u"width", 140))
        .arg(color(u"hotbkcolor", 0xFF3D8BFDu), color(u"hottextcolor", 0xFFFFFFFFu),
             color(u"disabledtextcolor", 0xFF7A7D86u));
}

}  // namespace

PopupMenu* PopupMenu::show(Window* owner, const QString& skin, QPoint globalPosition, int alignment, SkinResult* result)
{
    return show(owner, skin, globalPosition, alignment, result, QString(), {});
}

PopupMenu* PopupMenu::show(Window* owner, const QString& skin, QPoint globalPosition, int alignment, SkinResult* result,
                           const QString& placeholder, const std::vector<MenuEntry>& entries)
{
    auto* popup = new PopupMenu;
    popup->owner_ = owner;
    // Reports go through this id, not through the owner pointer; 0 means none are sent.
    popup->ownerId_ = owner != nullptr ? owner->id() : 0;
    SkinResult outcome = popup->build(skin);
    logSkinResult(outcome);
    if (result != nullptr) *result = outcome;
    // A failed build deletes the popup before anything is shown. The result is still logged and
    // handed back.
    if (!outcome.ok()) {
        delete popup;
        return nullptr;
    }
    // Replacing first makes sizeHint below include the inserted entries.
    popup->replaceEntry(placeholder, entries);
    const QSize size = popup->menu_->sizeHint();
    QPoint topLeft = globalPosition;
    // Example: with right alignment, x 500 and width 160, the menu's left edge lands at 340.
    if (alignment & kMenuAlignRight) topLeft.rx() -= size.width();
    if (alignment & kMenuAlignBottom) topLeft.ry() -= size.height();
    popup->menu_->popup(topLeft);
    return popup;
}

PopupMenu::~PopupMenu()
{
    // The submenus and actions are children of the menu and go with it, as do connections that use
    // it as context.
    delete menu_.data();
}

SkinResult PopupMenu::build(const QString& skin)
{
    const QString file = SkinResources::instance().displayName(skin);
    const QString path = SkinResources::instance().resolve(skin);
    if (path.isEmpty()) return SkinResult::failure(file, 0, QStringLiteral("menu skin not found"));
    SkinElement root;
    SkinResult result = readSkinDocument(path, file, root);
    if (!result.ok()) return result;
    if (root.name != u"Menu") {
        return SkinResult::failure(file, root.line, QStringLiteral("a menu skin starts with <Menu>, not <%1>").arg(root.name));
    }
    // Scale 1.0 stands for 96 dpi; 120 dpi gives 1.25.
    const double scale = (owner_ != nullptr ? owner_->dpi() : Window::globalDpi()) / 96.0;
    menu_ = new QMenu;
    menu_->setWindowFlag(Qt::NoDropShadowWindowHint);
    QFont font;
    const FontSpec& defaultFont = LanguageManager::instance().defaultFont();
    if (!defaultFont.family.isEmpty()) font.setFamily(defaultFont.family);
    // The language's default size applies when the skin gives none. The floor of 1 keeps the pixel
    // size valid.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(
                                      parseInt(root.attribute(u"fontsize")).value_or(defaultFont.size) * scale))));
    menu_->setFont(font);
    menu_->setStyleSheet(menuStyleSheet(root, scale));

    result = addEntries(*menu_, root, file, [this](QAction* action) { reportWhenTriggered(action); });
    if (!result.ok()) return result;
    // The menu goes away once it closes, after the chosen entry has been reported.
    QObject::connect(menu_, &QMenu::aboutToHide, menu_, [this] { scheduleDeletion(); });
    return result;
}

void PopupMenu::reportWhenTriggered(QAction* action)
{
    // menu_ as context means the lambda cannot run after the menu, and so this popup, is gone.
    QObject::connect(action, &QAction::triggered, menu_, [this, action] {
        report(MenuItemInfo{action->property(kNameProperty).toString(), action->property(kUserDataProperty).toString(),
                            action->text(), action->isChecked()});
    });
}

void PopupMenu::replaceEntry(const QString& placeholder, const std::vector<MenuEntry>& entries)
{
    if (placeholder.isEmpty() || entries.empty()) return;
    // findChildren searches submenus too, and only the first action with the placeholder name is
    // replaced.
    const auto actions = menu_->findChildren<QAction*>();
    for (QAction* target : actions) {
        auto* menu = qobject_cast<QMenu*>(target->parent());
        if (menu == nullptr || target->property(kNameProperty).toString() != placeholder) continue;
        for (const MenuEntry& entry : entries) {
            auto* action = new QAction(entry.icon, entry.text, menu);
            action->setProperty(kNameProperty, entry.name);
            action->setProperty(kUserDataProperty, entry.userData);
            // Each new entry goes in before the placeholder, in order, so together they take its
            // place once it is removed.
            menu->insertAction(target, action);
            reportWhenTriggered(action);
        }
        menu->removeAction(target);
        delete target;
        return;
    }
}

void PopupMenu::report(const MenuItemInfo& item)
{
    if (ownerId_ == 0) return;
    Window::sendTo(ownerId_, kMenuClickMessage, reinterpret_cast<intptr_t>(&item), 0);
}

void PopupMenu::setEntryEnabled(const QString& name, bool enabled)
{
    if (menu_ == nullptr) return;
    const auto actions = menu_->findChildren<QAction*>();
    for (QAction* action : actions) {
        if (action->property(kNameProperty).toString() == name) action->setEnabled(enabled);
    }
}

bool PopupMenu::choose(const QString& name)
{
    if (menu_ == nullptr) return false;
    const auto actions = menu_->findChildren<QAction*>();
    for (QAction* action : actions) {
        // Submenu actions and disabled entries cannot be chosen.
        if (action->property(kNameProperty).toString() == name && action->menu() == nullptr && action->isEnabled()) {
            action->trigger();
            // Hiding emits aboutToHide, which schedules deletion. A hidden menu schedules it
            // directly, so either way the popup goes away.
            if (menu_->isVisible()) menu_->hide();
            else scheduleDeletion();
            return true;
        }
    }
    return false;
}

void PopupMenu::close()
{
    if (menu_ != nullptr && menu_->isVisible()) menu_->hide();
    else scheduleDeletion();
}

void PopupMenu::scheduleDeletion()
{
    // Both the hide path and a direct call can reach here; the flag keeps deletion to one.
    if (deletionScheduled_) return;
    deletionScheduled_ = true;
    // The zero timer defers deletion to the event loop, after the current handler, such as a
    // triggered report, has returned.
    QTimer::singleShot(0, QCoreApplication::instance(), [this] { delete this; });
}

}  // namespace norvane::ui
