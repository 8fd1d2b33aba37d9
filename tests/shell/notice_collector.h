#pragma once

#include "shell/msg_wnd.h"
#include "ui/control.h"

#include <QString>
#include <QTimer>

#include <vector>

namespace norvane::test {

// While it lives, closes every message box as soon as it runs modally and keeps its text.
class NoticeCollector {
public:
    NoticeCollector()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (ui::Window* open : ui::Window::allWindows()) {
                if (auto* box = dynamic_cast<CMsgWnd*>(open); box != nullptr && box->isRunningModal()) {
                    texts_.push_back(box->findControl(QStringLiteral("MessageText"))->rawText());
                    box->close();
                }
            }
        });
        timer_.start(10);
    }

    // The texts (as given to the box: a text key, or the text itself) in the order shown.
    const std::vector<QString>& texts() const { return texts_; }

private:
    QTimer timer_;
    std::vector<QString> texts_;
};

}  // namespace norvane::test
