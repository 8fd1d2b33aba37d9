#pragma once

#include "ui/control.h"
#include "ui/notification.h"
#include "ui/skin_result.h"
#include "ui/timer_set.h"

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QEventLoop;
class QIcon;
class QTimer;
class QWidget;

namespace norvane::ui {

class WindowWidget;

// Identifies a window across threads, as long as the window lives; 0 is no window.
using WindowId = uint64_t;

// Message ids. The program's private messages use ids of its own (for example from kUserMessage
// on, or the values its message registry hands out); the layer itself sends these two:
inline constexpr int kUserMessage = 0x0400;
// From the tray icon: lParam kTrayLeftButtonUp or kTrayRightButtonUp.
inline constexpr int kTrayIconMessage = kUserMessage + 1;
// From a popup menu: wParam points to the chosen MenuItemInfo, valid during the handler.
inline constexpr int kMenuClickMessage = kUserMessage + 121;
inline constexpr intptr_t kTrayLeftButtonUp = 0x0202;
inline constexpr intptr_t kTrayRightButtonUp = 0x0205;

// The dpi values a window accepts; skins are drawn for 96.
inline constexpr int kAcceptedDpi[] = {48, 72, 96, 120, 144, 168, 192};
bool isAcceptedDpi(int dpi);

// A frameless top-level window built from a skin. The program derives its windows from it and
// overrides the handlers. Everything except postMessage/sendMessage/postTo/sendTo runs on the UI
// thread.
class Window {
public:
    Window();
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Builds the window from a skin (a resource name such as "XML_MAIN" or a file of the skin
    // folder). The window is created hidden; initWindow() runs, then "windowinit" is notified once
    // the event loop runs. When the skin fails the window still exists with an empty root (so
    // callers never hold a half-made window) and the result names the file and line.
    SkinResult create(const QString& skin, const QString& title = {}, Window* owner = nullptr);
    bool isCreated() const { return widget_ != nullptr; }

    WindowId id() const { return id_; }
    QWidget* widget() const;
    Window* owner() const { return owner_; }
    const QString& skinName() const { return skinName_; }
    Control* root() const { return root_.get(); }

    // The control with the name; null when the window has none.
    Control* findControl(const QString& name) const;
    template <class T>
    T* find(const QString& name) const
    {
        return dynamic_cast<T*>(findControl(name));
    }
    // Every control of the class (as className() answers, without regard to case).
    std::vector<Control*> findControlsOfClass(const QString& className) const;

    // Builds a sub-skin with this window's classes, styles and fonts; null and the error when it
    // fails. The caller adds the result to a container.
    std::unique_ptr<Control> buildControl(const QString& skin, SkinResult* result = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    void setIcon(const QIcon& icon);
    void show();
    void hide();
    bool isVisible() const;
    void minimize();
    void maximize();
    void restore();
    bool isMinimized() const;
    bool isMaximized() const;
    // Shows the window if needed and raises it above the others.
    void bringToFront();
    // Centres on the owner, or on the screen without one.
    void centre();
    void move(QPoint topLeft);
    void resize(QSize size);
    QRect geometry() const;
    // The whole screen the window is on.
    QRect screenGeometry() const;

    // Shows the window modal to the others and waits until endModal or close; the result is the
    // one given there, 0 when the window was closed in any other way.
    int runModal();
    void endModal(int result);
    bool isRunningModal() const;
    // Ends a modal run with `result`, or hides the window; onDestroy() runs once per close.
    void close(int result = 0);
    // After the next close the window object deletes itself (for modeless windows nobody keeps).
    void setDeleteOnClose(bool deleteOnClose) { deleteOnClose_ = deleteOnClose; }

    // Dpi of this window; a change rescales its size and relays it out. False (and no change) for
    // a value that is not accepted.
    int dpi() const { return dpi_; }
    bool setDpi(int dpi);
    // Dpi of every open window and of windows created later.
    static bool setGlobalDpi(int dpi);
    static int globalDpi();

    // The height of the caption area at the top, in skin pixels; pressing there drags the window.
    int captionHeight() const { return captionHeight_; }
    void setCaptionHeight(int height) { captionHeight_ = height; }

    // Fonts by the ids skins refer to; a control without a font id uses the default.
    void setFont(int id, const FontSpec& font);
    void removeAllFonts();
    void setDefaultFont(const FontSpec& font);
    std::optional<FontSpec> fontSpec(int id) const;
    std::optional<FontSpec> defaultFont() const { return defaultFont_; }
    uint32_t defaultTextColor() const { return defaultTextColor_; }
    uint32_t defaultDisabledTextColor() const { return defaultDisabledTextColor_; }

    // Styles defined by this window's skins.
    const AttributeList* style(const QString& name) const;
    void setStyle(const QString& name, const AttributeList& attributes);

    void relayout();
    void repaint();
    // Resolves every text again (after the language changed).
    void reloadTexts();
    // All windows that exist, in the order they were made.
    static std::vector<Window*> allWindows();

    // Window timers: each tick calls onTimer(id).
    void setTimer(int id, int periodMs);
    void killTimer(int id);

    // Thread-safe: queue a message for handleMessage on the UI thread.
    void postMessage(int message, intptr_t wParam = 0, intptr_t lParam = 0);
    // Thread-safe: run handleMessage on the UI thread and return its result; from another thread
    // the caller waits until the UI thread has handled it. 0 when the window is gone.
    intptr_t sendMessage(int message, intptr_t wParam = 0, intptr_t lParam = 0);
    // The same by id, for threads that must not hold the window. postTo is false and sendTo empty
    // when the window no longer exists, the time ran out (timeoutMs >= 0) or its pending sends
    // were abandoned.
    static bool postTo(WindowId window, int message, intptr_t wParam = 0, intptr_t lParam = 0);
    static std::optional<intptr_t> sendTo(WindowId window, int message, intptr_t wParam = 0,
                                          intptr_t lParam = 0, int timeoutMs = -1);
    // Releases every thread waiting in a send to this window (the message is then not handled).
    // A window that is about to wait for its worker threads calls it first, so a worker blocked
    // in a send can see its stop event.
    void abandonPendingSends();

    // Delivers a notification to notify() (used by controls).
    void dispatchNotify(const Notification& notification);

    // Runs `work` once the window has been drawn for the first time, right after that drawing (at
    // once, from the event loop, when it has been drawn already): for work that the first picture
    // of the window need not wait for. Dropped when the window goes first.
    void whenFirstPainted(std::function<void()> work);
    bool hasBeenPainted() const { return painted_; }

protected:
    // After the skin is built, before "windowinit".
    virtual void initWindow() {}
    virtual void notify(const Notification& /*notification*/) {}
    // Messages posted or sent to the window, tray clicks and menu choices. Set `handled` when the
    // message was handled; the return value goes back to a sender.
    virtual intptr_t handleMessage(int message, intptr_t wParam, intptr_t lParam, bool& handled);
    // The window's own control classes; consulted for a class name after the standard classes
    // and before the registered ones. Null: not a class of this window.
    virtual std::unique_ptr<Control> createControl(const QString& className);
    virtual void onTimer(int /*id*/) {}
    // The window was closed (the end of its life as a window).
    virtual void onDestroy() {}
    // The desktop asked to close the window (a window manager's close): closes it by default.
    virtual void onCloseRequest() { close(0); }

private:
    friend class WindowWidget;
    friend class SkinBuilder;
    friend struct MessageRouting;

    intptr_t deliverMessage(int message, intptr_t wParam, intptr_t lParam, bool& handled);
    void layoutRoot();
    void applyScaledSize(QSize skinSize);

    WindowId id_;
    WindowWidget* widget_ = nullptr;
    Window* owner_ = nullptr;
    QString skinName_;
    QString rawTitle_;
    std::unique_ptr<Control> root_;
    int dpi_;
    int captionHeight_ = 0;
    QSize minimumSize_;
    std::map<int, FontSpec> fonts_;
    std::optional<FontSpec> defaultFont_;
    uint32_t defaultTextColor_ = 0xFF000000u;
    uint32_t defaultDisabledTextColor_ = 0xFFA7A6AAu;
    QHash<QString, AttributeList> styles_;
    std::unique_ptr<TimerSet> timers_;
    QEventLoop* modalLoop_ = nullptr;
    int* modalResultTarget_ = nullptr;
    std::shared_ptr<bool> alive_;
    bool deleteOnClose_ = false;
    bool windowInitSent_ = false;
    bool painted_ = false;
    std::vector<std::function<void()>> afterFirstPaint_;
};

}  // namespace norvane::ui
