/*
 * Turns a skin into a frameless top-level widget filled by the root control that SkinBuilder
 * builds, and keeps a process-wide registry mapping window ids to windows. Through that registry,
 * messages can be posted or sent from any thread and are handled on the UI thread by
 * handleMessage. create builds the control tree, sizes it for the DPI and queues "windowinit";
 * show sends it sooner if it is still pending. close hides the window, calls onDestroy and may
 * queue deletion. The destructor removes the id and wakes any thread still waiting on a send to
 * it. Changes of DPI, fonts or texts refresh every control and lay the tree out again.
 */
#include "ui/window.h"

#include "ui/container.h"
#include "ui/control_widget.h"
#include "ui/image_painter.h"
#include "ui/timer_set.h"
#include "ui/language_manager.h"
#include "ui/message_loop.h"
#include "ui/skin_builder.h"
#include "ui/skin_resources.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <unordered_map>

namespace norvane::ui {

// Only values listed in kAcceptedDpi pass; setDpi and setGlobalDpi refuse any other value and
// return false.
bool isAcceptedDpi(int dpi)
{
    return std::find(std::begin(kAcceptedDpi), std::end(kAcceptedDpi), dpi) != std::end(kAcceptedDpi);
}

// ---- the window registry and cross-thread messages ----

struct MessageRouting {
    // State shared by a sending thread and its queued call. done is set when the call's Completion
    // is destroyed. abandoned is set when the sender timed out or the target window was destroyed.
    // result is filled only if the window still existed at delivery.
    struct PendingSend {
        std::mutex mutex;
        std::condition_variable finished;
        WindowId target = 0;
        bool done = false;
        bool abandoned = false;
        std::optional<intptr_t> result;
    };

    // Marks a send finished when the queued call is destroyed, whether it ran or was dropped
    // (as when the application ends first), so the sending thread never waits for nothing.
    struct Completion {
        explicit Completion(std::shared_ptr<PendingSend> pending) : send(std::move(pending)) {}
        Completion(const Completion&) = delete;
        Completion& operator=(const Completion&) = delete;
        ~Completion()
        {
            std::lock_guard lock(send->mutex);
            send->done = true;
            send->finished.notify_all();
        }
        std::shared_ptr<PendingSend> send;
    };

    // Guards windows(), ordered() and pending(); each is a function-local static built on first
    // use.
    static std::mutex& mutex()
    {
        static std::mutex registryMutex;
        return registryMutex;
    }
    static std::unordered_map<WindowId, Window*>& windows()
    {
        static std::unordered_map<WindowId, Window*> registered;
        return registered;
    }
    // Windows in registration order, as allWindows and setGlobalDpi see them.
    static std::vector<Window*>& ordered()
    {
        static std::vector<Window*> inOrder;
        return inOrder;
    }
    // Weak pointers, so a finished send is not kept alive by the registry; abandon prunes the
    // expired ones.
    static std::vector<std::weak_ptr<PendingSend>>& pending()
    {
        static std::vector<std::weak_ptr<PendingSend>> sends;
        return sends;
    }

    static Window* lookup(WindowId id)
    {
        std::lock_guard lock(mutex());
        const auto found = windows().find(id);
        return found != windows().end() ? found->second : nullptr;
    }

    static bool exists(WindowId id) { return lookup(id) != nullptr; }

    // delivered tells a missing window apart from a handler that returned 0.
    static intptr_t deliver(WindowId id, int message, intptr_t wParam, intptr_t lParam, bool& delivered)
    {
        Window* window = lookup(id);
        delivered = window != nullptr;
        if (window == nullptr) return 0;
        bool handled = false;
        return window->deliverMessage(message, wParam, lParam, handled);
    }

