// The main window's side of the music light: the capture program it starts, watches and talks to
// (a stand-in in this process: its mutex and its window), the frames it passes on to the keyboard,
// and the music window with the styles of "AudioFile.json".
#include "connected_keyboard_test.h"

#include "editors/light_pages/music_wnd.h"
#include "platform/message_endpoint.h"
#include "platform/named_mutex.h"
#include "platform/stored_file.h"
#include "platform/stored_json.h"
#include "platform/window_messenger.h"
#include "ui/edit.h"
#include "ui/progress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>

namespace norvane {
namespace {

using audio_record::kCaptureClassName;
using audio_record::kCaptureMutexName;
using audio_record::kCaptureTitle;

// The capture program as the main window sees it: the mutex it holds while it runs, and its
// window, which keeps every message it gets.
class CaptureStandIn {
public:
    CaptureStandIn()
    {
        hold();
        open();
    }

    // Its window: found by the main window only while it is open.
    void open()
    {
        MessageEndpoint::OpenError error;
        endpoint_ = MessageEndpoint::open(std::string(kCaptureClassName), std::string(kCaptureTitle),
                                          [this](const WindowMessage& message) {
                                              std::lock_guard lock(mutex_);
                                              messages_.push_back(message);
                                              return int64_t{1};
                                          },
                                          error);
    }
    void close() { endpoint_.reset(); }

    bool opened() const { return endpoint_ != nullptr && mutex_held_->owned(); }
    // The program ends (its window stays, as a killed program's endpoint file does until looked at).
    void release() { mutex_held_.reset(); }
    void hold() { mutex_held_ = std::make_unique<NamedMutex>(kCaptureMutexName); }

    std::vector<WindowMessage> messages() const
    {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    void clear()
    {
        std::lock_guard lock(mutex_);
        messages_.clear();
    }
    bool waitForCount(size_t count, int timeoutMs = 3000) const
    {
        return test::processEventsUntil([&] { return messages().size() >= count; }, timeoutMs);
    }

private:
    std::unique_ptr<NamedMutex> mutex_held_;
    mutable std::mutex mutex_;
    std::vector<WindowMessage> messages_;
    std::unique_ptr<MessageEndpoint> endpoint_;
};

class MusicLightTest : public test::DeviceWindowTest {
protected:
    void SetUp() override
    {
        DeviceWindowTest::SetUp();
        ASSERT_TRUE(capture.opened());
        captureStarter = [this](const std::string& path) -> std::optional<int64_t> {
            std::lock_guard lock(startMutex_);
            startedPaths_.push_back(path);
            return captureProcess.load();
        };
        // The user's copy, with a member the program does not know.
        writejsonFile(userFile(), parseJson(R"({"Other": "kept", "Device": {"Mode": 3, "AudioLightInfo": {
            "nAudioStyle": 0, "nStyleName1": "Calm", "nStyleName3": "Loud", "nStyleR0": 2, "nStyleG0": 4, "nStyleB0": 6}}})"));
    }

    void openConnected()
    {
        openWindow(KeyboardSimulation::deviceAccess(simulation));
        ASSERT_TRUE(test::processEventsUntil([&] { return connectedItems() == 1; }));
    }

    static Json::Value parseJson(const std::string& text)
    {
        return parseStoredJson(text, JsonShape::Any).value;
    }
    std::string userFile() const { return data.path() + "/AudioFile.json"; }
    std::vector<std::string> startedPaths()
    {
        std::lock_guard lock(startMutex_);
        return startedPaths_;
    }

    uint32_t audioRecordMessage() const { return window->messages().audioRecord; }
    // The MSG_AUDIO_RECORD codes among the messages, with their lParam.
    std::vector<std::pair<uint64_t, int64_t>> codes(const std::vector<WindowMessage>& messages) const
    {
        std::vector<std::pair<uint64_t, int64_t>> found;
        for (const WindowMessage& message : messages) {
            if (message.message == audioRecordMessage()) found.emplace_back(message.wParam, message.lParam);
        }
        return found;
    }
    std::vector<std::pair<uint64_t, int64_t>> openingSequence() const
    {
        return {{0, static_cast<int64_t>(window->id())}, {3, 0}, {1, 0}};
    }

    CDevicePageUI& page() const { return *window->deviceList().pageOf(keyboardDevice()); }

