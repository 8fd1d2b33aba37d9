/*
 * Binds a skin's profile controls to a ProfileList. Changing operations go to list_ first, which
 * writes the list and profile files, and only on success mirror the change into the drop-down, the
 * name field and the link button; controls the skin lacks are skipped. Linking follows the
 * drop-down's selection, while add, copy, delete and rename act on list_'s current index, and
 * showProfile lets the two differ. profileCount and profileFilePath read the list file afresh
 * instead of using list_.
 */
#include "profiles/page/device_profile_ui.h"

#include "profiles/json_file.h"
#include "profiles/name_case.h"
#include "profiles/profile_list_file.h"
#include "ui/button.h"
#include "ui/combo.h"
#include "ui/control_factory.h"
#include "ui/edit.h"

#include <array>
#include <memory>

namespace norvane {
namespace {

const QString kComboName = QStringLiteral("device_profile_combo");
const QString kNameEditName = QStringLiteral("device_profile_name_edit");
const QString kMenuName = QStringLiteral("profile_menu_layout");
const QString kLinkButtonName = QStringLiteral("profile_link_btn");
const QString kLinkText = QStringLiteral("profile_link_text");
const QString kLinkTipText = QStringLiteral("profile_link_tip_text");
const QString kLinkedTipText = QStringLiteral("profile_linked_tip_text");
const QString kLinkUnavailableText = QStringLiteral("profile_link_unavailable_text");
const QString kLinkUnavailableTipText = QStringLiteral("profile_link_unavailable_tip_text");

// UTF-16 literals, so the names go straight to QString::fromUtf16; position + 1 is the tab number
// selectTab takes.
constexpr std::array<const char16_t*, 8> kPageTabs = {
    u"deng_Op_tab", u"key_Op_tab", u"macro_Op_tab", u"system_Op_tab",
    u"cursor_Op_tab", u"6533_voice_Op_tab", u"magic_Op_tab", u"Virtual7.1_Op_tab",
};
// Tabs 1..5 are shown unless the kind hides them; 6..8 belong to the headset.
constexpr size_t kCommonTabCount = 5;

struct KindTabs {
    DeviceKind kind;
    std::array<bool, kCommonTabCount> hidden;  // deng, key, macro, system, cursor
    bool headsetTabs;
};

// A kind without a row here leaves every tab as it is.
constexpr std::array<KindTabs, 7> kTabsByKind = {{
    {DeviceKind::Keyboard, {false, false, false, false, true}, false},
    {DeviceKind::Mouse, {false, false, false, false, false}, false},
    {DeviceKind::MousePad, {false, true, true, true, true}, false},
    {static_cast<DeviceKind>(4), {false, true, true, false, true}, false},
    {static_cast<DeviceKind>(5), {false, true, true, true, true}, false},
    {DeviceKind::MouseReceiver, {false, false, false, false, false}, false},
    {DeviceKind::Headset, {false, true, true, true, true}, true},
}};

QString qtText(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

void registerDeviceProfileClass()
{
    // Each creation gets a new control with its own ProfileList.
    ui::ControlFactory::instance().registerClass(QLatin1String(CDeviceProfileUI::kClassName),
                                                 [] { return std::make_unique<CDeviceProfileUI>(); });
}

ui::Combo* CDeviceProfileUI::combo() const
{
    // find is not const, so the const accessors cast this away to look the control up.
    return const_cast<CDeviceProfileUI*>(this)->find<ui::Combo>(kComboName);
}

void CDeviceProfileUI::initList()
{
    list_.initList();
    fillCombo();
    // The drop-down must be filled first, since selectItem takes an index into its items.
    selectProfile(list_.currentIndex(), false);
    showTabsOfKind(list_.deviceKind());
}

void CDeviceProfileUI::fillCombo()
{
    ui::Combo* profiles = combo();
    if (profiles == nullptr) return;
    profiles->removeAllItems();
    // Names are the user's own text, never language keys.
    for (const ProfileListEntry& entry : list_.entries()) profiles->addItem(qtText(entry.name), QString(), false);
}

void CDeviceProfileUI::selectProfile(int index, bool notify)
{
    // An index outside the list changes neither the drop-down nor the name field.
    if (!list_.selectProfile(index)) return;
    if (ui::Combo* profiles = combo()) {
        profiles->selectItem(index, notify);
        // The name field takes the drop-down item's text, which fillCombo and appendLastEntry set
        // from the entry name.
        setNameEditText(profiles->itemText(index));
    }
    showLink();
}

void CDeviceProfileUI::showProfile(int index)
{
    ui::Combo* profiles = combo();
    // The bounds come from the drop-down, not the list, and list_ keeps its selected index.
    if (profiles == nullptr || index < 0 || index >= profiles->count()) return;
    profiles->selectItem(index, false);
    showLink();
}

bool CDeviceProfileUI::linkApplication(const QString& application)
{
    // Acts on the drop-down's selection, so after showProfile it links the profile shown rather
    // than the list's selected one.
    if (!list_.linkApplication(currentIndex(), application.toStdString())) return false;
    showLink();
    return true;
}

bool CDeviceProfileUI::unlinkApplication()
{
    if (!list_.unlinkApplication(currentIndex())) return false;
    showLink();
    return true;
}

std::string CDeviceProfileUI::linkedApplication() const
{
    const int index = currentIndex();
    // A drop-down index of -1 or one beyond the list's entries gives an empty name.
    if (index < 0 || static_cast<size_t>(index) >= list_.entries().size()) return {};
    return list_.entries()[static_cast<size_t>(index)].linkedApplication;
}

void CDeviceProfileUI::setLinkFollowable(bool followable)
{
    linkFollowable_ = followable;
    showLink();
}

void CDeviceProfileUI::showLink()
{
    Control* button = findControl(kLinkButtonName);
    if (button == nullptr) return;
    button->setEnabled(linkFollowable_);
    const std::string linked = linkedApplication();
    // The unavailable state wins over an existing link, so a linked profile shows the unavailable
    // text while following is off.
    if (!linkFollowable_) {
        button->setTextIsKey(true);
        button->setText(kLinkUnavailableText);
        button->setToolTip(kLinkUnavailableTipText);
    } else if (linked.empty()) {
        button->setTextIsKey(true);
        button->setText(kLinkText);
        button->setToolTip(kLinkTipText);
    } else {
        // The application's own name, never a language key.
        button->setTextIsKey(false);
        button->setText(qtText(linked));
        button->setToolTip(kLinkedTipText);
    }
}

int CDeviceProfileUI::currentIndex() const
{
    const ui::Combo* profiles = combo();
    return profiles != nullptr ? profiles->currentIndex() : -1;
}

QString CDeviceProfileUI::nameEditText() const
{
    const Control* edit = const_cast<CDeviceProfileUI*>(this)->findControl(kNameEditName);
    return edit != nullptr ? edit->text() : QString();
}

void CDeviceProfileUI::setNameEditText(const QString& text)
{
    if (Control* edit = findControl(kNameEditName)) edit->setText(text);
}

void CDeviceProfileUI::showMenu(bool visible)
{
    Control* menu = findControl(kMenuName);
    if (menu == nullptr) return;
    menu->setVisible(visible);
    fitHeight();
}

bool CDeviceProfileUI::menuVisible() const
{
    const Control* menu = const_cast<CDeviceProfileUI*>(this)->findControl(kMenuName);
    return menu != nullptr && menu->isVisible();
}

bool CDeviceProfileUI::appendLastEntry(bool added)
{
    if (!added) return false;
    // list_ appends new entries at the end, so the last entry is the one just added; the
    // drop-down's selection is not moved.
    if (ui::Combo* profiles = combo()) profiles->addItem(qtText(list_.entries().back().name), QString(), false);
    return true;
}

bool CDeviceProfileUI::addProfile()
{
    return appendLastEntry(list_.addProfile());
}

bool CDeviceProfileUI::copyProfile()
{
    return appendLastEntry(list_.copyProfile());
}

bool CDeviceProfileUI::importProfile(const std::string& path)
{
    return appendLastEntry(list_.importProfile(path));
}

bool CDeviceProfileUI::exportProfile(const std::string& path) const
{
    return list_.exportProfile(path);
}

bool CDeviceProfileUI::deleteProfile()
{
    // Captured first because list_.deleteProfile moves its current index to the previous entry or
    // 0; deleting entry 0 of three selects the former entry 1, now at 0.
    const int removed = list_.currentIndex();
    if (!list_.deleteProfile()) return false;
    if (ui::Combo* profiles = combo()) profiles->removeItem(removed);
    // Brings the drop-down and the name field back in step with the list's new current profile,
    // without notifying.
    selectProfile(list_.currentIndex(), false);
    return true;
}

bool CDeviceProfileUI::resetProfile()
{
    return list_.resetProfile();
}

ProfileRenameResult CDeviceProfileUI::renameProfile(const QString& name)
{
    ui::Combo* profiles = combo();
    const std::string text = name.toStdString();
    // Checked before the drop-down, so a blank name reports BlankName even on a page without one.
    if (isBlankName(text)) return ProfileRenameResult::BlankName;
    if (profiles == nullptr) return ProfileRenameResult::NameTaken;
    const ProfileRenameResult result = list_.renameProfile(text);
    if (result == ProfileRenameResult::Renamed) {
        // The drop-down gets the text as typed, the same text list_ stored, so the two stay in
        // step.
        profiles->setItemText(list_.currentIndex(), name);
        setNameEditText(name);
    }
    return result;
}

int CDeviceProfileUI::profileCount() const
{
    // Reads the file on each call instead of list_.entries(), so the count can differ from list().
    return static_cast<int>(readProfileListTree(readjsonFile(list_.listFilePath())).entries.size());
}

std::string CDeviceProfileUI::profileFilePath(int index) const
{
    const StoredProfileList stored = readProfileListTree(readjsonFile(list_.listFilePath()));
    if (index < 0 || static_cast<size_t>(index) >= stored.entries.size()) return {};
    // The same naming as ProfileList::filePathForId: data folder, id, then ".Json".
    return list_.dataFolder() + stored.entries[static_cast<size_t>(index)].id + ".Json";
}

void CDeviceProfileUI::selectTab(int tab)
{
    for (size_t index = 0; index < kPageTabs.size(); ++index) {
        if (auto* option = find<ui::Option>(QString::fromUtf16(kPageTabs[index]))) {
            // Tab numbers are 1-based, so 0 or 9 selects none.
            option->setSelected(static_cast<int>(index) + 1 == tab, false);
        }
    }
}

void CDeviceProfileUI::showTabsOfKind(DeviceKind kind)
{
    for (const KindTabs& row : kTabsByKind) {
        if (row.kind != kind) continue;
        for (size_t index = 0; index < kPageTabs.size(); ++index) {
            Control* tab = findControl(QString::fromUtf16(kPageTabs[index]));
            if (tab == nullptr) continue;
            if (index < kCommonTabCount) {
                tab->setVisible(!row.hidden[index]);
            } else if (row.headsetTabs) {
                tab->setVisible(true);
            }
        }
        return;
    }
}

void CDeviceProfileUI::fitHeight()
{
    // Sums the insets, each visible non-floating child's fixed height and paddings, and one
    // childPadding between adjacent shown children. With insets 5 and 5, children 30 and 40 high
    // without padding, and childPadding 4, the height is 10 + 70 + 4 = 84.
    int height = inset().top() + inset().bottom();
    int shown = 0;
    for (int index = 0; index < childCount(); ++index) {
        const Control* child = childAt(index);
        if (!child->isVisible() || child->isFloat()) continue;
        height += child->fixedHeight() + child->padding().top() + child->padding().bottom();
        ++shown;
    }
    if (shown > 1) height += childPadding() * (shown - 1);
    setFixedHeight(height);
}

}  // namespace norvane
