// The choice of background: the skin window under the main window's skin button, the windows that
// follow a choice, "main.ini", and the choice coming back at the next start. On the shipped skins.
#include "platform/ini_file.h"
#include "shell/about_wnd.h"
#include "shell/main_wnd.h"
#include "shell/skin_frame.h"
#include "shell_test_support.h"
#include "ui/button.h"
#include "ui/container.h"
#include "ui/image_painter.h"
#include "ui/language_manager.h"
#include "ui/skin_observer.h"
#include "ui/skin_resources.h"

#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace norvane {
namespace {

// The background shown after a reset and whenever the stored choice is switched off or names a
// file that is gone.
const QString kDefaultImage = QStringLiteral("common/background.png");

class SkinWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The language manager is cleared so that texts loaded by an earlier test do not reach
        // these windows.
        ASSERT_TRUE(ui::SkinResources::instance().setFolder(QString::fromStdString(test::sourceFolder() + "/skin")).ok());
        ui::LanguageManager::instance().clear();
        ui::Window::setGlobalDpi(96);
    }

    void TearDown() override
    {
        // SkinObserver holds the current choice across windows, and forgetting it keeps one test's
        // choice out of the next test's windows.
        ui::SkinObserver::instance().forgetCurrent();
        // Pending Qt events are run out so that none of them reach the next test.
        QCoreApplication::processEvents();
    }

    // A main window as the program makes it, with its user data in `data`, shown.
    std::unique_ptr<CMainWnd> openMainWindow()
    {
        // Only the user data folder is redirected, into the scratch folder, and that folder is
        // where main.ini is read and written.
        DeviceAccess access = hardwareDeviceAccess();
        access.folders.userData = data.path() + "/";
        // The desktop rectangle is fixed at 1366 by 768 instead of the real screen.
        auto window = std::make_unique<CMainWnd>(
            test::fixtureLanguages(settings),
            CMainWnd::Desktop{[] { return QRect(0, 0, 1366, 768); }, [] { return true; }, test::captureProgramStandIn()},
            std::move(access));
        EXPECT_TRUE(window->create().ok());
        // Visibility is awaited through the event loop rather than assumed right after create
        // returns.
        EXPECT_TRUE(test::processEventsUntil([&] { return window->isVisible(); }));
        return window;
    }

    CSkinFrame* openFrame(CMainWnd& window)
    {
        // The frame is opened the way a click would open it, through the skin button, and
        // skinChoice then holds the open frame.
        window.find<ui::Button>(QStringLiteral("skinbtn"))->activate();
        CSkinFrame* frame = window.skinChoice().frame();
        EXPECT_NE(frame, nullptr);
        if (frame != nullptr) {
            // The popup must be exposed on screen before its geometry or any key sent to it is
            // checked.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(frame->widget()));
        }
        return frame;
    }

    // The controls of the frame with the name, in skin order.
    static std::vector<ui::Button*> buttonsNamed(CSkinFrame& frame, const char* name)
    {
        std::vector<ui::Button*> found;
        frame.root()->forEach([&](ui::Control& control) {
            // dynamic_cast yields null for a control of that name that is not a Button, and that
            // null is pushed into the list as it is.
            if (control.name() == QLatin1String(name)) found.push_back(dynamic_cast<ui::Button*>(&control));
        });
        return found;
    }

    // The main window's "root" control carries the background image and colour that a choice
    // changes.
    static ui::Control& background(CMainWnd& window) { return *window.findControl(QStringLiteral("root")); }

    std::string iniPath() const { return data.path() + "/main.ini"; }
    std::optional<std::string> iniValue(const char* key) const
    {
        // The file is read afresh on each call, so the value reflects whatever the window has just
        // written.
        return readIniFile(iniPath()).document.value("SKINIMAGE", key);
    }

    // settings holds the language fixture, and data holds the user data folder with main.ini.
    test::ScratchFolder settings;
    test::ScratchFolder data;
};

