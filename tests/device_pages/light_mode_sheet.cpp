// Draws a sheet of every light mode (the music mode once per sub-effect) as the keyboard page shows
// it: the real lighting engine steps each mode over the simulated keyboard's key maps, and three
// of its frames, some steps apart, are drawn on the keyboard picture of the main window's skin and
// put side by side, a row per mode. Writes the PNG given as the first argument; a second argument
// FIRST-LAST draws only those rows (0-36).
#include "controls/device_option_ui.h"
#include "models/colour_frame.h"
#include "models/key_index_maps.h"
#include "models/lighting/lighting_engine.h"
#include "models/movantis_keyboard_device.h"
#include "shell/device_pages/device_model_pages.h"
#include "shell/device_pages/device_page_ui.h"
#include "sim/factory_memory.h"
#include "sim/simulated_keyboard.h"
#include "ui/control.h"
#include "ui/language_manager.h"
#include "ui/skin_resources.h"
#include "ui/window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <array>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace norvane {
namespace {

using namespace lighting;

// Each row shows three frames taken nine engine steps apart, so each mode runs 3 × 9 = 27 steps.
constexpr int kFramesPerMode = 3;
constexpr int kStepsBetweenFrames = 9;
constexpr double kPictureScale = 0.5;
// The left column holds the row label. Frames start at x = 150, and each cell is followed by a
// 6-pixel gap, both across and down.
constexpr int kLabelWidth = 150;
constexpr int kGap = 6;

// One sheet row: the engine mode, the music sub-effect (0 for every mode but the music mode) and
// the text drawn at its left.
struct SheetRow {
    uint8_t mode;
    int musicEffect;
    QString label;
};

// Runs the event loop for about 30 ms, in slices of at most 10 ms, so repaints queued by the last
// change land before a widget is grabbed.
void settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 30) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The key maps the simulated keyboard's own tables give.
KeyIndexMaps simulatedKeyboardMaps()
{
    // Copies the simulated keyboard's factory key and LED tables into the table types the map
    // builder takes; each source must fit its destination's byte array.
    const sim::KeyboardMemory memory = sim::factoryMemory();
    KeyTable keys;
    LedTable leds;
    std::copy(memory.factoryKeyTable.begin(), memory.factoryKeyTable.end(), keys.bytes.begin());
    std::copy(memory.ledTable.begin(), memory.ledTable.end(), leds.bytes.begin());
    return buildKeyIndexMaps(keys, leds, sim::kKeyCount);
}

// The engine in the row's mode with what the mode answers to: key presses, music, colours.
LightingEngine engineFor(const SheetRow& row, const KeyIndexMaps& maps)
{
    // A fixed seed makes random modes give the same frames on every run.
    LightingEngine engine;
    engine.seedRandom(12345);
    engine.setKeyMaps(maps);
    // Each key gets its own custom colour at wheel position key × 11, so key 3 takes position 33
    // and modes that use custom colours show distinct keys.
    std::array<Rgb, keyNumberCount> custom{};
    for (size_t key = 0; key < custom.size(); ++key) custom[key] = wheelColour(static_cast<unsigned>(key * 11));
    engine.setCustomColours(custom);
    engine.feedAudioBands(std::array<int32_t, 3>{255, 120, 20});
    // Every row uses these same settings; only the mode and, for the music mode, the sub-effect
    // differ.
    LightInfo settings;
    settings.selectItem = row.mode;
    settings.light = 4;
    settings.speed = 4;
    settings.fx = 1;
    settings.multiColor = 1;
    settings.red = 0x20;
    settings.green = 0xC0;
    settings.blue = 0xFF;
    engine.applySettings(settings, row.musicEffect);
    return engine;
}

// Keys pressed now and then, and music whose bands rise and fall, for the modes that answer them.
void feedInput(LightingEngine& engine, int step)
{
    // Every sixth step presses the next of these four keys in turn: step 0 presses 51, step 6
    // presses 66, step 12 presses 32, step 18 presses 90, and step 24 presses 51 again.
    constexpr std::array<size_t, 4> kPressed = {51, 66, 32, 90};
    if (step % 6 == 0) engine.reactiveInput(kPressed[static_cast<size_t>(step / 6) % kPressed.size()], true);
    std::array<int32_t, kAudioLevelCount> levels{};
    for (size_t band = 0; band < levels.size(); ++band) {
        // Each band follows a triangle wave that repeats every 8 steps (5 × 8 = 40), offset by 7
        // per band, with each higher band 60 lower. For band 0 at step 0 the wave is 0, giving
        // 2000 − 20 × 40 = 1200; at step 4 the wave is 20, giving 2000.
        const int wave = static_cast<int>((band * 7 + static_cast<size_t>(step) * 5) % 40);
        levels[band] = static_cast<int32_t>(2000 - band * 60 - std::abs(wave - 20) * 40);
    }
    engine.feedAudioLevels(levels);
}

