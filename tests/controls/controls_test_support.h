#pragma once

#include "controls/device_control_classes.h"
#include "ui/container.h"
#include "ui/language_manager.h"
#include "ui/skin_resources.h"
#include "ui/window.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace norvane::test {

inline const QString kControlFixtures = QStringLiteral(NORVANE_CONTROLS_FIXTURES);

// Counts the paint events of a widget and keeps the region last painted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;
    QRegion region;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
            region = static_cast<QPaintEvent*>(event)->region();
        }
        return QObject::eventFilter(watched, event);
    }
};

struct Noted {
    QString type;
    QString sender;
    intptr_t wParam = 0;
    intptr_t lParam = 0;
};

// A window built from the fixture "host" skin that keeps the notifications and messages it gets.
class HostWindow : public ui::Window {
public:
    std::vector<Noted> notes;
    std::vector<Noted> messages;

    ui::Container& host() { return *find<ui::Container>(QStringLiteral("host")); }

    template <class ControlClass>
    ControlClass* place(std::unique_ptr<ControlClass> control, const QRect& position)
    {
        control->setFloatPosition(position);
        return static_cast<ControlClass*>(host().add(std::move(control)));
    }

    size_t count(const QString& type) const
    {
        size_t found = 0;
        for (const Noted& note : notes) found += note.type == type ? 1 : 0;
        return found;
    }

protected:
    void notify(const ui::Notification& notification) override
    {
        notes.push_back({notification.type, notification.sender != nullptr ? notification.sender->name() : QString(),
                         notification.wParam, notification.lParam});
    }

    intptr_t handleMessage(int message, intptr_t wParam, intptr_t lParam, bool& handled) override
    {
        messages.push_back({QString::number(message), QString(), wParam, lParam});
        handled = true;
        return 0;
    }
};

// Each test starts from a copy of the fixture skin folder (to which it may add images), no
// language, 96 dpi and a shown host window.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(skin.isValid());
        QDirIterator files(kControlFixtures, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString relative = QDir(kControlFixtures).relativeFilePath(files.next());
            QDir(skin.path()).mkpath(QFileInfo(relative).path());
            ASSERT_TRUE(QFile::copy(kControlFixtures + u'/' + relative, skin.filePath(relative)));
        }
        ASSERT_TRUE(ui::SkinResources::instance().setFolder(skin.path()).ok());
        ui::LanguageManager::instance().clear();
        ui::Window::setGlobalDpi(96);
        registerDeviceControlClasses();
        registerSkinControlClasses();
        ASSERT_TRUE(window.create(QStringLiteral("XML_HOST")).ok());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.widget()));
    }

    void TearDown() override { QCoreApplication::processEvents(); }

    // Writes a one-colour image into the skin folder and returns its name there.
    QString solidImage(const QString& name, QColor colour)
    {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(colour);
        QDir(skin.path()).mkpath(QFileInfo(skin.filePath(name)).path());
        EXPECT_TRUE(image.save(skin.filePath(name), "PNG"));
        return name;
    }

    // What the control shows at a point of its own.
    static QColor pixelAt(ui::Control& control, QPoint point)
    {
        control.widget()->repaint();
        return control.widget()->grab().toImage().pixelColor(point);
    }

    // Runs the event loop until the condition holds or the time runs out.
    static bool waitFor(const std::function<bool()>& condition, int limitMs = 2000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > limitMs) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

    static void pump(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    QTemporaryDir skin;
    HostWindow window;
};

}  // namespace norvane::test