TEST_F(SkinWindowTest, OpensUnderTheSkinButtonAndClosesOnAClickOutside)
{
    auto window = openMainWindow();
    CSkinFrame* frame = openFrame(*window);
    ASSERT_NE(frame, nullptr);
    const QWidget* button = window->findControl(QStringLiteral("skinbtn"))->widget();
    // The corner is one past the button's right and bottom edges, in global coordinates.
    const QPoint buttonCorner = button->mapToGlobal(QPoint(button->width(), button->height()));
    // QRect::topRight is one less than left plus width, so adding 1 lines up the edges. For a
    // button spanning x 100 to 119, the corner x is 120 and the frame's topRight x is 119, so the
    // frame is right-aligned with the button and starts on the row just below it.
    EXPECT_EQ(frame->geometry().topRight() + QPoint(1, 0), buttonCorner);
    // As a Qt::Popup, the frame is closed by Qt on a click outside it or on Escape.
    EXPECT_EQ(frame->widget()->windowType(), Qt::Popup);

    // Through the window system, as a real click comes, so that the open popup sees it first.
    QTest::mouseClick(window->widget()->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 400));
    // Once the frame has closed, skinChoice reports a null frame.
    EXPECT_TRUE(test::processEventsUntil([&] { return window->skinChoice().frame() == nullptr; }));

    // Escape closes it as well.
    frame = openFrame(*window);
    ASSERT_NE(frame, nullptr);
    // The pointer from the first opening is not used after that frame closed; this is the frame
    // from the second openFrame.
    QTest::keyClick(frame->widget(), Qt::Key_Escape);
    EXPECT_TRUE(test::processEventsUntil([&] { return window->skinChoice().frame() == nullptr; }));
}

TEST_F(SkinWindowTest, ChoicesReachEveryWindowAndTheImageIsStored)
{
    auto window = openMainWindow();
    CSkinFrame* frame = openFrame(*window);
    ASSERT_NE(frame, nullptr);
    // Thumbnails choose an image and swatches choose a colour, and at least four of each are
    // needed by the indexes used below.
    const std::vector<ui::Button*> thumbnails = buttonsNamed(*frame, "skin_image_btn");
    const std::vector<ui::Button*> swatches = buttonsNamed(*frame, "skin_color_btn");
    ASSERT_GE(thumbnails.size(), 4u);
    ASSERT_GE(swatches.size(), 4u);
    for (const ui::Button* thumbnail : thumbnails) EXPECT_TRUE(ui::isLoadableImage(thumbnail->bkImage())) << thumbnail->bkImage().toStdString();

    // Choosing the third thumbnail sets its image on root, clears the colour to 0 and writes
    // FLAGS=1 with that image path to main.ini.
    thumbnails[2]->activate();
    const QString image = thumbnails[2]->bkImage();
    EXPECT_EQ(background(*window).bkImage(), image);
    EXPECT_EQ(background(*window).bkColor(), 0u);
    EXPECT_EQ(iniValue("FLAGS"), "1");
    EXPECT_EQ(iniValue("IMAGE"), image.toStdString());
    // A window that shows the background and opens later shows the choice too.
    {
        // The About window is created after the choice and must already show it; the scope
        // destroys the window before the frame is used again.
        CAboutWnd about(QStringLiteral("V0102"));
        ASSERT_TRUE(about.create(window.get()).ok());
        EXPECT_EQ(about.findControl(QStringLiteral("about_root"))->bkImage(), image);
    }

    auto* pages = frame->find<ui::TabLayout>(QStringLiteral("skin_tab"));
    // The skin_color button switches skin_tab to page 1, where the swatches are, and skin_image
    // switches it back to page 0.
    frame->find<ui::Button>(QStringLiteral("skin_color"))->activate();
    EXPECT_EQ(pages->currentIndex(), 1);
    swatches[1]->activate();
    EXPECT_EQ(background(*window).bkColor(), swatches[1]->bkColor());
    // A non-zero swatch rules out the colour check passing only because both values are 0.
    EXPECT_NE(swatches[1]->bkColor(), 0u);
    EXPECT_TRUE(background(*window).bkImage().isEmpty());
    // A colour is not stored.
    EXPECT_EQ(iniValue("IMAGE"), image.toStdString());
    frame->find<ui::Button>(QStringLiteral("skin_image"))->activate();
    EXPECT_EQ(pages->currentIndex(), 0);

    // Reset brings back kDefaultImage with colour 0 and stores FLAGS=0 together with the default
    // path.
    frame->find<ui::Button>(QStringLiteral("skin_reset"))->activate();
    EXPECT_EQ(background(*window).bkImage(), kDefaultImage);
    EXPECT_EQ(background(*window).bkColor(), 0u);
    EXPECT_EQ(iniValue("FLAGS"), "0");
    EXPECT_EQ(iniValue("IMAGE"), "common/background.png");
    // The frame stays open for another try.
    EXPECT_EQ(window->skinChoice().frame(), frame);
}

