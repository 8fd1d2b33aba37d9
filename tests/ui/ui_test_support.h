/*
 * Shared code for the UI tests. It gives the fixture folder path and a Window subclass that
 * records every notification and lets a test take over message handling and control creation. It
 * also gives a base gtest fixture that resets the global skin folder, language and dpi before each
 * test. Tests build windows with RecordingWindow::create or UiTest::open, then drive them with
 * click and waitFor.
 */
#pragma once

#include "ui/control.h"
#include "ui/language_manager.h"
#include "ui/skin_resources.h"
#include "ui/window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace norvane::ui::testing {

inline const QString kFixtures = QStringLiteral(NORVANE_UI_FIXTURES);

// One notification as kept: its type, the sender's name (empty when there was no sender), and its
// two parameters.
struct Recorded {
    QString type;
    QString sender;
    intptr_t wParam = 0;
    intptr_t lParam = 0;
};

// A window that keeps every notification and message it gets.
class RecordingWindow : public Window {
public:
    std::vector<Recorded> notes;
    // When set, onNotify is called after the notification is recorded, and onMessage replaces the
    // window's own message handling. classes supplies program controls by class name.
    std::function<void(const Notification&)> onNotify;
    std::function<intptr_t(int, intptr_t, intptr_t, bool&)> onMessage;
    std::function<std::unique_ptr<Control>(const QString&)> classes;

    std::vector<Recorded> ofType(const QString& type) const
    {
        // Copies the matching notes in arrival order.
        std::vector<Recorded> found;
        for (const auto& note : notes) {
            if (note.type == type) found.push_back(note);
        }
        return found;
    }

protected:
    void notify(const Notification& notification) override
    {
        notes.push_back({notification.type, notification.sender != nullptr ? notification.sender->name() : QString(),
                         notification.wParam, notification.lParam});
        if (onNotify) onNotify(notification);
    }

    intptr_t handleMessage(int message, intptr_t wParam, intptr_t lParam, bool& handled) override
    {
        // With onMessage set, Window::handleMessage is not called at all, so the hook must set
        // handled itself where that matters.
        if (onMessage) return onMessage(message, wParam, lParam, handled);
        return Window::handleMessage(message, wParam, lParam, handled);
    }

    std::unique_ptr<Control> createControl(const QString& className) override
    {
        // With no hook every class name gives null.
        return classes ? classes(className) : nullptr;
    }
};

// Each test starts from the fixture skin folder, no language, 96 dpi.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SkinResources, LanguageManager and the global dpi are shared by all tests. Without this
        // reset, a change one test makes would carry into the next.
        ASSERT_TRUE(SkinResources::instance().setFolder(kFixtures).ok());
        LanguageManager::instance().clear();
        Window::setGlobalDpi(96);
    }

    // Runs the events still queued, so work a test left pending is done before the next test
    // starts.
    void TearDown() override { QCoreApplication::processEvents(); }

    // Builds and shows a window from a skin, as the program does.
    void open(RecordingWindow& window, const QString& skin)
    {
        ASSERT_TRUE(window.create(skin).ok());
        window.show();
        // The test waits until the window is exposed and active, so clicks, keys and grabs reach a
        // window that is really shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.widget()));
        window.widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.widget()));
        // The notes are emptied so a test sees only the notifications its own actions cause.
        window.notes.clear();
    }

    static void click(Control* control, std::optional<QPoint> at = std::nullopt)
    {
        ASSERT_NE(control, nullptr);
        // Without a point the click lands at the centre of the control's widget; a given point is
        // in the widget's own coordinates.
        QTest::mouseClick(control->widget(), Qt::LeftButton, Qt::NoModifier,
                          at.value_or(control->widget()->rect().center()));
    }

    // Runs the event loop until the condition holds or two seconds pass.
    static bool waitFor(const std::function<bool()>& condition)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            // The condition is checked before each wait of at most 10 ms, so a condition already
            // true returns at once without running the loop.
            if (timer.elapsed() > 2000) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }
};

}  // namespace norvane::ui::testing