    // Wakes every sender still waiting on this window id, so the destructor never leaves a thread
    // blocked until its timeout runs out; expired entries are pruned while the lock is held.
    static void abandon(WindowId id)
    {
        std::lock_guard lock(mutex());
        auto& sends = pending();
        for (auto& weak : sends) {
            if (auto send = weak.lock(); send && send->target == id) {
                std::lock_guard sendLock(send->mutex);
                send->abandoned = true;
                send->finished.notify_all();
            }
        }
        std::erase_if(sends, [](const auto& weak) { return weak.expired(); });
    }
};

bool Window::postTo(WindowId window, int message, intptr_t wParam, intptr_t lParam)
{
    QCoreApplication* application = QCoreApplication::instance();
    // Fails at once when there is no application or the id is unknown; a window that is gone by
    // the time the queued call runs is skipped in deliver.
    if (application == nullptr || !MessageRouting::exists(window)) return false;
    QMetaObject::invokeMethod(
        application,
        [window, message, wParam, lParam] {
            bool delivered = false;
            MessageRouting::deliver(window, message, wParam, lParam, delivered);
        },
        Qt::QueuedConnection);
    return true;
}

std::optional<intptr_t> Window::sendTo(WindowId window, int message, intptr_t wParam, intptr_t lParam, int timeoutMs)
{
    // On the UI thread the message is handled directly; queueing it and waiting would block the
    // very loop that has to run it.
    if (isUiThread()) {
        bool delivered = false;
        const intptr_t result = MessageRouting::deliver(window, message, wParam, lParam, delivered);
        if (!delivered) return std::nullopt;
        return result;
    }
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) return std::nullopt;

    auto send = std::make_shared<MessageRouting::PendingSend>();
    send->target = window;
    {
        // The check and the registration happen under the same lock, so a window destroyed
        // afterwards finds this send in pending() and abandons it.
        std::lock_guard lock(MessageRouting::mutex());
        if (MessageRouting::windows().count(window) == 0) return std::nullopt;
        MessageRouting::pending().push_back(send);
    }
    auto completion = std::make_shared<MessageRouting::Completion>(send);
    QMetaObject::invokeMethod(
        application,
        [completion, window, message, wParam, lParam] {
            const auto& state = completion->send;
            {
                std::lock_guard lock(state->mutex);
                if (state->abandoned) return;  // the sender gave up; its parameters may be gone
            }
            bool delivered = false;
            const intptr_t result = MessageRouting::deliver(window, message, wParam, lParam, delivered);
            std::lock_guard lock(state->mutex);
            if (delivered) state->result = result;
        },
        Qt::QueuedConnection);
    // From here the queued lambda is the only owner of the Completion, so done is set when the
    // lambda is destroyed, whether it ran or the event was dropped.
    completion.reset();

    std::unique_lock lock(send->mutex);
    const auto finished = [&] { return send->done || send->abandoned; };
    // A negative timeout waits without limit. With 500, the sender waits half a second, then marks
    // the send abandoned, so a delivery that runs later is skipped.
    if (timeoutMs < 0) {
        send->finished.wait(lock, finished);
    } else if (!send->finished.wait_for(lock, std::chrono::milliseconds(timeoutMs), finished)) {
        send->abandoned = true;
    }
    // nullopt covers a timeout, a window destroyed while waiting, and a window missing at
    // delivery.
    return send->abandoned ? std::nullopt : send->result;
}

void Window::postMessage(int message, intptr_t wParam, intptr_t lParam)
{
    postTo(id_, message, wParam, lParam);
}

intptr_t Window::sendMessage(int message, intptr_t wParam, intptr_t lParam)
{
    // 0 is returned both for a missing window and for a handler that returned 0.
    return sendTo(id_, message, wParam, lParam).value_or(0);
}

void Window::abandonPendingSends()
{
    MessageRouting::abandon(id_);
}

intptr_t Window::deliverMessage(int message, intptr_t wParam, intptr_t lParam, bool& handled)
{
    return handleMessage(message, wParam, lParam, handled);
}

intptr_t Window::handleMessage(int, intptr_t, intptr_t, bool& handled)
{
    // The base handler leaves every message unhandled and returns 0.
    handled = false;
    return 0;
}

// ---- WindowWidget ----

namespace {

// The images of the controls that show when the window does (hidden ones and their children left
// out).
QStringList shownImages(const Control& root)
{
    QStringList images;
    // Depth first: each control's images come before its children's.
    const std::function<void(const Control&)> visit = [&](const Control& control) {
        if (!control.isVisible()) return;
        control.listImages(images);
        for (int i = 0; i < control.childCount(); ++i) visit(*control.childAt(i));
    };
    visit(root);
    return images;
}

// Atomic, so windows built on different threads still get distinct ids; ids start at 1, which
// keeps 0 free to mean no window, as TrayIcon uses it.
std::atomic<WindowId> nextWindowId{1};
// The DPI that new windows start with; setGlobalDpi changes it.
int globalDpiValue = 96;
}  // namespace

