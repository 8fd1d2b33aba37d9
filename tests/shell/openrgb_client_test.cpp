// The program's OpenRGB SDK server with a real client: the openrgb-sdk package from npm on Debian's
// nodejs, against the program running offscreen on the simulated keyboard.
#include "loopback_connection.h"
#include "shell_test_support.h"

#include "models/key_index_maps.h"
#include "models/lighting/key_layout_tables.h"
#include "platform/registered_messages.h"
#include "platform/window_messenger.h"
#include "shell/shell_messages.h"
#include "shell/simulation_plug_message.h"
#include "sim/factory_memory.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace norvane {
namespace {

constexpr const char* kClientPackage = "openrgb-sdk@0.6.0";

// Runs a command to its end; its exit code (-1 when it did not start or end in time) and output.
std::pair<int, QByteArray> runCommand(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                                      int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return {-1, process.readAllStandardOutput() + process.readAllStandardError()};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput() + process.readAllStandardError()};
}

// The client package in the build folder, installed from the npm registry on first use. Empty
// with the reason in why when it is not there and cannot be had.
std::string clientPackageFolder(std::string& why)
{
    const std::string folder = NORVANE_OPENRGB_CLIENT_FOLDER;
    std::filesystem::create_directories(folder);
    // The tests run side by side: one installs the package while the others wait for it, since
    // two installs into one folder spoil each other.
    const int lock = ::open((folder + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock >= 0) ::flock(lock, LOCK_EX);
    const auto unlock = [lock] {
        if (lock >= 0) ::close(lock);
    };
    if (std::filesystem::exists(folder + "/node_modules/openrgb-sdk/package.json")) {
        unlock();
        return folder;
    }
    const auto [status, output] = runCommand(QStringLiteral("npm"),
                                             {QStringLiteral("install"), QStringLiteral("--no-audit"), QStringLiteral("--no-fund"),
                                              QStringLiteral("--prefix"), QString::fromStdString(folder), QString::fromLatin1(kClientPackage)},
                                             QProcessEnvironment::systemEnvironment(), 180000);
    unlock();
    if (status == 0 && std::filesystem::exists(folder + "/node_modules/openrgb-sdk/package.json")) return folder;
    why = output.toStdString();
    return {};
}

// The keys of the simulated keyboard that have an LED and a place on the key grid.
size_t simulatedLedCount()
{
    const sim::KeyboardMemory memory = sim::factoryMemory();
    KeyTable keys;
    LedTable leds;
    std::copy(memory.factoryKeyTable.begin(), memory.factoryKeyTable.end(), keys.bytes.begin());
    std::copy(memory.ledTable.begin(), memory.ledTable.end(), leds.bytes.begin());
    const KeyIndexMaps maps = buildKeyIndexMaps(keys, leds, sim::kKeyCount);
    size_t count = 0;
    for (size_t key = 0; key < lighting::kFirstVirtualKey; ++key) count += maps.ledIndex[key] != kNoKeyPosition ? 1 : 0;
    return count;
}

// Sets an environment variable for as long as it lives.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class OpenRgbClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        packageFolder_ = clientPackageFolder(why);
        if (packageFolder_.empty()) {
            GTEST_SKIP() << "the npm registry cannot be reached, so the openrgb-sdk client is missing: " << why;
        }
        // A runtime folder of its own, so that no other program's window answers for this one.
        runtime_.emplace("XDG_RUNTIME_DIR", folder_.file("run"));
        std::filesystem::create_directories(folder_.file("run"));
        std::filesystem::permissions(folder_.file("run"), std::filesystem::perms::owner_all);
        std::filesystem::create_directories(folder_.file("config/Norvane RT-C350"));
        port_ = test::freeLoopbackPort();
        std::ofstream(folder_.file("config/Norvane RT-C350/settings.json"))
            << "{\n   \"OpenRGBPort\" : " << port_ << ",\n   \"OpenRGBServer\" : 1\n}\n";

        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment_.insert(QStringLiteral("NORVANE_DEBUG"), QStringLiteral("1"));
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(folder_.file("run")));
        environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(folder_.file("config")));
        environment_.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(folder_.file("data")));
        program_.setProcessEnvironment(environment_);
        program_.start(QStringLiteral(NORVANE_PROGRAM), {QStringLiteral("--simulate=wired")});
        ASSERT_TRUE(test::processEventsUntil(
            [&] {
                program_.waitForReadyRead(20);
                output_ += program_.readAllStandardError();
                return output_.contains("OpenRGB SDK server: listening on 127.0.0.1:" + QByteArray::number(port_));
            },
            15000))
            << output_.toStdString();
    }

    void TearDown() override
    {
        if (program_.state() == QProcess::NotRunning) return;
        program_.terminate();
        if (!program_.waitForFinished(10000)) program_.kill();
    }

    // One run of the client script; what it printed as JSON.
    QJsonObject runClient(const QStringList& step)
    {
        QStringList arguments{QStringLiteral(NORVANE_OPENRGB_CLIENT_SCRIPT), QString::fromStdString(packageFolder_), QString::number(port_)};
        arguments += step;
        const auto [status, output] = runCommand(QStringLiteral("node"), arguments, environment_, 60000);
        EXPECT_EQ(status, 0) << output.toStdString() << "\nprogram:\n" << (output_ + program_.readAllStandardError()).toStdString();
        return QJsonDocument::fromJson(output.trimmed().split('\n').last()).object();
    }

    // The keyboard's settings block as norvane-ctl reads it through the program.
    QJsonObject settingsBlock()
    {
        const auto [status, info] = runCommand(QStringLiteral(NORVANE_CTL), {QStringLiteral("info"), QStringLiteral("--json")}, environment_, 20000);
        EXPECT_EQ(status, 0) << info.toStdString();
        return QJsonDocument::fromJson(info).object()["settingsBlock"].toObject();
    }

    // The colour the simulated keyboard shows at an LED from the frames streamed to it.
    std::optional<uint32_t> streamedColour(int led)
    {
        const WindowHandle window = findWindow(std::string(kMainWindowClassName), std::string(kMainWindowTitle));
        const SendResult result =
            sendMessage(window, WindowMessage{registerWindowMessage(kSimulatedPlugMessageName), kSimulatedStreamedColour, led, {}}, 5000);
        if (result.status != SendStatus::Answered || (result.answer & kSimulatedFrameColour) == 0) return std::nullopt;
        return static_cast<uint32_t>(result.answer & 0xFFFFFF);
    }

    test::ScratchFolder folder_;
    std::optional<ScopedVariable> runtime_;
    std::string packageFolder_;
    uint16_t port_ = 0;
    QProcessEnvironment environment_;
    QProcess program_;
    QByteArray output_;
};

