#pragma once

#include "ui/list.h"

namespace norvane {

struct UpdateItem;

// One row of the settings window's update list (skin
// "XML/CustomControlXML/device_Update_list_item.xml", 40 pixels high): the check box
// "check_name_select" with the item's name, the installed version "OldRev", the offered version
// "updateRev", the status text "update_status_text", the progress "update_status_ing" with its
// percentage "update_progress_value", and "update_status_ok", the button that installs a finished
// download. The row shows an item; the item's state lives in the update session.
class CUpdateInfoListItemUI : public ui::ListContainerElement {
public:
    static constexpr const char* kClassName = "UpdateInfoListItem";
    static constexpr int kHeight = 40;

    CUpdateInfoListItemUI();
    QString className() const override { return QString::fromLatin1(kClassName); }

    // Shows the item; the row's user data becomes its download address. Until the service has
    // answered (`answered` false: still checking, or no service), an item it has not told about
    // says it is not checked instead of up to date.
    void display(const UpdateItem& item, bool answered = true);
    int status() const { return status_; }

    // The row a control of it belongs to; null for a control outside any row.
    static CUpdateInfoListItemUI* rowOf(ui::Control* control);

private:
    int status_ = -1;
};

}  // namespace norvane
