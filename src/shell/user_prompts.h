#pragma once

#include <QString>

#include <string>

namespace norvane {

class CMainWnd;

// The file filter of the profile dialogs.
inline const QString kProfileFileFilter = QStringLiteral("Profile Files(*.json)");

// The questions, notices and file dialogs of the main window's commands. Each is modal and returns
// when the user has answered.
class UserPrompts {
public:
    explicit UserPrompts(CMainWnd& window) : window_(window) {}

    // A question by text key, owned by the main window; true when the user accepts.
    bool confirm(const QString& textKey) const;
    // A notice by text key; without the owner flag it has no owner window.
    void notice(const QString& textKey, bool owned = true) const;
    // A notice of the text of a key whose "%d" is replaced by the number.
    void noticeWithNumber(const QString& textKey, int number) const;

    // The desktop's own file dialogs with one filter; an empty path when the user cancels. The save
    // dialog adds the filter's extension to a name typed without one.
    std::string openFileDialog(const QString& filter) const;
    std::string saveFileDialog(const QString& filter) const;

private:
    CMainWnd& window_;
};

}  // namespace norvane