TEST_F(OpenRgbClientTest, ListsTheKeyboardStreamsDirectColoursAndChoosesOnboardModes)
{
    const QJsonObject described = runClient({QStringLiteral("direct"), QStringLiteral("255"), QStringLiteral("0"), QStringLiteral("0")});
    EXPECT_EQ(described["protocol"].toInt(), 5);
    EXPECT_EQ(described["count"].toInt(), 1);
    EXPECT_EQ(described["type"].toInt(), 5);
    EXPECT_EQ(described["name"].toString(), QStringLiteral("Norvane RT-C350"));
    const int leds = static_cast<int>(simulatedLedCount());
    ASSERT_GT(leds, 80);
    EXPECT_EQ(described["leds"].toInt(), leds);
    EXPECT_EQ(described["colours"].toInt(), leds);
    EXPECT_EQ(described["firstLed"].toString(), QStringLiteral("Key: Esc"));
    const QJsonArray zones = described["zones"].toArray();
    ASSERT_EQ(zones.size(), 1);
    const QJsonObject zone = zones[0].toObject();
    EXPECT_EQ(zone["type"].toInt(), 2);
    EXPECT_EQ(zone["ledsCount"].toInt(), leds);
    EXPECT_EQ(zone["height"].toInt(), 6);
    EXPECT_EQ(zone["width"].toInt(), 23);
    EXPECT_EQ(zone["cells"].toInt(), leds);
    const QJsonArray modes = described["modes"].toArray();
    ASSERT_FALSE(modes.isEmpty());
    EXPECT_EQ(modes[0].toString(), QStringLiteral("Direct"));
    EXPECT_TRUE(modes.contains(QStringLiteral("Breathing")));
    EXPECT_EQ(described["activeMode"].toInt(), 0);

    // Every LED of the keyboard received red in a streamed frame: full red at full brightness is
    // 255 × 255 >> 8 = 254 on the wire, as the lighting engine scales every streamed colour.
    constexpr uint32_t kStreamedRed = 0xFE0000;
    int red = 0;
    ASSERT_TRUE(test::processEventsUntil(
        [&] {
            red = 0;
            for (int led = 0; led < static_cast<int>(sim::kKeyCount); ++led) red += streamedColour(led) == kStreamedRed ? 1 : 0;
            return red == leds;
        },
        5000))
        << red << " of " << leds << " LEDs red";
    for (int led = 0; led < static_cast<int>(sim::kKeyCount); ++led) {
        const std::optional<uint32_t> colour = streamedColour(led);
        ASSERT_TRUE(colour) << "LED " << led;
        EXPECT_TRUE(*colour == 0 || *colour == kStreamedRed) << "LED " << led << ": " << std::hex << *colour;
    }

    // An onboard mode with a speed and a colour: the keyboard's settings block takes them.
    const QJsonObject chosen = runClient({QStringLiteral("choose-mode"), QStringLiteral("Breathing"), QStringLiteral("1"),
                                          QStringLiteral("0"), QStringLiteral("255"), QStringLiteral("0")});
    EXPECT_EQ(chosen["activeMode"].toString(), QStringLiteral("Breathing"));
    QJsonObject block = settingsBlock();
    EXPECT_EQ(block["lightModeCode"].toInt(), 5);
    EXPECT_EQ(block["speed"].toInt(), 1);
    EXPECT_EQ(block["colour"].toString(), QStringLiteral("00ff00"));
    EXPECT_EQ(block["multiColour"].toInt(), 0);

    // With the lighting released to other programs ("control_light_status" off, here through
    // MSG_LIGHT_CONTROL_SET) the server writes nothing to the keyboard: no mode, no frame.
    const WindowHandle window = findWindow(std::string(kMainWindowClassName), std::string(kMainWindowTitle));
    ASSERT_EQ(sendMessage(window, WindowMessage{registerWindowMessage(kLightControlSetMessageName), 1, 0, {}}, 5000).status,
              SendStatus::Answered);
    runClient({QStringLiteral("direct"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("255")});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    block = settingsBlock();
    EXPECT_EQ(block["lightModeCode"].toInt(), 5);
    for (int led = 0; led < static_cast<int>(sim::kKeyCount); ++led) {
        const std::optional<uint32_t> colour = streamedColour(led);
        ASSERT_TRUE(colour) << "LED " << led;
        EXPECT_TRUE(*colour == 0 || *colour == kStreamedRed) << "LED " << led << ": " << std::hex << *colour;
    }
}

// A raw client of the server that reads every packet it is sent.
class RawClient {
public:
    explicit RawClient(uint16_t port) : connection_(port) {}

    bool connected() const { return connection_.connected(); }
    void send(uint32_t id, const std::vector<uint8_t>& payload)
    {
        std::vector<uint8_t> packet{'O', 'R', 'G', 'B', 0, 0, 0, 0};
        for (const uint32_t value : {id, static_cast<uint32_t>(payload.size())}) {
            for (int shift = 0; shift < 32; shift += 8) packet.push_back(static_cast<uint8_t>(value >> shift));
        }
        packet.insert(packet.end(), payload.begin(), payload.end());
        ASSERT_TRUE(connection_.sendAll(packet));
    }
    // The type of the next packet and its first payload byte; none within the time.
    std::optional<std::pair<uint32_t, uint8_t>> next(int timeoutMs = 10000)
    {
        std::vector<uint8_t> header = connection_.read(16, std::chrono::milliseconds(timeoutMs));
        if (header.size() != 16) return std::nullopt;
        const uint32_t id = header[8] | header[9] << 8;
        const uint32_t size = header[12] | header[13] << 8 | header[14] << 16;
        const std::vector<uint8_t> payload = connection_.read(size, std::chrono::milliseconds(timeoutMs));
        if (payload.size() != size) return std::nullopt;
        return std::make_pair(id, payload.empty() ? uint8_t{0} : payload[0]);
    }

private:
    test::LoopbackConnection connection_;
};

// The clients hear of every change of the keyboards they can reach: unplugged, plugged in (once
// the keyboard is synchronised), and moved from one link to the other.
TEST_F(OpenRgbClientTest, ClientsAreToldWhenTheKeyboardIsPluggedUnpluggedOrSwitchesLink)
{
    constexpr uint32_t kCount = 0;
    constexpr uint32_t kVersion = 40;
    constexpr uint32_t kDeviceListUpdated = 100;
    RawClient client(port_);
    ASSERT_TRUE(client.connected());
    client.send(kVersion, {5, 0, 0, 0});
    ASSERT_EQ(client.next(), std::make_pair(kVersion, uint8_t{5}));
    // Once the keyboard is synchronised it is counted.
    ASSERT_TRUE(test::processEventsUntil(
        [&] {
            client.send(kCount, {});
            const auto count = client.next();
            return count && count->first == kCount && count->second == 1;
        },
        10000));
    // The notice of that synchronisation may still be on its way.
    while (client.next(1000)) {
    }

    const WindowHandle window = findWindow(std::string(kMainWindowClassName), std::string(kMainWindowTitle));
    const uint32_t plug = registerWindowMessage(kSimulatedPlugMessageName);
    const struct {
        const char* what;
        int action;
        int link;
        uint8_t count;
    } steps[] = {
        {"cable unplugged", kSimulatedUnplug, kSimulatedCable, 0},
        {"receiver plugged in", kSimulatedPlug, kSimulatedReceiver, 1},
        {"cable plugged in: the keyboard moves to it", kSimulatedPlug, kSimulatedCable, 1},
    };
    for (const auto& step : steps) {
        ASSERT_EQ(sendMessage(window, WindowMessage{plug, static_cast<uint64_t>(step.action), step.link, {}}, 5000).answer,
                  kSimulatedPlugDone)
            << step.what;
        EXPECT_EQ(client.next(), std::make_pair(kDeviceListUpdated, uint8_t{0})) << step.what;
        client.send(kCount, {});
        EXPECT_EQ(client.next(), std::make_pair(kCount, step.count)) << step.what;
    }
}

}  // namespace
}  // namespace norvane