class WindowWidget : public QWidget {
public:
    explicit WindowWidget(Window* window) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), window_(window)
    {
        // Qt never deletes the widget on close; only ~Window deletes it.
        setAttribute(Qt::WA_DeleteOnClose, false);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // Layout runs on every resize, but "windowsize" is sent only after "windowinit", so
        // handlers never see a size before init.
        window_->layoutRoot();
        if (window_->windowInitSent_ && window_->root_) {
            window_->dispatchNotify(
                Notification{QStringLiteral("windowsize"), window_->root_.get(), width(), height()});
        }
    }

    void closeEvent(QCloseEvent* event) override
    {
        // The desktop's close request goes to the window, which decides; hiding is done by close().
        event->ignore();
        window_->onCloseRequest();
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // While a popup is open every press comes to it; one outside it ends it, as for a menu.
        if (windowType() == Qt::Popup && !rect().contains(event->position().toPoint())) {
            window_->onCloseRequest();
            return;
        }
        // The caption height is in 96-DPI units: 30 at DPI 144 gives a drag band 45 pixels high at
        // the top of the window.
        const int caption = static_cast<int>(std::lround(window_->captionHeight_ * window_->dpi_ / 96.0));
        if (event->button() != Qt::LeftButton || event->position().y() >= caption) {
            event->ignore();
            return;
        }
        // The platform's own move is tried first; when it is refused, the drag is followed by hand
        // in mouseMoveEvent.
        if (windowHandle() != nullptr && windowHandle()->startSystemMove()) return;
        dragging_ = true;
        // The offset from the frame's corner keeps the grabbed point under the cursor while
        // dragging.
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (dragging_) move(event->globalPosition().toPoint() - dragOffset_);
    }

    void mouseReleaseEvent(QMouseEvent*) override { dragging_ = false; }

    // The window is drawn before its controls, in the same pass; the work queued here runs after
    // the whole pass.
    void paintEvent(QPaintEvent*) override
    {
        // Only the first paint starts the queued work; exchange empties the list, so each job is
        // queued once.
        if (window_->painted_) return;
        window_->painted_ = true;
        for (std::function<void()>& work : std::exchange(window_->afterFirstPaint_, {})) {
            QTimer::singleShot(0, this, std::move(work));
        }
    }

private:
    Window* window_;
    bool dragging_ = false;
    QPoint dragOffset_;
};

// ---- Window ----

Window::Window() : id_(nextWindowId++), dpi_(globalDpiValue)
{
    // Registered at construction, so posts and sends can reach the window before create().
    std::lock_guard lock(MessageRouting::mutex());
    MessageRouting::windows().emplace(id_, this);
    MessageRouting::ordered().push_back(this);
}

Window::~Window()
{
    {
        std::lock_guard lock(MessageRouting::mutex());
        MessageRouting::windows().erase(id_);
        std::erase(MessageRouting::ordered(), this);
    }
    // Runs after the id has left the registry, so no new send can target this window while the
    // waiting senders are being woken.
    abandonPendingSends();
    // A modal loop that is still running is told to quit; runModal then sees alive as false and
    // touches no member.
    if (modalLoop_ != nullptr) modalLoop_->quit();
    if (alive_) *alive_ = false;
    root_.reset();
    delete widget_;
}

