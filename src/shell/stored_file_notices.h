#pragma once

#include "platform/stored_file_problems.h"

#include <QObject>
#include <QString>

#include <functional>

namespace norvane {

namespace ui {
class Window;
}

// Tells the user of each stored file of theirs that the program could not read and so runs
// without (leaving the file as it is): one notice box per file and run, over the owner window.
// The readers report from any thread and know no windows; the boxes come on the user-interface
// thread as soon as it is free, one after the other.
class StoredFileNotices {
public:
    // dpi: the owner's display dpi when a box opens.
    StoredFileNotices(ui::Window& owner, std::function<int()> dpi);
    ~StoredFileNotices();
    StoredFileNotices(const StoredFileNotices&) = delete;
    StoredFileNotices& operator=(const StoredFileNotices&) = delete;

    // Shows what was reported so far and, from now on, every later report.
    void start();

    // The notice for one problem in the current language: "stored_file_unreadable_text" with the
    // file and the reason in its two "%s".
    static QString noticeText(const StoredFileProblem& problem);

private:
    void showPending();

    ui::Window& owner_;
    std::function<int()> dpi_;
    // Queued calls to show the boxes die with it.
    QObject context_;
    bool showing_ = false;
};

}  // namespace norvane
