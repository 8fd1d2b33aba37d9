/*
 * Draws one update item into a row of the settings window's list: the row finds its child controls
 * by name in the skin and sets their text, colour, enabled and visible state from the item's
 * status, version texts and progress. Each display call redraws the whole row from the item, and
 * the row itself keeps only the last status and, as user data, the download address. rowOf maps a
 * clicked child control back to its row by walking up the parents.
 */
#include "online/update_info_list_item_ui.h"

#include "online/update_session.h"
#include "ui/button.h"
#include "ui/progress.h"

namespace norvane {
namespace {

// Items with nothing to do show their texts dimmed.
constexpr uint32_t kDimmedTextColor = 0xFF6B7280u;
constexpr uint32_t kNameTextColor = 0xFFE8EAF0u;
constexpr uint32_t kStatusTextColor = 0xFFC9CED8u;
constexpr uint32_t kFailedTextColor = 0xFFFF6B6Bu;
constexpr uint32_t kDoneTextColor = 0xFF3DDC97u;

// Nothing-to-offer and up-to-date items share the dimmed colour; failures and finished downloads
// have their own, and every other status gets the ordinary status colour.
uint32_t statusTextColor(int status)
{
    switch (status) {
    case kUpdateStatusNone:
    case kUpdateStatusUpToDate:
        return kDimmedTextColor;
    case kUpdateStatusFailed:
        return kFailedTextColor;
    case kUpdateStatusDownloaded:
        return kDoneTextColor;
    default:
        return kStatusTextColor;
    }
}

QString fromUtf8(const std::string& text)
{
    // The length is passed, so text holding zero bytes is converted whole.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

CUpdateInfoListItemUI::CUpdateInfoListItemUI()
{
    // Every row has the same fixed height, whatever the skin's layout would give it.
    setFixedHeight(kHeight);
}

CUpdateInfoListItemUI* CUpdateInfoListItemUI::rowOf(ui::Control* control)
{
    // The control itself is tried first, then each parent, so a click on the check box or the
    // install button inside a row finds that row.
    for (ui::Control* candidate = control; candidate != nullptr; candidate = candidate->parent()) {
        if (auto* row = dynamic_cast<CUpdateInfoListItemUI*>(candidate)) return row;
    }
    return nullptr;
}

void CUpdateInfoListItemUI::display(const UpdateItem& item, bool answered)
{
    status_ = item.status;
    setUserData(fromUtf8(item.result.downloadAddress));
    // Only items that offer an update or have failed may be ticked; the others keep a disabled
    // check box that still shows item.selected.
    const bool selectable = item.status == kUpdateStatusNeeded || item.status == kUpdateStatusNeededToo ||
                            item.status == kUpdateStatusFailed;
    const bool dimmed = item.status == kUpdateStatusNone || item.status == kUpdateStatusUpToDate;

    if (auto* check = find<ui::CheckBox>(QStringLiteral("check_name_select"))) {
        check->setTextIsKey(false);
        check->setText(fromUtf8(item.result.name));
        check->setSelected(item.selected, false);
        check->setEnabled(selectable);
        check->setTextColor(dimmed ? kDimmedTextColor : kNameTextColor);
    }
    if (ui::Control* oldVersion = findControl(QStringLiteral("OldRev"))) {
        oldVersion->setTextIsKey(false);
        oldVersion->setText(fromUtf8(item.result.currentVersionText));
    }
    // The offered version and its arrow are hidden when there is none or the item is already up to
    // date, as after finishInstallLocked moved the offered text into the installed one.
    const bool showNewVersion = !item.result.newVersionText.empty() && item.status != kUpdateStatusUpToDate;
    if (ui::Control* newVersion = findControl(QStringLiteral("updateRev"))) {
        newVersion->setTextIsKey(false);
        newVersion->setText(fromUtf8(item.result.newVersionText));
        newVersion->setVisible(showNewVersion);
    }
    if (ui::Control* arrow = findControl(QStringLiteral("update_arrow"))) arrow->setVisible(showNewVersion);
    if (ui::Control* statusText = findControl(QStringLiteral("update_status_text"))) {
        // Items start as up to date before any answer, so that status alone would claim a check
        // that never happened; "update_not_checked_text" is shown instead.
        const std::string_view key =
            !answered && item.status == kUpdateStatusUpToDate ? std::string_view("update_not_checked_text") : updateStatusTextKey(item.status);
        statusText->setTextIsKey(true);
        // Text keys are plain ASCII, so fromLatin1 reads them unchanged.
        statusText->setText(QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())));
        statusText->setTextColor(statusTextColor(item.status));
    }

    const bool inProgress = item.status == kUpdateStatusDownloading || item.status == kUpdateStatusInstalling;
    if (auto* progress = find<ui::Progress>(QStringLiteral("update_status_ing"))) {
        progress->setVisible(inProgress);
        // A progress of -1 stands for an unknown size; the bar then shows 0.
        progress->setValue(item.progress < 0 ? 0 : item.progress);
    }
    if (ui::Control* value = findControl(QStringLiteral("update_progress_value"))) {
        value->setVisible(inProgress);
        value->setTextIsKey(false);
        // While the size is unknown the percentage is too.
        value->setText(item.progress < 0 ? QStringLiteral("…") : QStringLiteral("%1%").arg(item.progress));
    }
    if (ui::Control* install = findControl(QStringLiteral("update_status_ok"))) {
        // The install button appears only for a finished download, the one status
        // UpdateSession::requestInstall accepts.
        install->setVisible(item.status == kUpdateStatusDownloaded);
    }
}

}  // namespace norvane
