#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace norvane::ui {

class Control;

using ControlCreator = std::function<std::unique_ptr<Control>()>;

// The program's own control classes by class name (compared without regard to case). Skins name
// these classes as element names; the builder asks here after the standard classes and the
// window's own classes.
class ControlFactory {
public:
    static ControlFactory& instance();

    // A later registration under the same name replaces the earlier one.
    void registerClass(const QString& className, ControlCreator creator);
    void unregisterClass(const QString& className);
    bool isRegistered(const QString& className) const;
    // Null when the class is not registered or its creator made nothing.
    std::unique_ptr<Control> create(const QString& className) const;

private:
    QHash<QString, ControlCreator> creators_;
};

// The standard classes of the layer (Button, VerticalLayout, ...); null for other names.
std::unique_ptr<Control> createStandardControl(const QString& className);

}  // namespace norvane::ui