    // Opens the music window from its button, does `inside` with it while it runs, and returns
    // once it has closed.
    void inMusicWindow(const std::function<void(MusicWnd&)>& inside)
    {
        bool ran = false;
        const auto act = test::soon([&] {
            MusicWnd* music = nullptr;
            for (ui::Window* open : ui::Window::allWindows()) {
                if (auto* candidate = dynamic_cast<MusicWnd*>(open); candidate != nullptr && candidate->isRunningModal()) music = candidate;
            }
            ASSERT_NE(music, nullptr);
            ran = true;
            inside(*music);
        });
        // Should `inside` stop before it closes the window, the window closes from outside, which
        // applies nothing.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            for (ui::Window* open : ui::Window::allWindows()) {
                if (auto* music = dynamic_cast<MusicWnd*>(open); music != nullptr && music->isRunningModal()) music->close(0);
            }
        });
        guard.start(5000);
        auto* button = page().find<ui::Button>(QStringLiteral("music_setting_btn"));
        ASSERT_NE(button, nullptr);
        button->activate();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(window->audio().isMusicWindowOpen());
    }

    static void setSlider(MusicWnd& music, const char* name, int value)
    {
        auto* slider = music.find<ui::Slider>(QLatin1String(name));
        ASSERT_NE(slider, nullptr) << name;
        slider->setValue(value);
        music.dispatchNotify(ui::Notification{QStringLiteral("valuechanged"), slider});
    }
    static void click(ui::Window& in, const char* name)
    {
        auto* button = in.find<ui::Button>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        button->activate();
    }

    CaptureStandIn capture;
    std::atomic<int64_t> captureProcess{::getpid()};
    std::shared_ptr<KeyboardSimulation> simulation = std::make_shared<KeyboardSimulation>(SimulatedLinks{true, false});

private:
    std::mutex startMutex_;
    std::vector<std::string> startedPaths_;
};

// At start-up the program is started, and nothing reaches it until timer 1011 looks for its
// window: then the opening sequence, and not the stored style (only a confirmed music window
// sends that). The window's end closes it.
TEST_F(MusicLightTest, TheOpeningSequenceComesWithTimer1011AndTheClosingOneAtTheEnd)
{
    makeWindow(KeyboardSimulation::deviceAccess(simulation));
    ASSERT_TRUE(window->create().ok());
    EXPECT_TRUE(capture.messages().empty());
    ASSERT_TRUE(capture.waitForCount(3));
    EXPECT_EQ(startedPaths(), std::vector<std::string>{test::programFolder() + "AudioRecord"});
    EXPECT_EQ(codes(capture.messages()), openingSequence());
    for (const WindowMessage& message : capture.messages()) EXPECT_NE(message.message, WM_COPYDATA) << "no style colour";
    EXPECT_EQ(window->audio().musicStyles().names[0], "Calm");

    capture.clear();
    EXPECT_EQ(test::runMessageLoopAround([&] { window->exitProgram(); }), 0);
    EXPECT_EQ(codes(capture.messages()), (std::vector<std::pair<uint64_t, int64_t>>{{2, 0}, {4, 0}, {5, 0}}));
}

TEST_F(MusicLightTest, TheSlidersGoToTheCaptureProgramAndShowTheirValues)
{
    openConnected();
    ASSERT_TRUE(capture.waitForCount(3));
    capture.clear();
    const std::tuple<const char*, const char*, uint64_t, const char*> sliders[] = {
        {"R_light_slider", "R_light_label", 6, "R 7"},
        {"G_light_slider", "G_light_label", 7, "G 7"},
        {"B_light_slider", "B_light_label", 8, "B 7"},
    };
    for (const auto& [name, label, code, text] : sliders) {
        SCOPED_TRACE(name);
        auto* slider = page().find<ui::Slider>(QLatin1String(name));
        ASSERT_NE(slider, nullptr);
        slider->setValue(7);
        window->dispatchNotify(ui::Notification{QStringLiteral("valuechanged"), slider});
        EXPECT_EQ(page().findControl(QLatin1String(label))->text(), QLatin1String(text));
        ASSERT_FALSE(capture.messages().empty());
        EXPECT_EQ(codes({capture.messages().back()}), (std::vector<std::pair<uint64_t, int64_t>>{{code, 7}}));
    }
}

