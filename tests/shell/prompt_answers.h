#pragma once

#include "shell/msg_wnd.h"
#include "ui/button.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <deque>
#include <string>
#include <vector>

namespace norvane::test {

// Answers the modal message boxes and file dialogs opened while it lives, as a user would: every
// box is recorded by its raw text (a text key, or the formatted text) and closed with "confirm_btn"
// or "cancel_btn"; every file dialog takes the next queued path, or is cancelled when none is left.
class PromptAnswers {
public:
    PromptAnswers()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(5);
    }

    bool acceptQuestions = true;
    std::vector<QString> texts;
    std::deque<std::string> paths;

    // The texts shown since the last call.
    std::vector<QString> takeTexts() { return std::exchange(texts, {}); }

private:
    void answer()
    {
        for (ui::Window* open : ui::Window::allWindows()) {
            auto* box = dynamic_cast<CMsgWnd*>(open);
            if (box == nullptr || !box->isRunningModal()) continue;
            texts.push_back(box->findControl(QStringLiteral("MessageText"))->rawText());
            const bool question = box->findControl(QStringLiteral("cancel_btn"))->isVisible();
            box->find<ui::Button>(QLatin1String(question && !acceptQuestions ? "cancel_btn" : "confirm_btn"))->activate();
            return;
        }
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            if (paths.empty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(QString::fromStdString(paths.front()));
            paths.pop_front();
            // As the dialog's own button does: the dialog checks the choice before it closes.
            static_cast<QDialog*>(dialog)->accept();
        }
    }

    QTimer timer_;
};

}  // namespace norvane::test
