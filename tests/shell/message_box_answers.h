#pragma once

#include "shell/msg_wnd.h"
#include "ui/control.h"
#include "ui/window.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <vector>

namespace norvane::test {

// Closes every message box that runs modal while it lives, keeping the text (key) each showed. The
// answer is what the box gives its caller: 0 as a refusal, 1 as "confirm_btn".
class MessageBoxAnswers {
public:
    explicit MessageBoxAnswers(int answer = 0)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, answer] {
            for (ui::Window* open : ui::Window::allWindows()) {
                if (auto* box = dynamic_cast<CMsgWnd*>(open); box != nullptr && box->isRunningModal()) {
                    shownTexts.push_back(box->findControl(QStringLiteral("MessageText"))->rawText());
                    box->close(answer);
                }
            }
        });
        timer_.start(10);
    }

    std::vector<QString> shownTexts;

private:
    QTimer timer_;
};

}  // namespace norvane::test
