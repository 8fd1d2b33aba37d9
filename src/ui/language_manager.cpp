/*
 * Holds the current table of language texts by key; resolve returns the key itself when there is
 * no text for it. load reads a file first in the plain format and, if that does not match, as a
 * skin document whose root is <Language> with <Text key="..."> children. Any error is logged and
 * leaves the current table untouched. Every change to the texts or the default font makes each
 * open window reload its texts.
 */
#include "ui/language_manager.h"

#include "platform/debug_log.h"
#include "ui/plain_language_file.h"
#include "ui/skin_document.h"
#include "ui/skin_resources.h"
#include "ui/window.h"

namespace norvane::ui {

LanguageManager& LanguageManager::instance()
{
    static LanguageManager manager;
    return manager;
}

SkinResult LanguageManager::load(const QString& file)
{
    const QString displayName = SkinResources::instance().displayName(file);
    const QString path = SkinResources::instance().resolve(file);
    SkinResult result = path.isEmpty() ? SkinResult::failure(displayName, 0, QStringLiteral("language file not found"))
                                       : SkinResult::success();
    QByteArray data;
    if (result.ok()) result = readSkinFile(path, displayName, data);
    if (result.ok()) {
        // The plain format is tried first; if it does not recognise the data, the code falls
        // through to the skin-document parse.
        if (std::optional<PlainLanguageFile> plain = readPlainLanguageFile(data)) {
            use(file, std::move(plain->texts), plain->name);
            return result;
        }
    }
    SkinElement root;
    // After an earlier failure, root stays empty and the loop below is skipped because result is
    // not ok.
    if (result.ok()) result = parseSkinDocument(data, displayName, root);
    if (result.ok() && root.name != u"Language") {
        result = SkinResult::failure(displayName, root.line,
                                     QStringLiteral("a language file starts with <Language>, not <%1>").arg(root.name));
    }
    QHash<QString, QString> texts;
    for (size_t i = 0; result.ok() && i < root.children.size(); ++i) {
        const SkinElement& entry = root.children[i];
        const QString key = entry.attribute(u"key");
        if (entry.name != u"Text" || key.isEmpty()) {
            result = SkinResult::failure(displayName, entry.line, QStringLiteral("expected <Text key=\"...\">text</Text>"));
            break;
        }
        // Duplicates are allowed, but logged; insert keeps the later text.
        if (texts.contains(key)) {
            debugLog(QStringLiteral("%1:%2: text %3 given twice; the later one is used")
                         .arg(displayName).arg(entry.line).arg(key).toStdString());
        }
        texts.insert(key, entry.text);
    }
    // On failure, nothing is replaced, so the previous language stays in use.
    if (!result.ok()) {
        logSkinResult(result);
        return result;
    }
    // Without a name attribute, use keeps the previous name_.
    use(file, std::move(texts), root.hasAttribute(u"name") ? std::optional<QString>(root.attribute(u"name")) : std::nullopt);
    return result;
}

void LanguageManager::use(const QString& file, QHash<QString, QString> texts, const std::optional<QString>& name)
{
    texts_ = std::move(texts);
    file_ = file;
    if (name) name_ = *name;
    reloadTexts();
}

void LanguageManager::clear()
{
    // name_ and defaultFont_ are kept; only the texts and the file are dropped.
    texts_.clear();
    file_.clear();
    reloadTexts();
}

QString LanguageManager::resolve(const QString& key) const
{
    const auto found = texts_.constFind(key);
    // With no entry, the key comes back as it is: resolve("hello") returns "hello".
    return found != texts_.constEnd() ? *found : key;
}

void LanguageManager::setDefaultFont(const FontSpec& font)
{
    defaultFont_ = font;
    reloadTexts();
}

void LanguageManager::reloadTexts()
{
    for (Window* window : Window::allWindows()) window->reloadTexts();
}

}  // namespace norvane::ui