SkinResult Window::create(const QString& skin, const QString& title, Window* owner)
{
    // A window can be created only once.
    if (widget_ != nullptr) return SkinResult::failure(skin, 0, QStringLiteral("window already created"));
    owner_ = owner;
    skinName_ = skin;
    widget_ = new WindowWidget(this);
    // The window itself holds the focus until the user picks a field: Qt would otherwise give it
    // to the first edit, which would then notify "setfocus" without anybody asking.
    widget_->setFocusPolicy(Qt::ClickFocus);
    widget_->setFocus();

    WindowSkinInfo info;
    std::unique_ptr<Control> root;
    SkinBuilder builder(this);
    SkinResult result = builder.buildWindow(skin, info, root);
    // A broken skin is logged and replaced by an empty Container with default info, so the window
    // still opens; the failure is still returned to the caller.
    if (!result.ok()) {
        logSkinResult(result);
        root = std::make_unique<Container>();
        info = WindowSkinInfo{};
    }
    // title() resolves the raw title through LanguageManager each time it is read, so reloadTexts
    // can change the shown text.
    rawTitle_ = title.isEmpty() ? info.title : title;
    captionHeight_ = info.captionHeight;
    minimumSize_ = info.minimumSize;
    root_ = std::move(root);
    root_->widget()->setParent(widget_);
    root_->updateWidgetVisibility();
    root_->attachTo(this, nullptr);
    widget_->setWindowTitle(this->title());
    // The skin size is in 96-DPI units; a missing or empty size falls back to 400 by 300, which
    // becomes 600 by 450 at DPI 144.
    applyScaledSize(info.size.isValid() && !info.size.isEmpty() ? info.size : QSize(400, 300));

    initWindow();
    prefetchSkinImages(shownImages(*root_));
    const WindowId id = id_;
    // The window is looked up by id rather than captured, so one deleted before this event runs is
    // skipped; the flag keeps show() and this lambda from both sending "windowinit".
    QTimer::singleShot(0, widget_, [id] {
        if (Window* window = MessageRouting::lookup(id); window != nullptr && !window->windowInitSent_) {
            window->windowInitSent_ = true;
            window->dispatchNotify(Notification{QStringLiteral("windowinit"), window->root_.get()});
        }
    });
    return result;
}

QWidget* Window::widget() const
{
    return widget_;
}

Control* Window::findControl(const QString& name) const
{
    return root_ ? root_->findControl(name) : nullptr;
}

std::vector<Control*> Window::findControlsOfClass(const QString& className) const
{
    std::vector<Control*> found;
    if (root_) {
        root_->forEach([&](Control& control) {
            if (control.hasInterface(className)) found.push_back(&control);
        });
    }
    return found;
}

std::unique_ptr<Control> Window::buildControl(const QString& skin, SkinResult* result)
{
    SkinBuilder builder(this);
    std::vector<std::unique_ptr<Control>> controls;
    SkinResult outcome = builder.buildControls(skin, controls);
    // A skin that builds without error but yields zero or several controls still fails, with a
    // message such as "expected one control, found 2".
    if (outcome.ok() && controls.size() != 1) {
        outcome = SkinResult::failure(SkinResources::instance().displayName(skin), 0,
                                      QStringLiteral("expected one control, found %1").arg(controls.size()));
    }
    logSkinResult(outcome);
    if (result != nullptr) *result = outcome;
    if (!outcome.ok()) return nullptr;
    return std::move(controls.front());
}

QString Window::title() const
{
    return LanguageManager::instance().resolve(rawTitle_);
}

void Window::setTitle(const QString& title)
{
    rawTitle_ = title;
    if (widget_ != nullptr) widget_->setWindowTitle(this->title());
}

void Window::setIcon(const QIcon& icon)
{
    if (widget_ != nullptr) widget_->setWindowIcon(icon);
}

void Window::show()
{
    if (widget_ == nullptr) return;
    if (!windowInitSent_) {
        windowInitSent_ = true;
        dispatchNotify(Notification{QStringLiteral("windowinit"), root_.get()});
    }
    if (owner_ != nullptr && owner_->widget_ != nullptr) {
        // winId gives both widgets native windows, so their QWindow handles exist for
        // setTransientParent.
        widget_->winId();
        owner_->widget_->winId();
        if (widget_->windowHandle() != nullptr) widget_->windowHandle()->setTransientParent(owner_->widget_->windowHandle());
    }
    widget_->show();
}

void Window::hide()
{
    if (widget_ != nullptr) widget_->hide();
}

bool Window::isVisible() const
{
    return widget_ != nullptr && widget_->isVisible();
}

void Window::minimize()
{
    if (widget_ != nullptr) widget_->showMinimized();
}

void Window::maximize()
{
    if (widget_ != nullptr) widget_->showMaximized();
}

void Window::restore()
{
    if (widget_ != nullptr) widget_->showNormal();
}

bool Window::isMinimized() const
{
    return widget_ != nullptr && widget_->isMinimized();
}

bool Window::isMaximized() const
{
    return widget_ != nullptr && widget_->isMaximized();
}

