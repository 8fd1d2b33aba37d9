#include "shell/stored_file_notices.h"

#include "shell/msg_wnd.h"
#include "ui/language_manager.h"

#include <QMetaObject>

namespace norvane {
namespace {

constexpr const char* kNoticeTextKey = "stored_file_unreadable_text";

const char* reasonTextKey(StoredFileFault fault)
{
    switch (fault) {
    case StoredFileFault::NoPermission: return "stored_file_reason_permission";
    case StoredFileFault::NotRegularFile: return "stored_file_reason_not_file";
    case StoredFileFault::TooBig: return "stored_file_reason_too_big";
    default: return "stored_file_reason_io";
    }
}

// Puts the values into the text's "%s" in order; values left over are added at the end, so the
// file is named even by a language file that lacks the placeholders.
QString withValues(QString text, std::initializer_list<QString> values)
{
    qsizetype from = 0;
    QString rest;
    for (const QString& value : values) {
        const qsizetype at = text.indexOf(QStringLiteral("%s"), from);
        if (at < 0) {
            rest += (rest.isEmpty() ? QString() : QStringLiteral(" ")) + value;
            continue;
        }
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return rest.isEmpty() ? text : text + QLatin1Char('\n') + rest;
}

}  // namespace

StoredFileNotices::StoredFileNotices(ui::Window& owner, std::function<int()> dpi) : owner_(owner), dpi_(std::move(dpi)) {}

StoredFileNotices::~StoredFileNotices()
{
    // Once this returns no report can reach this object any more.
    setStoredFileProblemListener({});
}

void StoredFileNotices::start()
{
    const auto showSoon = [this] { QMetaObject::invokeMethod(&context_, [this] { showPending(); }, Qt::QueuedConnection); };
    setStoredFileProblemListener(showSoon);
    showSoon();
}

QString StoredFileNotices::noticeText(const StoredFileProblem& problem)
{
    const ui::LanguageManager& texts = ui::LanguageManager::instance();
    return withValues(texts.resolve(QString::fromLatin1(kNoticeTextKey)),
                      {QString::fromStdString(problem.path), texts.resolve(QString::fromLatin1(reasonTextKey(problem.fault)))});
}

void StoredFileNotices::showPending()
{
    // A box runs its own loop, in which the next report may ask for this again: it is shown after.
    if (showing_) return;
    showing_ = true;
    for (std::vector<StoredFileProblem> problems = takeStoredFileProblems(); !problems.empty();
         problems = takeStoredFileProblems()) {
        for (const StoredFileProblem& problem : problems) {
            CMsgWnd::showMessage(&owner_, QString(), noticeText(problem), dpi_(), false, CMsgWnd::kNotice);
        }
    }
    showing_ = false;
}

}  // namespace norvane
