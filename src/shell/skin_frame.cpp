#include "shell/skin_frame.h"

#include "platform/debug_log.h"
#include "shell/interface_fonts.h"
#include "ui/container.h"
#include "ui/control.h"
#include "ui/skin_observer.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

namespace norvane {
namespace {

bool named(const ui::Control& control, QStringView name)
{
    return control.name().compare(name, Qt::CaseInsensitive) == 0;
}

}  // namespace

CSkinFrame::CSkinFrame(SkinSettings settings, std::function<void()> chooseCustomImage)
    : settings_(std::move(settings)), chooseCustomImage_(std::move(chooseCustomImage))
{
}

ui::SkinResult CSkinFrame::open(ui::Window& owner, const ui::Control& anchor)
{
    const ui::SkinResult result = create(QLatin1String(kSkin), QLatin1String(kTitle), &owner);
    // The frame's texts use the interface face like every other window, not the system's.
    applyInterfaceFonts(*this);
    QWidget* frame = widget();
    // A popup takes the pointer and keyboard while it is open and never activates its owner away;
    // a click outside only closes it (the click is not passed on, so the skin button toggles it).
    frame->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    frame->setAttribute(Qt::WA_NoMouseReplay);
    // Turning to another program closes it too. The state is looked at again once the events of
    // the moment are handled, since the focus may pass through "none" between two own windows.
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, frame, [this, frame](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) return;
        QTimer::singleShot(0, frame, [this] {
            if (QGuiApplication::applicationState() != Qt::ApplicationActive && isVisible()) close(0);
        });
    });

    QPoint corner = owner.geometry().topLeft();
    if (const QWidget* button = anchor.widget()) corner = button->mapToGlobal(QPoint(button->width(), button->height()));
    move(QPoint(corner.x() - geometry().width(), corner.y()));
    show();
    return result;
}

void CSkinFrame::notify(const ui::Notification& notification)
{
    if (notification.type != u"click" || notification.sender == nullptr) return;
    const ui::Control& sender = *notification.sender;
    ui::SkinObserver& observer = ui::SkinObserver::instance();
    if (named(sender, u"skin_image_btn")) {
        const QString image = sender.bkImage();
        observer.broadcast(ui::SkinChangedParam{false, 0, image});
        settings_.saveChosenImage(image.toStdString());
    } else if (named(sender, u"skin_color_btn")) {
        observer.broadcast(ui::SkinChangedParam{true, sender.bkColor(), QString()});
    } else if (named(sender, u"skin_image")) {
        showPage(0);
    } else if (named(sender, u"skin_color")) {
        showPage(1);
    } else if (named(sender, u"skin_reset")) {
        observer.broadcast(ui::SkinChangedParam{false, 0, QLatin1String(SkinSettings::kDefaultImage)});
        settings_.saveReset();
    } else if (named(sender, u"skin_Custom")) {
        // The file dialog must not open over a popup that holds the pointer: the frame goes first.
        const std::function<void()> choose = chooseCustomImage_;
        close(0);
        if (choose) choose();
    }
}

void CSkinFrame::showPage(int page)
{
    if (auto* tab = find<ui::TabLayout>(QStringLiteral("skin_tab"))) tab->selectItem(page);
}

void CSkinFrame::onDestroy()
{
    if (std::function<void()> closed = std::exchange(closed_, nullptr)) closed();
}

}  // namespace norvane
