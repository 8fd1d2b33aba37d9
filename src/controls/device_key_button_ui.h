#pragma once

#include "controls/key_caption.h"
#include "controls/key_light_layer.h"
#include "controls/key_picture_layer.h"
#include "controls/uniform_backdrop.h"
#include "ui/button.h"

#include <QImage>
#include <QPointer>

#include <cstdint>
#include <optional>

namespace norvane {

// One key of the device picture. Over the button's own look it draws three layers: the light of
// the LED the key stands for ("lightimage" tinted with the light colour at the light's alpha), the
// first-layer mark ("keyunsetimage") and the second-layer mark ("keysetimage"). Keys caught by a
// rubber-band selection of the select panel carry a selection mark, drawn as a dashed outline.
// Where its container paints one plain colour under it, the key paints that colour itself and is
// opaque, so that a change of its light repaints the key alone.
class CDeviceKeyButtonUI : public ui::Button {
public:
    CDeviceKeyButtonUI();

    static constexpr uint32_t kInitialLightColour = 0x0000FF;  // 0x00RRGGBB
    static constexpr uint8_t kInitialLightAlpha = 200;

    QString className() const override { return QStringLiteral("DeviceKeyButton"); }

    // The light layer: colour 0x00RRGGBB, alpha 0..255, drawn while on. Repaints only on a change,
    // since the device list refreshes every light many times a second.
    void setLightLayer(uint32_t colour, uint8_t alpha, bool on);
    uint32_t lightColour() const { return lightColour_; }
    uint8_t lightAlpha() const { return lightAlpha_; }
    bool isLightOn() const { return lightOn_; }

    // The marks, each 0 or 1 as the device classes use them. The key flag does not change the look.
    void setSetImageHidden(int hidden);
    int setImageHidden() const { return setImageHidden_; }
    void setUnsetImageHidden(int hidden);
    int unsetImageHidden() const { return unsetImageHidden_; }
    void setKeyFlag(int flag) { keyFlag_ = flag; }
    int keyFlag() const { return keyFlag_; }
    void setSelectionMark(int mark);
    int selectionMark() const { return selectionMark_; }

    const QString& lightImage() const { return lightImage_; }
    const QString& keySetImage() const { return keySetImage_; }
    const QString& keyUnsetImage() const { return keyUnsetImage_; }

    bool setAttribute(const QString& name, const QString& value) override;

    // The layer of the panel that draws this key in the picture of all its keys; a change of the
    // key's look goes to the layer while it covers the key, and to the key's widget otherwise.
    void setPictureLayer(KeyPictureLayer* layer) { pictureLayer_ = layer; }
    void invalidate() override;
    // Counts the changes of the key's look other than its light: while it stays, the key's
    // painting differs only in the light layer.
    uint64_t lookGeneration() const { return lookGeneration_; }
    // Paints the key as its widget does, at the painter's origin.
    void drawKey(QPainter& painter) { paint(painter); }
    // Paints the key as its widget would with another light layer, at the painter's origin.
    void drawKeyWithLight(QPainter& painter, uint32_t colour, uint8_t alpha, bool on);
    // Whether the key paints every pixel of its place opaque (over a plain backdrop, which it
    // paints itself).
    bool paintsWholePlace() const { return backdrop_.colour().has_value(); }

protected:
    void handleEvent(ui::ControlEvent& event) override;
    void paint(QPainter& painter) override;
    void paintStatusImage(QPainter& painter) override;
    void paintText(QPainter& painter) override;
    void paintBorder(QPainter& painter) override;

private:
    // What the key shows under its light over a plain backdrop: the backdrop colour and the
    // button's background, images and state look, kept while none of them changes.
    struct BaseLook {
        QSize pixels;
        qreal ratio = 1;
        double scale = 1;
        QRgb backdrop = 0;
        bool enabled = true;
        bool hot = false;
        bool pushed = false;
        bool focused = false;
        uint32_t bkColor = 0;
        QString bkImage;
        QString foreImage;
        friend bool operator==(const BaseLook&, const BaseLook&) = default;
    };
    const QImage& baseImage(QRgb backdrop, qreal ratio);
    // The light and the marks over the button's own look.
    void paintLayers(QPainter& painter);
    void paintLight(QPainter& painter);
    // Shows a change of the light layer alone.
    void lightChanged();

    QPointer<KeyPictureLayer> pictureLayer_;
    UniformBackdrop backdrop_;
    KeyLightLayer light_;
    KeyCaption caption_;
    // Captions that wrap or end in an ellipsis are drawn by the button itself.
    bool wordBreak_ = false;
    bool endEllipsis_ = false;
    QImage baseImage_;
    std::optional<BaseLook> baseLook_;
    QString lightImage_;
    QString keySetImage_;
    QString keyUnsetImage_;
    uint32_t lightColour_ = kInitialLightColour;
    uint8_t lightAlpha_ = kInitialLightAlpha;
    bool lightOn_ = false;
    int setImageHidden_ = 1;
    int unsetImageHidden_ = 1;
    int keyFlag_ = 0;
    int selectionMark_ = 0;
    uint64_t lookGeneration_ = 0;
};

}  // namespace norvane
