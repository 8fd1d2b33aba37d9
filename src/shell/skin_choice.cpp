/*
 * Connects the skin button to a popup skin frame, and carries an image file the user picks to
 * every background through the skin observer, saving it in the settings. openFrame creates the
 * frame on the heap, sets it to delete itself on close and keeps a pointer that the frame's closed
 * handler sets back to null. The destructor detaches that handler before deleting a frame that is
 * still open. The request for a custom image is queued on the main window's event loop rather than
 * run inside the frame.
 */
#include "shell/skin_choice.h"

#include "platform/debug_log.h"
#include "shell/file_error.h"
#include "shell/notification_router.h"
#include "shell/skin_frame.h"
#include "ui/image_painter.h"
#include "ui/language_manager.h"
#include "ui/window.h"

#include <QFileDialog>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace norvane {
namespace {

// PNG images first, then any file; Qt reads every format it knows whatever the name.
const QString kImageFilter = QStringLiteral("(*.png) (*.png);;(*.*) (*)");

QString askForImageFile(QWidget* parent)
{
    QFileDialog dialog(parent, ui::LanguageManager::instance().resolve(QStringLiteral("skin_custom_text")));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(kImageFilter);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    // A dialog closed without acceptance, or with nothing selected, yields an empty string, which
    // chooseCustomImage takes as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

}  // namespace

SkinChoice::SkinChoice(ui::Window& window, const std::string& userDataFolder, ImageFilePicker picker)
    : window_(window),
      settings_(userDataFolder),
      picker_(std::move(picker)),
      background_(window, QLatin1String(kBackgroundControl))
{
}

SkinChoice::~SkinChoice()
{
    // Clearing the handler first keeps the frame from writing frame_ while this object is being
    // destroyed.
    if (frame_ != nullptr) {
        frame_->setClosedHandler(nullptr);
        delete frame_;
    }
}

void SkinChoice::addRoutes(NotificationRouter& router)
{
    router.clicks.addName(QLatin1String(kSkinButton), [this](const ui::Notification&, int) { openFrame(); });
}

void SkinChoice::restoreSavedBackground()
{
    const std::optional<std::string> saved = settings_.chosenImage();
    if (!saved) return;
    const QString image = QString::fromStdString(*saved);
    const auto parsed = ui::parseImageString(image);
    // A string that does not parse, or names a file that cannot be loaded, leaves the skin's own
    // background; the saved setting is not changed.
    if (!parsed || !ui::isLoadableImage(parsed->file)) {
        debugLogf("skin: the saved background %s cannot be read; the default shows", saved->c_str());
        return;
    }
    // Broadcast as an image choice (colour flag false, colour 0), the same form the frame uses for
    // its thumbnails.
    ui::SkinObserver::instance().broadcast(ui::SkinChangedParam{false, 0, image});
}

void SkinChoice::openFrame()
{
    // Only one frame exists at a time: an open one is closed first, and its closed handler sets
    // frame_ back to null.
    closeFrame();
    const ui::Control* button = window_.findControl(QLatin1String(kSkinButton));
    // Without the skin button no frame is made.
    if (button == nullptr) return;
    auto* frame = new CSkinFrame(settings_, [this, owner = QPointer<QWidget>(window_.widget())] {
        // After the frame's click handler has returned; dropped when the main window went first.
        if (owner != nullptr) QMetaObject::invokeMethod(owner, [this] { chooseCustomImage(); }, Qt::QueuedConnection);
    });
    frame->setDeleteOnClose(true);
    // frame_ is set before open, so a close after a failed open still clears it through this
    // handler.
    frame->setClosedHandler([this] { frame_ = nullptr; });
    frame_ = frame;
    const ui::SkinResult result = frame->open(window_, *button);
    // After a failed build the error is reported and the frame is closed, which with
    // delete-on-close also disposes of it.
    if (!result.ok()) {
        reportSkinError(result);
        frame->close(0);
    }
}

void SkinChoice::closeFrame()
{
    if (frame_ != nullptr) frame_->close(0);
}

void SkinChoice::chooseCustomImage()
{
    // An injected picker replaces the desktop dialog.
    const QString path = picker_ ? picker_(window_.widget()) : askForImageFile(window_.widget());
    // A cancelled dialog keeps the background as it is.
    if (path.isEmpty()) return;
    const QString image = ui::imageStringForFile(path);
    // The file must both yield an image string and load; otherwise the background and the saved
    // choice stay as they were.
    if (image.isEmpty() || !ui::isLoadableImage(path)) {
        debugLogf("skin: %s is no image that can be shown", path.toStdString().c_str());
        return;
    }
    ui::SkinObserver::instance().broadcast(ui::SkinChangedParam{false, 0, image});
    // The background changes first; the choice is saved after, and the result of the save is not
    // checked.
    settings_.saveChosenImage(image.toStdString());
}

}  // namespace norvane
