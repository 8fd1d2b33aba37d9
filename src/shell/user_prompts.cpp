/*
 * Shows the program's message boxes and file dialogs over the main window, each box taking its dpi
 * from window_. The dialog helpers return the chosen path as bytes, or an empty string for a
 * cancel.
 */
#include "shell/user_prompts.h"

#include "shell/main_wnd.h"
#include "shell/msg_wnd.h"
#include "ui/language_manager.h"

#include <QFile>
#include <QFileDialog>
#include <QRegularExpression>
#include <QWidget>

namespace norvane {
namespace {

// "json" from "Profile Files(*.json)".
QString filterExtension(const QString& filter)
{
    // Static, so the pattern is compiled once; the first "*.ext" in the filter gives the capture,
    // and a filter without one gives an empty string.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    return pattern.match(filter).captured(1);
}

std::string runFileDialog(QWidget* owner, const QString& filter, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(owner, QString(), QString(), filter);
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptOpen) {
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        // A save dialog adds the filter's extension to a name typed without one, while opening
        // requires an existing file.
        dialog.setDefaultSuffix(filterExtension(filter));
    }
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    // The path is converted with Qt's file name encoding for byte-based file calls; the empty
    // string is left to mean a cancelled dialog.
    return files.isEmpty() ? std::string() : QFile::encodeName(files.front()).toStdString();
}

}  // namespace

bool UserPrompts::confirm(const QString& textKey) const
{
    // Any non-zero answer from the box counts as yes.
    return CMsgWnd::showMessage(&window_, QString(), textKey, window_.displayDpi(), true, CMsgWnd::kQuestion) != 0;
}

void UserPrompts::notice(const QString& textKey, bool owned) const
{
    // With owned false the notice opens without an owner window.
    CMsgWnd::showMessage(owned ? &window_ : nullptr, QString(), textKey, window_.displayDpi(), true, CMsgWnd::kNotice);
}

void UserPrompts::noticeWithNumber(const QString& textKey, int number) const
{
    QString text = ui::LanguageManager::instance().resolve(textKey);
    // Every "%d" in the resolved text becomes the number.
    text.replace(QStringLiteral("%d"), QString::number(number));
    CMsgWnd::showMessage(&window_, QString(), text, window_.displayDpi(), false, CMsgWnd::kNotice);
}

std::string UserPrompts::openFileDialog(const QString& filter) const
{
    return runFileDialog(window_.widget(), filter, QFileDialog::AcceptOpen);
}

std::string UserPrompts::saveFileDialog(const QString& filter) const
{
    return runFileDialog(window_.widget(), filter, QFileDialog::AcceptSave);
}

}  // namespace norvane
