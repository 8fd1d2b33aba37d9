/*
 * Builds a list row whose content is loaded from a sub-skin once the row has a window, and keeps
 * pointers to the named parts found in it. Attribute handling drops the row's state images. Key
 * handling passes every event to the list row first and then adds a "return" notice for Enter.
 */
#include "controls/combo_edit_container_element_ui.h"

#include "ui/edit.h"
#include "ui/window.h"

#include <QWidget>

namespace norvane {

void CComboEditContainerElementUI::init()
{
    ui::ListContainerElement::init();
    // Without a window there is no builder, so the row keeps whatever content it has.
    if (window() == nullptr) return;
    // A failed content skin leaves an empty row; the builder has reported the file and line.
    std::unique_ptr<ui::Control> content = window()->buildControl(QLatin1String(kContentSkin));
    if (!content) return;
    // The old children are removed so that only the built content remains in the row.
    removeAll();
    ui::Control* added = add(std::move(content));
    // findControl may find nothing; the accessors then return null.
    text1_ = added->findControl(QStringLiteral("text1"));
    text2_ = added->findControl(QStringLiteral("text2"));
    delayEdit_ = added->find<ui::Edit>(QStringLiteral("delay_edit"));
}

bool CComboEditContainerElementUI::setAttribute(const QString& name, const QString& value)
{
    // Returning true reports these attributes as accepted while storing nothing.
    if (name == u"normalimage" || name == u"hotimage" || name == u"selectedimage") return true;
    return ui::ListContainerElement::setAttribute(name, value);
}

void CComboEditContainerElementUI::handleEvent(ui::ControlEvent& event)
{
    // Enabled state and key are read before the base handling, so the notice follows the state the
    // key arrived in.
    const bool enabled = widget() != nullptr && widget()->isEnabled();
    const bool enter = event.type == ui::ControlEvent::Type::KeyDown &&
                       (event.key == Qt::Key_Return || event.key == Qt::Key_Enter);
    ui::ListContainerElement::handleEvent(event);
    if (enter && enabled) {
        invalidate();
        sendNotify(QStringLiteral("return"));
    }
}

}  // namespace norvane
