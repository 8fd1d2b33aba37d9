/*
 * Runs the colour picker window. Every change of colour, whether from the palette control, a
 * preset button, a collected slot or the three edits, updates currentColour_ and then echoes it to
 * the other views so they agree. notify routes the skin's events to the handlers. On windowinit,
 * loadPalette fills presets and collected slots from the palette file, and choosing a preset or
 * filling or picking a slot writes the file back at once. New colours go into the collected slot
 * at collectedIndex_, and a slot counts as holding a colour only while its user data is "1".
 */
#include "editors/light_pages/colour_select_wnd.h"

#include "editors/light_colour_rules.h"
#include "platform/debug_log.h"
#include "ui/button.h"
#include "ui/color_palette.h"
#include "ui/edit.h"

#include <QStringList>

namespace norvane {
namespace {

const QString kPresetPrefix = QStringLiteral("color_option_");
const QString kCollectedPrefix = QStringLiteral("collect_color_option_");
const QString kPalette = QStringLiteral("Pallet");
const QString kShowButton = QStringLiteral("color_show_btn");
const QString kMultiColour = QStringLiteral("7color");
const QString kMultiColourImage = QStringLiteral("common/base1.png");
const QString kOccupied = QStringLiteral("1");
constexpr uint32_t kEmptySlotColour = 0xFFFFFFFFu;
const QStringList kEdits = {QStringLiteral("color_edit_r"), QStringLiteral("color_edit_g"), QStringLiteral("color_edit_b")};

// The number ending a name with the prefix: "color_option_12" → 12; -1 for any other name.
int numberAfter(const QString& name, const QString& prefix)
{
    // The prefix test ignores case. A name that is only the prefix has nothing to parse.
    if (!name.startsWith(prefix, Qt::CaseInsensitive) || name.size() == prefix.size()) return -1;
    bool ok = false;
    const int number = QStringView(name).mid(prefix.size()).toInt(&ok);
    // The whole rest must parse as a non-negative integer, so "color_option_3a" and
    // "color_option_-1" both give -1.
    return ok && number >= 0 ? number : -1;
}

QString argbText(uint32_t argb)
{
    // Gives eight lowercase hex digits with leading zeros; for example, 0xFF00A0FF gives
    // "#ff00a0ff".
    return QStringLiteral("#%1").arg(argb, 8, 16, QLatin1Char('0'));
}

}  // namespace

CColorSelectWnd::CColorSelectWnd(PaletteFile paletteFile) : paletteFile_(std::move(paletteFile)) {}

ui::SkinResult CColorSelectWnd::create(ui::Window* owner, int dpi)
{
    if (!ui::isAcceptedDpi(dpi)) {
        debugLog("SET_WND DPI SET ERROR");
        // The fallback keeps the scale factor below defined.
        dpi = 96;
    }
    dpi_ = dpi;
    const ui::SkinResult result = Window::create(QStringLiteral("PalletDialog.xml"), QStringLiteral("PalletDialog"), owner);
    setDpi(dpi_);
    // The base size scales linearly with dpi; for example, dpi 144 gives a factor of 1.5, turning
    // 800 x 572 into 1200 x 858.
    resize(kWindowSize * (dpi_ / 96.0));
    return result;
}

void CColorSelectWnd::setCurrentColour(uint32_t argb)
{
    // Alpha is forced to 255, so a colour passed in with any alpha is kept opaque.
    currentColour_ = argb | 0xFF000000u;
    if (ui::Control* show = findControl(kShowButton)) {
        // Clearing the image lets the colour show even if the multicolour picture was on the
        // button.
        show->setBkImage(QString());
        show->setBkColor(currentColour_);
    }
    if (auto* palette = find<ui::ColorPalette>(kPalette)) palette->setColor(currentColour_);
    writeEdits();
}

void CColorSelectWnd::disableMultiColour()
{
    if (auto* option = find<ui::Option>(kMultiColour)) {
        option->setEnabled(false);
        option->setSelected(false, false);
    }
    if (ui::Control* layout = findControl(QStringLiteral("7color_layout"))) layout->setVisible(false);
    multiColour_ = false;
    // Refreshes the show button so the multicolour picture disappears along with the choice.
    showMultiColour();
}

void CColorSelectWnd::notify(const ui::Notification& notification)
{
    const QString name = notification.sender != nullptr ? notification.sender->name() : QString();
    if (notification.type == u"windowinit") {
        loadPalette();
    } else if (notification.type == u"click") {
        // Both buttons close with 0, the result for a dismissed picker.
        if (name.compare(u"closebtn", Qt::CaseInsensitive) == 0 || name.compare(u"laterbtn", Qt::CaseInsensitive) == 0) {
            close(0);
        } else if (name.compare(u"minbtn", Qt::CaseInsensitive) == 0) {
            minimize();
        } else if (name.compare(u"maxbtn", Qt::CaseInsensitive) == 0) {
            maximize();
        } else if (name.compare(u"restorebtn", Qt::CaseInsensitive) == 0) {
            restore();
        } else if (name.compare(u"okbtn", Qt::CaseInsensitive) == 0) {
            confirm();
        } else if (const int slot = numberAfter(name, kCollectedPrefix); slot >= 0) {
            chooseCollected(slot);
        } else if (const int preset = numberAfter(name, kPresetPrefix); preset >= 0) {
            choosePreset(preset);
        }
    } else if (notification.type == u"colorchanged" && name == kPalette) {
        if (auto* palette = find<ui::ColorPalette>(kPalette)) currentColour_ = palette->color();
        putIntoSelectedSlot();
        writeEdits();
    } else if (notification.type == u"killfocus" && kEdits.contains(name)) {
        takeTypedColour();
    } else if (notification.type == u"selectchanged" && name == kMultiColour) {
        if (auto* option = find<ui::Option>(kMultiColour)) multiColour_ = option->isSelected();
        showMultiColour();
    }
}

intptr_t CColorSelectWnd::handleMessage(int message, intptr_t, intptr_t, bool& handled)
{
    // Only the repaint message is marked handled, and every message returns 0.
    handled = message == kRepaintMessage;
    if (handled) repaint();
    return 0;
}

void CColorSelectWnd::loadPalette()
{
    const PaletteContent content = paletteFile_.load();
    // Pushes currentColour_ into the loaded controls. showMultiColour must follow, because
    // setCurrentColour clears the button image.
    setCurrentColour(currentColour_);
    showMultiColour();
    for (size_t index = 0; index < kPaletteSlotCount; ++index) {
        // A preset the file does not hold keeps the colour the skin gave its button.
        if (!content.presets[index]) continue;
        if (ui::Control* button = findControl(kPresetPrefix + QString::number(index))) button->setBkColor(*content.presets[index]);
    }
    // Without a stored selection, the preset index keeps its previous value, 4 by default.
    if (content.presetSelection) presetIndex_ = *content.presetSelection;

    for (size_t index = 0; index < kPaletteSlotCount; ++index) {
        auto* slot = find<ui::Option>(kCollectedPrefix + QString::number(index));
        if (slot == nullptr || !content.collected[index]) continue;
        const CollectedColour& stored = *content.collected[index];
        // An empty slot keeps the skin's empty look (dark, outlined), so that it does not pass for
        // a white one; the file still holds white for it.
        slot->setUserData(QString::fromStdString(stored.userData));
        // Only user data "1" marks a slot as occupied. Its colour, selected colour and zero border
        // then replace the empty look.
        if (slot->userData() == kOccupied) {
            slot->setBkColor(stored.colour);
            slot->setAttribute(QStringLiteral("selectedbkcolor"), argbText(stored.colour));
            slot->setAttribute(QStringLiteral("bordersize"), QStringLiteral("0"));
        }
    }
    // Whatever slot the file names, none is the target until the user picks one.
    collectedIndex_ = -1;
}

void CColorSelectWnd::choosePreset(int preset)
{
    ui::Control* button = findControl(kPresetPrefix + QString::number(preset));
    if (button == nullptr) return;
    // The index is saved before the colour changes. savePresets stores it together with the
    // colours of every preset button found.
    presetIndex_ = preset;
    savePresets();
    currentColour_ = button->bkColor() | 0xFF000000u;
    if (auto* palette = find<ui::ColorPalette>(kPalette)) palette->setColor(currentColour_);
    // The preset colour also fills the selected collected slot, if one is selected.
    putIntoSelectedSlot();
    writeEdits();
}

void CColorSelectWnd::chooseCollected(int slotNumber)
{
    auto* slot = find<ui::Option>(kCollectedPrefix + QString::number(slotNumber));
    if (slot == nullptr) return;
    // A click on the slot already selected chooses it again.
    slot->setSelected(true, false);
    // The slot becomes the target even when empty, so the next colour chosen by any other means
    // fills it.
    collectedIndex_ = slotNumber;
    // An empty slot changes neither the current colour nor the file.
    if (slot->userData() != kOccupied) return;
    // Saving here records the new collected selection.
    saveCollection();
    setCurrentColour(slot->bkColor());
    multiColour_ = false;
    if (auto* option = find<ui::Option>(kMultiColour)) option->setSelected(false, false);
}

void CColorSelectWnd::takeTypedColour()
{
    RgbColour colour;
    uint8_t* components[] = {&colour.red, &colour.green, &colour.blue};
    for (int index = 0; index < kEdits.size(); ++index) {
        ui::Control* edit = findControl(kEdits[index]);
        if (edit != nullptr) *components[index] = colourComponentOfText(edit->text().toStdString());
    }
    // argbOf builds the colour from the three components. A missing edit leaves its component as
    // constructed.
    currentColour_ = argbOf(colour);
    if (auto* palette = find<ui::ColorPalette>(kPalette)) palette->setColor(currentColour_);
    putIntoSelectedSlot();
    writeEdits();
}

void CColorSelectWnd::putIntoSelectedSlot()
{
    // The name is built even for -1, giving "collect_color_option_-1". The index test in the
    // condition below keeps that case from counting.
    auto* slot = find<ui::Option>(kCollectedPrefix + QString::number(collectedIndex_));
    // The slot must still be selected, so a colour chosen while no slot is selected changes only
    // the show button.
    if (collectedIndex_ >= 0 && slot != nullptr && slot->isSelected()) {
        slot->setBkColor(currentColour_);
        slot->setAttribute(QStringLiteral("selectedbkcolor"), argbText(currentColour_));
        slot->setSelected(true, false);
        slot->setUserData(kOccupied);
        slot->setAttribute(QStringLiteral("bordersize"), QStringLiteral("0"));
        saveCollection();
    }
    showColour(currentColour_);
    // Any plain colour ends a multicolour choice.
    multiColour_ = false;
    if (auto* option = find<ui::Option>(kMultiColour)) option->setSelected(false, false);
}

void CColorSelectWnd::showColour(uint32_t argb)
{
    if (ui::Control* show = findControl(kShowButton)) {
        show->setBkImage(QString());
        show->setBkColor(argb);
    }
}

void CColorSelectWnd::showMultiColour()
{
    // The picture replaces the colour only while multicolour is chosen. An empty image name lets
    // the background colour show.
    if (ui::Control* show = findControl(kShowButton)) show->setBkImage(multiColour_ ? kMultiColourImage : QString());
}

void CColorSelectWnd::writeEdits()
{
    const RgbColour colour = rgbOf(currentColour_);
    const uint8_t components[] = {colour.red, colour.green, colour.blue};
    for (int index = 0; index < kEdits.size(); ++index) {
        // Each component is written as decimal text.
        if (ui::Control* edit = findControl(kEdits[index])) edit->setText(QString::number(components[index]));
    }
}

void CColorSelectWnd::savePresets()
{
    // Starts from empty content, so only the presets and their selection are filled. Missing
    // buttons leave their entries empty.
    PaletteContent content;
    for (size_t index = 0; index < kPaletteSlotCount; ++index) {
        if (ui::Control* button = findControl(kPresetPrefix + QString::number(index))) content.presets[index] = button->bkColor();
    }
    content.presetSelection = presetIndex_;
    paletteFile_.savePresets(content);
}

void CColorSelectWnd::saveCollection()
{
    PaletteContent content;
    for (size_t index = 0; index < kPaletteSlotCount; ++index) {
        if (ui::Control* slot = findControl(kCollectedPrefix + QString::number(index))) {
            const bool occupied = slot->userData() == kOccupied;
            // Empty slots are written as white along with their user data, which is how
            // loadPalette tells them apart from a real white.
            content.collected[index] = CollectedColour{occupied ? slot->bkColor() : kEmptySlotColour, slot->userData().toStdString()};
        }
    }
    content.collectedSelection = collectedIndex_;
    paletteFile_.saveCollection(content);
}

void CColorSelectWnd::confirm()
{
    if (find<ui::ColorPalette>(kPalette) == nullptr) {
        // A skin without the palette closes with 2 and leaves currentColour_ unchanged.
        close(kNothingToConfirm);
        return;
    }
    // The show button is the source, so the confirmed colour is the one last set on that button,
    // with alpha forced to 255.
    if (ui::Control* show = findControl(kShowButton)) currentColour_ = show->bkColor() | 0xFF000000u;
    close(kConfirmed);
}

}  // namespace norvane
