// Feeds arbitrary bytes to the skin reader as a skin, menu, index or language file, then every
// attribute value to each reader of attribute values, as the skin builder would.

#include "ui/attribute_values.h"
#include "ui/skin_document.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace norvane::ui;
    SkinElement root;
    const SkinResult result =
        parseSkinDocument(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), QStringLiteral("fuzz.xml"), root);
    if (result.line < 0) std::abort();
    if (!result.ok()) return 0;

    // Walked without recursion: the nesting is the input's to choose.
    std::vector<const SkinElement*> pending{&root};
    while (!pending.empty()) {
        const SkinElement* element = pending.back();
        pending.pop_back();
        if (element->line < 0) std::abort();
        for (const auto& [name, value] : element->attributes) {
            parseColor(value);
            parseBool(value);
            parseInt(value);
            parseIntList(value, 4);
            parseMargins(value);
            parseSize(value);
            parseEdgeRect(value);
            parseAttributeList(value);
            parseImageString(value);
            parseAlignment(value, Qt::AlignLeft);
            (void)element->attribute(name);
        }
        for (const SkinElement& child : element->children) pending.push_back(&child);
    }
    return 0;
}