QImage drawFrame(CMovantisKeyboardDevice& device, ui::Control& picture, const std::array<uint32_t, keyNumberCount>& frame)
{
    // Pushes the engine frame key by key through the device model and renders it, then lets the
    // page repaint before grabbing the key-light widget.
    for (size_t key = 0; key < frame.size(); ++key) device.SetKeyColour(key, frame[key]);
    device.RenderFrame();
    settle();
    const QImage image = picture.widget()->grab().toImage();
    return image.scaled(image.size() * kPictureScale, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Builds the main window with the keyboard pages shown as for a connected device, then runs each
// selected row through its own engine and pastes the frames into one image. Returns false if the
// window, pages, picture control, row range or save fails.
bool drawSheet(const QString& output, size_t firstRow, size_t lastRow, HidBackend& backend, const DeviceFolders& folders)
{
    ui::Window::setGlobalDpi(96);
    ui::Window window;
    if (!window.create(QStringLiteral("XML_MAIN")).ok()) return false;
    ui::SkinResult result;
    std::optional<DeviceModelPages> keyboard = createModelPages(window, 1, InterfaceSlot{}, backend, folders, &result);
    if (!keyboard) {
        std::printf("pages not made: %s\n", result.describe().toStdString().c_str());
        return false;
    }
    window.findControl(QStringLiteral("No_device_Link"))->setVisible(false);
    keyboard->selectorItem->setVisible(true);
    window.find<ui::TabLayout>(QStringLiteral("device_switch"))->selectItem(keyboard->devicePage);
    window.resize(QSize(1000, 640));
    window.show();
    settle();
    // The pages' device is taken to be the keyboard model, whose key colours drawFrame sets.
    auto& device = static_cast<CMovantisKeyboardDevice&>(*keyboard->device);
    ui::Control* picture = window.findControl(QStringLiteral("device_key_light"));
    if (picture == nullptr || picture->widget() == nullptr) return false;

    std::vector<SheetRow> rows;
    // One row per mode, except the music mode, which becomes seven rows, one for each sub-effect 0
    // to 6.
    for (uint8_t mode = 0; mode < kModeCount; ++mode) {
        if (mode == kMusicMode) {
            for (int effect = 0; effect < 7; ++effect) rows.push_back({mode, effect, QStringLiteral("mode 29, music %1").arg(effect)});
        } else {
            rows.push_back({mode, 0, QStringLiteral("mode %1").arg(mode)});
        }
    }
    // An empty or out-of-range selection fails. A last row past the end is cut back to the final
    // row, so the default 0-1000 keeps every row, and 3-5 keeps rows 3, 4 and 5.
    if (firstRow > lastRow || firstRow >= rows.size()) return false;
    rows = std::vector<SheetRow>(rows.begin() + static_cast<long>(firstRow),
                                 rows.begin() + static_cast<long>(std::min(lastRow + 1, rows.size())));

    const KeyIndexMaps maps = simulatedKeyboardMaps();
    std::vector<std::vector<QImage>> pictures;
    // Each row gets a fresh engine, so no state carries over from the previous mode.
    for (const SheetRow& row : rows) {
        LightingEngine engine = engineFor(row, maps);
        std::vector<QImage> frames;
        // Frames are taken when step % 9 == 8, that is after steps 8, 17 and 26.
        for (int step = 0; step < kFramesPerMode * kStepsBetweenFrames; ++step) {
            feedInput(engine, step);
            engine.step(static_cast<uint32_t>(step) * 150);
            if (step % kStepsBetweenFrames == kStepsBetweenFrames - 1) frames.push_back(drawFrame(device, *picture, engine.frame()));
        }
        pictures.push_back(std::move(frames));
    }

    // The first frame's size is used for every cell; rows cannot be empty here after the range
    // check.
    const QSize cell = pictures.front().front().size();
    // For example, with 400 × 250 cells and 37 rows the sheet is 150 + 3 × 406 = 1368 wide and 37
    // × 256 = 9472 high.
    QImage sheet(kLabelWidth + kFramesPerMode * (cell.width() + kGap), static_cast<int>(rows.size()) * (cell.height() + kGap),
                 QImage::Format_RGB32);
    sheet.fill(QColor(0x10, 0x12, 0x16));
    QPainter painter(&sheet);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(16);
    painter.setFont(font);
    for (size_t index = 0; index < rows.size(); ++index) {
        const int top = static_cast<int>(index) * (cell.height() + kGap);
        painter.drawText(QRect(8, top, kLabelWidth - 8, cell.height()), Qt::AlignVCenter | Qt::AlignLeft, rows[index].label);
        for (int frame = 0; frame < kFramesPerMode; ++frame) {
            painter.drawImage(QPoint(kLabelWidth + frame * (cell.width() + kGap), top), pictures[index][static_cast<size_t>(frame)]);
        }
    }
    painter.end();
    removeModelPages(window, *keyboard);
    const bool saved = sheet.save(output);
    std::printf("%s %s (%d modes, %d frames each)\n", saved ? "saved" : "FAILED", output.toStdString().c_str(),
                static_cast<int>(rows.size()), kFramesPerMode);
    return saved;
}

}  // namespace
}  // namespace norvane

int main(int argc, char** argv)
{
    // Chooses the offscreen platform unless the environment already names one; the last argument 0
    // keeps an existing value.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    size_t firstRow = 0;
    size_t lastRow = 1000;
    // A range that does not parse as FIRST-LAST sets argc to 0, so the check below prints the
    // usage line and returns 2.
    if (argc == 3 && std::sscanf(argv[2], "%zu-%zu", &firstRow, &lastRow) != 2) argc = 0;
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <sheet.png> [FIRST-LAST]\n", argv[0]);
        return 2;
    }
    using namespace norvane;
    if (!ui::SkinResources::instance().setFolder(QStringLiteral(NORVANE_SOURCE_DIR "/skin")).ok()) return 1;
    ui::LanguageManager::instance().load(QStringLiteral("lan_en.xml"));
    registerDevicePageClasses();
    // User data goes into a temporary folder removed on exit, so runs neither touch nor depend on
    // a real user's files.
    QTemporaryDir userData;
    sim::SimulatedKeyboard keyboard;
    const DeviceFolders folders{userData.path().toStdString() + "/", NORVANE_RUNTIME_DIR "/"};
    return drawSheet(QString::fromLocal8Bit(argv[1]), firstRow, lastRow, keyboard, folders) ? 0 : 1;
}
