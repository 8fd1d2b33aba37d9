#pragma once

#include "editors/macro_page/macro_editor_host.h"
#include "editors/macro_page/macro_event_rows_ui.h"
#include "editors/macro_recorder.h"
#include "editors/macro_rows.h"
#include "editors/macro_store.h"
#include "ui/container.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace norvane {

namespace ui {
class List;
}

// The macro page of a device: the list of the device's macros ("macro_name_list"), the events
// of the selected macro as rows of "macro_action_list", and the commands that add, rename,
// delete, import, export, edit and record macros. Its children come from the skin
// "XML/CustomControlXML/MacroControl.xml", whose root is this class ("MacroControl"). The main
// window routes the page's notifications, its action menu and the input hook messages here.
class CMacroControlUI : public ui::HorizontalLayout {
public:
    static constexpr const char* kClassName = "MacroControl";
    // The page's own timer: it scrolls the selected row into view once a recorded row is laid out.
    static constexpr int kScrollTimer = 4101;
    static constexpr int kScrollDelayMs = 50;

    CMacroControlUI();
    ~CMacroControlUI() override;

    QString className() const override { return QString::fromLatin1(kClassName); }

    void setHost(MacroEditorHost* host) { host_ = host; }
    MacroEditorHost* host() const { return host_; }

    // Page set-up: the device's data folder holds its macros. Lists them; none is selected.
    void openMacroFolder(const std::string& folder);
    const MacroStore* store() const { return store_.get(); }
    const MacroRows& rows() const { return rows_; }
    const MacroRecorder& recorder() const { return recorder_; }
    // The selected macro's index in the list; none when no macro is selected.
    std::optional<std::size_t> selectedMacro() const;

    // Macro list.
    void onMacroSelected();
    void addMacro();
    void renameMacro();
    void deleteMacro();
    void importMacro();
    void exportMacro();
    void saveMacro();
    void cancelEdit();

    // Event rows. The user selected a row (or none) in "macro_action_list".
    void onRowSelected(int index);
    void moveRowUp();
    void moveRowDown();
    void moveRowToTop();
    void moveRowToBottom();
    void deleteRow();
    void deleteAllRows();
    // A delay edit lost the focus.
    void onDelayEdited();
    // A move-insert button ("macro_inset_move...key_btn").
    void insertMove(const QString& buttonName);
    // A right click on a row (or a control in it): the row becomes the selected one, for the
    // action menu that opens there. False when the control is not in a row.
    bool selectRowOf(const ui::Control* control);
    // An item of the action menu, by name; false for a name that is not one of its items.
    bool onMenuItem(const QString& itemName);

    // Recording.
    bool isRecording() const { return recording_.has_value(); }
    std::optional<RecordPlacement> recordingPlacement() const { return recording_; }
    // "macro_btn_starredio": at the end, with the fixed delay when "macro_check_time" is selected.
    void startRecordingAtEnd();
    void startRecording(DelayMode mode, RecordPlacement placement);
    // "macro_btn_stopredio", or the recording's device went away: the page is unlocked, the input
    // given back and the macro saved. Nothing happens while no recording runs.
    void stopRecording();
    // The recorders' entry points, one per hook message: wParam the keyboard or mouse message,
    // lParam the address of its record (read during the call only). Nothing is recorded while no
    // recording runs.
    void recordKey(RecordPlacement placement, intptr_t wParam, intptr_t lParam);
    void recordButton(RecordPlacement placement, intptr_t wParam, intptr_t lParam);

protected:
    // DoEvent: the scroll timer scrolls "macro_action_list" to its selected row; other timers go
    // to the container.
    void onTimer(int id) override;

private:
    // The rows, watched by the page's row controls from their first use on.
    MacroRows& editableRows();
    ui::List* nameList() const;
    ui::List* actionList() const;
    void setControlText(const QString& name, const QString& text);
    void setMacroControlsEnabled(bool enabled);
    // Adds a name-list item for the store's last entry and selects it.
    void appendAndSelectLastMacro();
    // Shows the macro at the index (rows and name); none shows an empty page.
    void showMacro(std::optional<std::size_t> index);
    // Without macros a hint stands in the list's place.
    void showListOrHint();
    // Runs a row command with the delays the user typed taken first, and saves when it changed
    // something.
    template <typename Command>
    void editRows(Command command);
    void lockPage(bool locked);
    ScreenRect stopButtonRect() const;
    void afterRecorded(RecordResult result);
    uint16_t readFixedDelayEdit();

    MacroEditorHost* host_ = nullptr;
    std::unique_ptr<MacroStore> store_;
    MacroRows rows_;
    std::unique_ptr<MacroEventRowsUI> rowsUI_;
    MacroRecorder recorder_;
    std::optional<RecordPlacement> recording_;
};

// Registers "MacroControl" with the control factory. Registering again changes nothing.
void registerMacroControlClass();

}  // namespace norvane
