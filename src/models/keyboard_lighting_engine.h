#pragma once

#include "models/default_key_code_table.h"
#include "models/lighting/colour_tables.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace norvane {

// The keyboard's lighting engine as the keyboard device object drives it: it animates the
// device's colour frame from the light settings mirror on its own light thread, and reacts to key
// presses. The keyboard owns the engine it is given and destroys it after its event threads have
// stopped; the engine's destructor stops its light thread.
class KeyboardLightingEngine {
public:
    virtual ~KeyboardLightingEngine() = default;

    // The light settings mirror was replaced (profile loaded, defaults restored): restart the
    // lighting from it. User-interface thread.
    virtual void applyLightSettings() = 0;
    // The keyboard reported its light mode, which differs from the previous one or is the onboard
    // custom mode (20): reset the engine and prepare the mode. User-interface thread.
    virtual void prepareMode(uint8_t mode) = 0;
    // Before the key maps are rebuilt: forget the per-key reactive levels. User-interface thread.
    virtual void clearReactiveState() = 0;
    // A key number pressed or released on the keyboard. Called on the event thread of the direct
    // link, so it must be safe against the other calls.
    virtual void reactiveInput(size_t keyNumber, bool pressed) = 0;
    // The last step of synchronising with a connected keyboard: (re)start the light thread.
    // User-interface thread.
    virtual void startLightThread() = 0;
    // Band levels of the music, and the six values of the outside colour (red, green, blue
    // first). User-interface thread.
    virtual void feedAudioLevels(std::span<const int32_t> values) = 0;
    virtual void feedAudioBands(std::span<const int32_t> values) = 0;
    // The outside colour key by key (by key number), from a program that drives the keys one by
    // one. Any thread.
    virtual void feedOutsideKeyColours(std::span<const lighting::Rgb> colours) = 0;
    // Host lighting or the window-hidden flag changed, and with them who sees the frames.
    // User-interface thread.
    virtual void displayChanged() = 0;
};

}  // namespace norvane