TEST_F(SkinWindowTest, CustomImageIsShownAndStoredACancelKeepsTheBackground)
{
    // The picture's file name holds spaces and an equals sign, and it is stored wrapped as
    // file='...'.
    const std::string picture = data.path() + "/my = picture.png";
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(QString::fromStdString(picture), "PNG"));
    // A file with a .png name that holds plain text, which must leave the background as it was.
    const std::string notAnImage = data.path() + "/notes.png";
    std::ofstream(notAnImage) << "plain text";

    auto window = openMainWindow();
    const QString shownBefore = background(*window).bkImage();
    struct Case {
        QString picked;
        QString shown;
    };
    // The cases run in order on one window. A cancel keeps the current background, and so does a
    // file that is not an image; the real picture is shown as file='path'; a later cancel keeps
    // that picture.
    const Case cases[] = {
        {QString(), shownBefore},
        {QString::fromStdString(notAnImage), shownBefore},
        {QString::fromStdString(picture), QStringLiteral("file='%1'").arg(QString::fromStdString(picture))},
        {QString(), QStringLiteral("file='%1'").arg(QString::fromStdString(picture))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked.toStdString());
        int asked = 0;
        // The picker is replaced for each case; it counts its calls and returns the case's path.
        window->skinChoice().setImageFilePicker([&](QWidget*) {
            ++asked;
            return c.picked;
        });
        CSkinFrame* frame = openFrame(*window);
        ASSERT_NE(frame, nullptr);
        frame->find<ui::Button>(QStringLiteral("skin_Custom"))->activate();
        // The frame closes before the question.
        EXPECT_EQ(window->skinChoice().frame(), nullptr);
        // The picker runs later, from the event loop, so the test waits for exactly one call
        // before checking the background.
        EXPECT_TRUE(test::processEventsUntil([&] { return asked == 1; }));
        EXPECT_EQ(background(*window).bkImage(), c.shown);
    }
    // After all four cases, main.ini holds the custom picture, because neither a cancel nor the
    // refused file overwrote it.
    EXPECT_EQ(iniValue("IMAGE"), QStringLiteral("file='%1'").arg(QString::fromStdString(picture)).toStdString());
}

// A background chosen in one run shows from the start of the next, as long as it can be read.
TEST_F(SkinWindowTest, TheNextStartShowsTheImageChosenBefore)
{
    const std::string picture = data.path() + "/mine.png";
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkMagenta);
    ASSERT_TRUE(image.save(QString::fromStdString(picture), "PNG"));
    {
        auto window = openMainWindow();
        CSkinFrame* frame = openFrame(*window);
        ASSERT_NE(frame, nullptr);
        // The second thumbnail is chosen, and leaving the scope destroys the first run's window.
        buttonsNamed(*frame, "skin_image_btn")[1]->activate();
    }
    // The value the first run wrote is kept, to check that a start with main.ini untouched shows
    // it again.
    const std::string chosen = *iniValue("IMAGE");
    // The remembered choice is dropped, so the next window can learn the background only from
    // main.ini.
    ui::SkinObserver::instance().forgetCurrent();

    // nullopt leaves the stored file as it is. A readable path written by hand is shown as the
    // plain path, a missing file falls back to the default, and FLAGS=0 shows the default even
    // when an image is named.
    const std::pair<std::optional<std::string>, QString> cases[] = {
        {std::nullopt, QString::fromStdString(chosen)},
        {"[SKINIMAGE]\r\nFLAGS=1\r\nIMAGE=" + picture + "\r\n", QString::fromStdString(picture)},
        {"[SKINIMAGE]\r\nFLAGS=1\r\nIMAGE=gone.png\r\n", kDefaultImage},
        {"[SKINIMAGE]\r\nFLAGS=0\r\nIMAGE=skin/bg_dusk.png\r\n", kDefaultImage},
    };
    for (const auto& [content, shown] : cases) {
        SCOPED_TRACE(content.value_or("as stored"));
        // Binary mode keeps the \r\n endings as written, and trunc replaces the whole file.
        if (content) std::ofstream(iniPath(), std::ios::binary | std::ios::trunc) << *content;
        auto window = openMainWindow();
        EXPECT_EQ(background(*window).bkImage(), shown);
        // The window is destroyed before the choice is forgotten, so each case starts from
        // main.ini alone.
        window.reset();
        ui::SkinObserver::instance().forgetCurrent();
    }

    // A "main.ini" that cannot be read shows the default and is never written over.
    std::filesystem::remove(iniPath());
    // A directory at main.ini's path can neither be read as the file nor replaced by one.
    std::filesystem::create_directory(iniPath());
    auto window = openMainWindow();
    EXPECT_EQ(background(*window).bkImage(), kDefaultImage);
    CSkinFrame* frame = openFrame(*window);
    ASSERT_NE(frame, nullptr);
    frame->find<ui::Button>(QStringLiteral("skin_reset"))->activate();
    // After a reset the directory is still there, so the write did not replace it.
    EXPECT_TRUE(std::filesystem::is_directory(iniPath()));
}

}  // namespace
}  // namespace norvane
