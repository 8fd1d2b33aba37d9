/*
 * Creates a new control from a class name, using two sources: a fixed table of the layer's
 * standard classes, searched with a case-insensitive compare, and a singleton registry of
 * creators. The registry lowercases every name on insert, remove, lookup and create, so "Button"
 * and "BUTTON" share one entry. Both sources return null for an unknown name instead of failing.
 */
#include "ui/control_factory.h"

#include "ui/button.h"
#include "ui/color_palette.h"
#include "ui/combo.h"
#include "ui/container.h"
#include "ui/edit.h"
#include "ui/label.h"
#include "ui/list.h"
#include "ui/progress.h"

namespace norvane::ui {
namespace {

// One instantiation per class yields a plain function pointer, which lets the table below be
// constexpr.
template <class T>
std::unique_ptr<Control> make()
{
    return std::make_unique<T>();
}

struct StandardClass {
    const char16_t* name;
    std::unique_ptr<Control> (*create)();
};

// Searched front to back; the names are distinct even ignoring case, so their order does not
// change which one matches.
constexpr StandardClass kStandardClasses[] = {
    {u"Control", &make<Control>},
    {u"Container", &make<Container>},
    {u"VerticalLayout", &make<VerticalLayout>},
    {u"HorizontalLayout", &make<HorizontalLayout>},
    {u"TabLayout", &make<TabLayout>},
    {u"Label", &make<Label>},
    {u"Text", &make<Text>},
    {u"Button", &make<Button>},
    {u"Option", &make<Option>},
    {u"CheckBox", &make<CheckBox>},
    {u"Edit", &make<Edit>},
    {u"RichEdit", &make<RichEdit>},
    {u"Combo", &make<Combo>},
    {u"Progress", &make<Progress>},
    {u"Slider", &make<Slider>},
    {u"List", &make<List>},
    {u"ListContainerElement", &make<ListContainerElement>},
    {u"ListLabelElement", &make<ListLabelElement>},
    {u"ColorPalette", &make<ColorPalette>},
};

}  // namespace

std::unique_ptr<Control> createStandardControl(const QString& className)
{
    for (const auto& standard : kStandardClasses) {
        if (className.compare(QStringView(standard.name), Qt::CaseInsensitive) == 0) return standard.create();
    }
    return nullptr;
}

ControlFactory& ControlFactory::instance()
{
    // A function-local static is built on the first call, and C++ makes that initialisation
    // thread-safe.
    static ControlFactory factory;
    return factory;
}

void ControlFactory::registerClass(const QString& className, ControlCreator creator)
{
    creators_.insert(className.toLower(), std::move(creator));
}

void ControlFactory::unregisterClass(const QString& className)
{
    creators_.remove(className.toLower());
}

bool ControlFactory::isRegistered(const QString& className) const
{
    return creators_.contains(className.toLower());
}

std::unique_ptr<Control> ControlFactory::create(const QString& className) const
{
    const auto found = creators_.constFind(className.toLower());
    // A name registered with an empty std::function gives null here instead of throwing
    // std::bad_function_call.
    if (found == creators_.constEnd() || !*found) return nullptr;
    return (*found)();
}

}  // namespace norvane::ui
