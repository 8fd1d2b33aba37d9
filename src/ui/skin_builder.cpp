/*
 * Turns skin documents into control trees. load resolves a skin name and parses its file.
 * buildWindow and buildControls both descend through buildChildren and buildElement: buildElement
 * expands <Include> recursively, records <Style> and <Font> definitions, and hands every other
 * element to buildControl. buildControl creates the control, applies its style and then its own
 * attributes, and fills Combo items or Container children. Elements are processed in document
 * order, so a style defined in the same build must come before its users. The first failure ends
 * the build, while rejected attributes only log warnings.
 */
#include "ui/skin_builder.h"

#include "platform/debug_log.h"
#include "ui/combo.h"
#include "ui/container.h"
#include "ui/control.h"
#include "ui/control_factory.h"
#include "ui/skin_resources.h"
#include "ui/window.h"

namespace norvane::ui {
namespace {

// Includes deeper than this are taken for a cycle.
constexpr int kMaxIncludeDepth = 16;

void warn(const QString& file, int line, const QString& message)
{
    // Warnings go to the debug log only and never fail a build.
    debugLog(QStringLiteral("skin warning: %1:%2: %3").arg(file).arg(line).arg(message).toStdString());
}

}  // namespace

SkinResult SkinBuilder::load(const QString& skin, SkinElement& root, QString& displayName)
{
    // The display name is taken before resolving, so a "not found" failure can still name the
    // skin.
    displayName = SkinResources::instance().displayName(skin);
    const QString path = SkinResources::instance().resolve(skin);
    if (path.isEmpty()) return SkinResult::failure(displayName, 0, QStringLiteral("skin file not found"));
    return readSkinDocument(path, displayName, root);
}

SkinResult SkinBuilder::buildWindow(const QString& skin, WindowSkinInfo& info, std::unique_ptr<Control>& root)
{
    SkinElement document;
    QString file;
    SkinResult result = load(skin, document, file);
    if (!result.ok()) return result;
    if (document.name != u"Window") {
        return SkinResult::failure(file, document.line,
                                   QStringLiteral("a window skin starts with <Window>, not <%1>").arg(document.name));
    }
    for (const auto& [name, value] : document.attributes) {
        bool understood = true;
        if (name == u"size" || name == u"mininfo") {
            auto size = parseSize(value);
            // Negative sizes are refused and keep the default.
            understood = size && size->width() >= 0 && size->height() >= 0;
            if (understood) (name == u"size" ? info.size : info.minimumSize) = *size;
        } else if (name == u"caption") {
            // One number (the height) or "l,t,r,b" with the height as its last value.
            auto height = parseInt(value);
            auto edges = parseIntList(value, 4);
            understood = height || edges;
            // A single number wins, for example "30" gives 30; otherwise the fourth value of the
            // list is used, so "0,0,0,28" gives 28.
            if (understood) info.captionHeight = height ? *height : (*edges)[3];
        } else if (name == u"title") {
            info.title = value;
        } else if (name == u"textcolor" || name == u"disabledtextcolor") {
            auto color = parseColor(value);
            understood = color.has_value();
            // Without a window the colour is still checked, and counts as understood, but is
            // dropped.
            if (understood && window_ != nullptr) {
                (name == u"textcolor" ? window_->defaultTextColor_ : window_->defaultDisabledTextColor_) = *color;
            }
        } else {
            understood = false;
        }
        // Attributes that are unknown or fail to parse are skipped with a warning; the build goes
        // on.
        if (!understood) warn(file, document.line, QStringLiteral("window attribute %1=\"%2\" ignored").arg(name, value));
    }
    std::vector<std::unique_ptr<Control>> controls;
    result = buildChildren(document, file, controls, 0);
    if (!result.ok()) return result;
    // Styles, fonts and includes that yield no control do not count, so the element must contain
    // exactly one control in the end.
    if (controls.size() != 1) {
        return SkinResult::failure(file, document.line,
                                   QStringLiteral("a window skin holds exactly one root control, not %1").arg(controls.size()));
    }
    root = std::move(controls.front());
    return result;
}

SkinResult SkinBuilder::buildControls(const QString& skin, std::vector<std::unique_ptr<Control>>& controls)
{
    SkinElement document;
    QString file;
    SkinResult result = load(skin, document, file);
    if (!result.ok()) return result;
    // A <Skin> wrapper contributes its children; any other root is built as a single element,
    // which may itself be an include.
    if (document.name == u"Skin") return buildChildren(document, file, controls, 0);
    return buildElement(document, file, controls, 0);
}

SkinResult SkinBuilder::buildChildren(const SkinElement& parent, const QString& file,
                                      std::vector<std::unique_ptr<Control>>& out, int depth)
{
    for (const SkinElement& child : parent.children) {
        SkinResult result = buildElement(child, file, out, depth);
        // Stops at the first failure; controls already added to out stay there.
        if (!result.ok()) return result;
    }
    return SkinResult::success();
}

SkinResult SkinBuilder::buildElement(const SkinElement& element, const QString& file,
                                     std::vector<std::unique_ptr<Control>>& out, int depth)
{
    if (element.name == u"Include") {
        const QString source = element.attribute(u"source");
        if (source.isEmpty()) return SkinResult::failure(file, element.line, QStringLiteral("<Include> without source"));
        // The depth is checked before loading, so a cycle stops after kMaxIncludeDepth levels
        // instead of recursing without end.
        if (depth >= kMaxIncludeDepth) {
            return SkinResult::failure(file, element.line,
                                       QStringLiteral("includes nested too deeply at '%1' (an include cycle?)").arg(source));
        }
        SkinElement included;
        QString includedFile;
        SkinResult result = load(source, included, includedFile);
        if (!result.ok()) {
            if (result.line == 0) {
                return SkinResult::failure(file, element.line,
                                           QStringLiteral("included skin '%1': %2").arg(source, result.message));
            }
            result.message += QStringLiteral(" (included from %1:%2)").arg(file).arg(element.line);
            return result;
        }
        // Messages from the included content name the included file.
        if (included.name == u"Skin") return buildChildren(included, includedFile, out, depth + 1);
        return buildElement(included, includedFile, out, depth + 1);
    }
    // Styles and fonts are definitions and add no control to out.
    if (element.name == u"Style") return defineStyle(element, file);
    if (element.name == u"Font") return defineFont(element, file);

    std::unique_ptr<Control> control;
    SkinResult result = buildControl(element, file, control, depth);
    // A control is added only when it and all its children were built; a failed one is discarded.
    if (result.ok()) out.push_back(std::move(control));
    return result;
}

SkinResult SkinBuilder::buildControl(const SkinElement& element, const QString& file,
                                     std::unique_ptr<Control>& control, int depth)
{
    control = createControl(element.name);
    if (!control) {
        return SkinResult::failure(file, element.line, QStringLiteral("unknown control class '%1'").arg(element.name));
    }
    SkinResult result = applyAttributes(*control, element, file);
    if (!result.ok()) return result;

    // Combo is tested before Container, so a combo's children are always taken as items and never
    // built as controls.
    if (auto* combo = dynamic_cast<Combo*>(control.get())) {
        for (const SkinElement& item : element.children) {
            if (item.name != u"ListLabelElement" && item.name != u"Item") {
                return SkinResult::failure(file, item.line,
                                           QStringLiteral("a Combo holds <ListLabelElement> items, not <%1>").arg(item.name));
            }
            const int index = combo->addItem(item.attribute(u"text"), item.attribute(u"userdata"));
            // A missing or unparsable "selected" counts as not selected.
            if (parseBool(item.attribute(u"selected")).value_or(false)) combo->selectItem(index, false);
        }
        return result;
    }
    if (auto* container = dynamic_cast<Container*>(control.get())) {
        std::vector<std::unique_ptr<Control>> children;
        // Children are all built first and added only once every one has succeeded.
        result = buildChildren(element, file, children, depth);
        if (!result.ok()) return result;
        for (auto& child : children) container->add(std::move(child));
        return result;
    }
    // Leaf controls accept no children; the failure points at the first child.
    if (!element.children.empty()) {
        return SkinResult::failure(file, element.children.front().line,
                                   QStringLiteral("'%1' cannot hold <%2>").arg(element.name, element.children.front().name));
    }
    return result;
}

SkinResult SkinBuilder::applyAttributes(Control& control, const SkinElement& element, const QString& file)
{
    // Style attributes are applied before the element's own, so for a name given in both, the
    // element's value is set last.
    const QString styleName = element.attribute(u"style");
    if (!styleName.isEmpty()) {
        const AttributeList* style = findStyle(styleName);
        if (style == nullptr) {
            // An unknown style fails the build, unlike an unknown attribute, which only warns.
            return SkinResult::failure(file, element.line, QStringLiteral("unknown style '%1'").arg(styleName));
        }
        for (const auto& [name, value] : *style) {
            if (!control.setAttribute(name, value)) {
                warn(file, element.line,
                     QStringLiteral("%1 ignores %2=\"%3\" of style '%4'").arg(element.name, name, value, styleName));
            }
        }
    }
    for (const auto& [name, value] : element.attributes) {
        // The style was already applied above and is no attribute of the control.
        if (name == u"style") continue;
        if (!control.setAttribute(name, value)) {
            warn(file, element.line, QStringLiteral("%1 ignores %2=\"%3\"").arg(element.name, name, value));
        }
    }
    return SkinResult::success();
}

SkinResult SkinBuilder::defineStyle(const SkinElement& element, const QString& file)
{
    const QString name = element.attribute(u"name");
    if (name.isEmpty()) return SkinResult::failure(file, element.line, QStringLiteral("<Style> without name"));
    AttributeList attributes;
    // The pairs from "value" come first and the other attributes are appended after them, so a
    // name given both ways is applied with the direct attribute last.
    if (element.hasAttribute(u"value")) {
        auto parsed = parseAttributeList(element.attribute(u"value"));
        if (!parsed) {
            return SkinResult::failure(file, element.line,
                                       QStringLiteral("style '%1': value is not a list of name='value' pairs").arg(name));
        }
        attributes = std::move(*parsed);
    }
    for (const auto& attribute : element.attributes) {
        if (attribute.first != u"name" && attribute.first != u"value" && attribute.first != u"shared") {
            attributes.push_back(attribute);
        }
    }
    // A shared style goes to the global resources; otherwise it is stored in the window, or in
    // this builder when there is no window.
    if (parseBool(element.attribute(u"shared")).value_or(false)) {
        SkinResources::instance().setSharedStyle(name, attributes);
    } else if (window_ != nullptr) {
        window_->setStyle(name, attributes);
    } else {
        localStyles_.insert(name, attributes);
    }
    return SkinResult::success();
}

SkinResult SkinBuilder::defineFont(const SkinElement& element, const QString& file)
{
    auto id = parseInt(element.attribute(u"id"));
    if (!id || *id < 0) return SkinResult::failure(file, element.line, QStringLiteral("<Font> needs an id of 0 or more"));
    FontSpec font;
    font.family = element.attribute(u"name");
    // size is optional, but when given it must be a positive number.
    if (element.hasAttribute(u"size")) {
        auto size = parseInt(element.attribute(u"size"));
        if (!size || *size <= 0) return SkinResult::failure(file, element.line, QStringLiteral("<Font> size must be positive"));
        font.size = *size;
    }
    font.bold = parseBool(element.attribute(u"bold")).value_or(false);
    font.underline = parseBool(element.attribute(u"underline")).value_or(false);
    font.italic = parseBool(element.attribute(u"italic")).value_or(false);
    // Without a window, fonts are checked but then dropped.
    if (window_ != nullptr) {
        window_->setFont(*id, font);
        if (parseBool(element.attribute(u"default")).value_or(false)) window_->setDefaultFont(font);
    }
    return SkinResult::success();
}

std::unique_ptr<Control> SkinBuilder::createControl(const QString& className)
{
    // Standard classes come first, then the window's own and then the global factory, so a window
    // cannot replace a standard class name.
    if (auto control = createStandardControl(className)) return control;
    if (window_ != nullptr) {
        if (auto control = window_->createControl(className)) return control;
    }
    return ControlFactory::instance().create(className);
}

const AttributeList* SkinBuilder::findStyle(const QString& name) const
{
    // Lookup runs local, then window, then shared, so a nearer style hides a farther one with the
    // same name.
    const auto local = localStyles_.constFind(name);
    if (local != localStyles_.constEnd()) return &*local;
    if (window_ != nullptr) {
        if (const AttributeList* style = window_->style(name)) return style;
    }
    return SkinResources::instance().sharedStyle(name);
}

}  // namespace norvane::ui
