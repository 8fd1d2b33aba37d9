#pragma once

#include "ui/control.h"
#include "ui/skin_result.h"

#include <QHash>
#include <QString>

#include <optional>

namespace norvane::ui {

// The texts of the current language. Controls keep language keys; showing a text resolves it
// here, an unknown key showing as itself. Loading a language re-texts every open window.
// Language files are XML in the skin folder:
//   <Language name="English"> <Text key="about_menu">About</Text> ... </Language>
class LanguageManager {
public:
    static LanguageManager& instance();

    // Loads a language file through the skin resources and re-texts all windows. On failure the
    // texts loaded before stay in use.
    SkinResult load(const QString& file);
    // Drops all texts (keys then show as themselves).
    void clear();
    const QString& currentFile() const { return file_; }
    // The language's name: from the file, or as set by the program.
    const QString& languageName() const { return name_; }
    void setLanguageName(const QString& name) { name_ = name; }

    QString resolve(const QString& key) const;
    bool hasKey(const QString& key) const { return texts_.contains(key); }

    // The font used where a window has none for a control; families differ by language. Applying
    // re-fonts all windows.
    void setDefaultFont(const FontSpec& font);
    const FontSpec& defaultFont() const { return defaultFont_; }

    // Resolves the texts of every window again.
    void reloadTexts();

private:
    // Makes the texts of a file loaded current and re-texts all windows.
    void use(const QString& file, QHash<QString, QString> texts, const std::optional<QString>& name);

    QHash<QString, QString> texts_;
    QString file_;
    QString name_;
    FontSpec defaultFont_;
};

}  // namespace norvane::ui
