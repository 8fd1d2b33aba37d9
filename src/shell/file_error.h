#pragma once

#include <QString>

namespace norvane {

namespace ui {
struct SkinResult;
}

// A fault in the program's own files (a skin, a language file, the language list) leaves a window
// without its layout or its texts. The message goes to standard error, where whoever started the
// program sees it; the user interface never shows it.
void reportFileError(const QString& message);
// The same for a skin result that failed; nothing for one that succeeded.
void reportSkinError(const ui::SkinResult& result);

}  // namespace norvane