// okbtn: the chosen style's colour goes to the capture program (green 0 as 1) and the styles into
// the file, everything else in it kept; an emptied name gets its default back. closebtn, or a
// second press of the button while the window is open, changes nothing.
TEST_F(MusicLightTest, TheMusicWindowAppliesOnOkAndDiscardsOnClose)
{
    openConnected();
    ASSERT_TRUE(capture.waitForCount(3));
    capture.clear();

    inMusicWindow([&](MusicWnd& music) {
        EXPECT_TRUE(music.find<ui::Option>(QStringLiteral("audio_select_tab1"))->isSelected());
        EXPECT_EQ(music.find<ui::Slider>(QStringLiteral("audio_b_slider"))->value(), 6);
        EXPECT_EQ(music.findControl(QStringLiteral("audio_edit_name3"))->text(), QStringLiteral("Loud"));
        // The button again while the window is open: no second window.
        const size_t windows = ui::Window::allWindows().size();
        page().find<ui::Button>(QStringLiteral("music_setting_btn"))->activate();
        EXPECT_EQ(ui::Window::allWindows().size(), windows);

        auto* tab = music.find<ui::Option>(QStringLiteral("audio_select_tab2"));
        tab->setSelected(true);
        setSlider(music, "audio_r_slider", 5);
        setSlider(music, "audio_g_slider", 0);
        setSlider(music, "audio_b_slider", 0);
        ui::Control* name = music.findControl(QStringLiteral("audio_edit_name3"));
        name->setText(QString());
        music.dispatchNotify(ui::Notification{QStringLiteral("killfocus"), name});
        EXPECT_EQ(name->text(), QStringLiteral("第三组"));
        click(music, "okbtn");
    });

    ASSERT_TRUE(capture.waitForCount(1));
    const WindowMessage colour = capture.messages().back();
    EXPECT_EQ(colour.message, WM_COPYDATA);
    EXPECT_EQ(colour.wParam, window->id());
    EXPECT_EQ(colour.copyData.dwData, 10u);
    std::vector<uint8_t> expected{5, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    expected.resize(40, 0);
    EXPECT_EQ(colour.copyData.bytes, expected);

    const Json::Value saved = readjsonFile(userFile());
    EXPECT_EQ(saved["Other"], "kept");
    EXPECT_EQ(saved["Device"]["Mode"], 3);
    const Json::Value& info = saved["Device"]["AudioLightInfo"];
    EXPECT_EQ(info["nAudioStyle"], 1);
    EXPECT_EQ(info["nStyleName3"], "第三组");
    EXPECT_EQ(info["nStyleName1"], "Calm");
    EXPECT_EQ(info["nStyleR1"], 5);
    EXPECT_EQ(window->audio().musicStyles().names[2], "第三组");

    capture.clear();
    const MusicStyleSet before = window->audio().musicStyles();
    const std::optional<FileIdentity> fileBefore = fileIdentity(userFile());
    inMusicWindow([&](MusicWnd& music) {
        EXPECT_TRUE(music.find<ui::Option>(QStringLiteral("audio_select_tab2"))->isSelected());
        setSlider(music, "audio_r_slider", 9);
        click(music, "closebtn");
    });
    EXPECT_EQ(window->audio().musicStyles(), before);
    EXPECT_EQ(fileIdentity(userFile()), fileBefore);
    test::processEventsUntil([] { return false; }, 100);
    EXPECT_TRUE(capture.messages().empty());
}

// Frames: every third gives the selected keyboard 25 levels; the six values go on as they come,
// cut to six. Copy data of any process but the capture program started is dropped.
TEST_F(MusicLightTest, OnlyTheStartedCaptureProgramsDataReachesTheKeyboard)
{
    openConnected();
    auto engine = std::make_unique<test::RecordingLightingEngine>();
    test::RecordingLightingEngine& fed = *engine;
    keyboardDevice()->SetLightingEngine(std::move(engine));

    const auto send = [](uint64_t dwData, std::vector<uint8_t> bytes) {
        WindowMessage message;
        message.message = WM_COPYDATA;
        message.copyData = {dwData, std::move(bytes)};
        std::future<SendResult> answer = std::async(std::launch::async, [message] {
            return sendMessage(findWindow(std::string(audio_record::kMainWindowClassName), std::string(audio_record::kMainWindowTitle)), message, 3000);
        });
        test::processEventsUntil([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        return answer.get().status;
    };
    // Value 0 of each frame rises by 40; the frames are longer than the buffer.
    for (uint8_t frame = 1; frame <= 3; ++frame) {
        std::vector<uint8_t> bytes(2400, 0);
        bytes[0] = static_cast<uint8_t>(40 * frame);
        EXPECT_EQ(send(1, bytes), SendStatus::Answered);
        EXPECT_EQ(fed.audioLevels().size(), frame == 3 ? 1u : 0u) << int(frame);
    }
    std::vector<int32_t> expected(500, 0);
    expected[0] = 10;  // a change of 40 in one of band 0's four values
    EXPECT_EQ(fed.audioLevels().at(0), expected);

    std::vector<uint8_t> six(40, 0);
    six[4] = 200;
    six[24] = 9;  // beyond the six values
    send(2, six);
    EXPECT_EQ(fed.audioBands().at(0), (std::vector<int32_t>{0, 200, 0, 0, 0, 0}));
    // The six values reach the keyboard without the window's thread: a send from that very
    // thread, which handles no event meanwhile, is answered.
    six[0] = 50;
    WindowMessage direct;
    direct.message = WM_COPYDATA;
    direct.copyData = {2, six};
    const WindowHandle mainWindow =
        findWindow(std::string(audio_record::kMainWindowClassName), std::string(audio_record::kMainWindowTitle));
    EXPECT_EQ(sendMessage(mainWindow, direct, 1000).status, SendStatus::Answered);
    EXPECT_EQ(fed.audioBands().at(1), (std::vector<int32_t>{50, 200, 0, 0, 0, 0}));

    // The program now runs as another process: this one's data is dropped.
    captureProcess = ::getppid();
    window->audio().startCapture();
    for (int frame = 0; frame < 3; ++frame) send(1, std::vector<uint8_t>(2000, 7));
    send(2, six);
    EXPECT_EQ(fed.audioLevels().size(), 1u);
    EXPECT_EQ(fed.audioBands().size(), 2u);
}

// The capture program's mutex gone: the watchdog starts it again within two seconds and connects,
// also when the mutex goes long after the watchdog last looked at it.
TEST_F(MusicLightTest, TheWatchdogRestartsAnEndedCaptureProgramAndConnectsAgain)
{
    openConnected();
    ASSERT_TRUE(capture.waitForCount(3));
    test::processEventsUntil([] { return false; }, static_cast<int>(AudioCaptureLink::kWatchdogPeriodMs) + 300);
    const size_t starts = startedPaths().size();
    capture.clear();
    capture.release();
    EXPECT_TRUE(test::processEventsUntil([&] { return startedPaths().size() > starts; }, 2000));
    capture.hold();
    ASSERT_TRUE(capture.waitForCount(3));
    EXPECT_EQ(codes(capture.messages()), openingSequence());
}

// A capture program that runs but has no window yet when timer 1011 looks for it is connected by
// the watchdog once its window is there.
TEST_F(MusicLightTest, ACaptureProgramWhoseWindowComesLateIsConnectedByTheWatchdog)
{
    capture.close();
    openConnected();
    test::processEventsUntil([] { return false; }, 300);
    EXPECT_FALSE(window->audio().captureFound());
    capture.open();
    ASSERT_TRUE(capture.waitForCount(3));
    EXPECT_EQ(codes(capture.messages()), openingSequence());
    EXPECT_EQ(startedPaths().size(), 1u) << "it runs: it is not started again";
}

// The device reset makes the shipped file the user's and its styles the window's; nothing is
// sent.
TEST_F(MusicLightTest, RestoringTheDefaultsTakesTheShippedStyles)
{
    openConnected();
    ASSERT_TRUE(capture.waitForCount(3));
    capture.clear();
    window->audio().restoreDefaults();
    const Json::Value shipped = readjsonFile(test::programFolder() + "DefaultData/AudioFile.json");
    ASSERT_FALSE(shipped.isNull());
    EXPECT_EQ(readjsonFile(userFile()), shipped);
    EXPECT_EQ(window->audio().musicStyles(), readMusicStyles(shipped["Device"]));
    EXPECT_EQ(window->audio().musicStyles().names[0], "第一组");
    EXPECT_TRUE(capture.messages().empty());
}

}  // namespace
}  // namespace norvane