void Window::bringToFront()
{
    if (widget_ == nullptr) return;
    // A minimised window is restored first, then shown, raised and activated.
    if (widget_->isMinimized()) widget_->showNormal();
    show();
    widget_->raise();
    widget_->activateWindow();
}

void Window::centre()
{
    if (widget_ == nullptr) return;
    QRect area;
    // The window is centred on the frame of an owner that is visible and not minimised; otherwise
    // it is centred on the available area of its own screen, or of the primary screen.
    if (owner_ != nullptr && owner_->isVisible() && !owner_->isMinimized()) {
        area = owner_->widget_->frameGeometry();
    } else if (QScreen* screen = widget_->screen() != nullptr ? widget_->screen() : QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    if (area.isEmpty()) return;
    // An area centred at (960, 540) and a 400 by 300 window put the window's top-left at (760,
    // 390).
    widget_->move(area.center() - QPoint(widget_->width() / 2, widget_->height() / 2));
}

void Window::move(QPoint topLeft)
{
    if (widget_ != nullptr) widget_->move(topLeft);
}

void Window::resize(QSize size)
{
    if (widget_ != nullptr) widget_->resize(size);
}

QRect Window::geometry() const
{
    return widget_ != nullptr ? widget_->geometry() : QRect();
}

QRect Window::screenGeometry() const
{
    QScreen* screen = widget_ != nullptr ? widget_->screen() : nullptr;
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry() : QRect();
}

int Window::runModal()
{
    if (widget_ == nullptr || modalLoop_ != nullptr) return 0;
    int result = 0;
    // alive is shared so that runModal can learn, after exec returns, whether ~Window ran during
    // the loop.
    auto alive = std::make_shared<bool>(true);
    alive_ = alive;
    // close() writes its result straight into the local result through this pointer.
    modalResultTarget_ = &result;
    QEventLoop loop;
    modalLoop_ = &loop;
    widget_->setWindowModality(Qt::ApplicationModal);
    show();
    loop.exec(QEventLoop::DialogExec);
    if (!*alive) return result;  // the window was deleted while it ran
    modalLoop_ = nullptr;
    modalResultTarget_ = nullptr;
    widget_->hide();
    widget_->setWindowModality(Qt::NonModal);
    return result;
}

void Window::endModal(int result)
{
    close(result);
}

bool Window::isRunningModal() const
{
    return modalLoop_ != nullptr;
}

void Window::close(int result)
{
    if (widget_ == nullptr) return;
    if (modalLoop_ != nullptr) {
        // The result is stored before quit; the loop returns to runModal only after the current
        // handler finishes.
        if (modalResultTarget_ != nullptr) *modalResultTarget_ = result;
        modalLoop_->quit();
    }
    widget_->hide();
    // onDestroy runs on every close, modal or not.
    onDestroy();
    if (deleteOnClose_) {
        // Cleared first, so a second close before the event runs queues no second deletion; the
        // lookup by id makes the delete a no-op if the window was destroyed in between.
        deleteOnClose_ = false;
        const WindowId id = id_;
        // Deleted from the event loop: close() may run inside one of the window's own handlers.
        QTimer::singleShot(0, QCoreApplication::instance(), [id] { delete MessageRouting::lookup(id); });
    }
}

bool Window::setDpi(int dpi)
{
    if (!isAcceptedDpi(dpi)) return false;
    // An unchanged DPI returns true without refreshing anything.
    if (dpi == dpi_) return true;
    const int old = dpi_;
    dpi_ = dpi;
    if (widget_ != nullptr) {
        const QSize size = widget_->size();
        if (!minimumSize_.isEmpty()) {
            widget_->setMinimumSize(QSize(static_cast<int>(std::lround(minimumSize_.width() * dpi / 96.0)),
                                          static_cast<int>(std::lround(minimumSize_.height() * dpi / 96.0))));
        }
        // Scales the current size rather than the skin's, so user resizes are kept: 400 wide at
        // DPI 96 becomes 600 at 144, then 500 at 120.
        widget_->resize(static_cast<int>(std::lround(size.width() * static_cast<double>(dpi) / old)),
                        static_cast<int>(std::lround(size.height() * static_cast<double>(dpi) / old)));
    }
    if (root_) root_->forEach([](Control& control) { control.refresh(); });
    relayout();
    return true;
}

bool Window::setGlobalDpi(int dpi)
{
    if (!isAcceptedDpi(dpi)) return false;
    globalDpiValue = dpi;
    // Every registered window follows, in registration order; windows created later start at this
    // DPI through globalDpiValue.
    for (Window* window : allWindows()) window->setDpi(dpi);
    return true;
}

int Window::globalDpi()
{
    return globalDpiValue;
}

void Window::applyScaledSize(QSize skinSize)
{
    // At DPI 120 the scale is 1.25, so a 400 by 300 skin becomes 500 by 375.
    const double scale = dpi_ / 96.0;
    if (!minimumSize_.isEmpty()) {
        widget_->setMinimumSize(QSize(static_cast<int>(std::lround(minimumSize_.width() * scale)),
                                      static_cast<int>(std::lround(minimumSize_.height() * scale))));
    }
    widget_->resize(static_cast<int>(std::lround(skinSize.width() * scale)),
                    static_cast<int>(std::lround(skinSize.height() * scale)));
    layoutRoot();
}

void Window::layoutRoot()
{
    if (widget_ == nullptr || !root_ || root_->widget() == nullptr) return;
    // The root control always covers the whole window.
    root_->widget()->setGeometry(widget_->rect());
    root_->relayout();
}

void Window::setFont(int id, const FontSpec& font)
{
    fonts_[id] = font;
    // Controls refresh so they pick up the font stored for this window under the id.
    if (root_) root_->forEach([](Control& control) { control.refresh(); });
    relayout();
}

void Window::removeAllFonts()
{
    fonts_.clear();
    defaultFont_.reset();
    // Unlike setFont and setDefaultFont, this does not lay the tree out again.
    if (root_) root_->forEach([](Control& control) { control.refresh(); });
}

void Window::setDefaultFont(const FontSpec& font)
{
    defaultFont_ = font;
    if (root_) root_->forEach([](Control& control) { control.refresh(); });
    relayout();
}

std::optional<FontSpec> Window::fontSpec(int id) const
{
    const auto found = fonts_.find(id);
    if (found == fonts_.end()) return std::nullopt;
    return found->second;
}

const AttributeList* Window::style(const QString& name) const
{
    const auto found = styles_.constFind(name);
    return found != styles_.constEnd() ? &*found : nullptr;
}

void Window::setStyle(const QString& name, const AttributeList& attributes)
{
    styles_.insert(name, attributes);
}

void Window::relayout()
{
    layoutRoot();
}

void Window::repaint()
{
    if (widget_ != nullptr) widget_->update();
    if (root_) root_->forEach([](Control& control) { control.invalidate(); });
}

void Window::reloadTexts()
{
    if (widget_ != nullptr) widget_->setWindowTitle(title());
    if (root_) root_->forEach([](Control& control) { control.refresh(); });
    relayout();
}

std::vector<Window*> Window::allWindows()
{
    std::lock_guard lock(MessageRouting::mutex());
    // Returns a copy taken under the lock, so callers can iterate it while the registry changes.
    return MessageRouting::ordered();
}

void Window::setTimer(int id, int periodMs)
{
    if (widget_ == nullptr) return;
    // The TimerSet is made on first use with the widget as owner, so timers need create() to have
    // run and stop together with the widget.
    if (!timers_) timers_ = std::make_unique<TimerSet>(widget_, [this](int timerId) { onTimer(timerId); });
    timers_->start(id, periodMs);
}

void Window::killTimer(int id)
{
    if (timers_) timers_->stop(id);
}

void Window::dispatchNotify(const Notification& notification)
{
    notify(notification);
}

void Window::whenFirstPainted(std::function<void()> work)
{
    if (!work) return;
    // After the first paint the work is queued at once; before it, the work waits in
    // afterFirstPaint_ until paintEvent queues it.
    if (painted_ && widget_ != nullptr) {
        QTimer::singleShot(0, widget_, std::move(work));
        return;
    }
    afterFirstPaint_.push_back(std::move(work));
}

std::unique_ptr<Control> Window::createControl(const QString&)
{
    // The base window makes no controls of its own and returns nullptr.
    return nullptr;
}

}  // namespace norvane::ui
