#pragma once

#include <QString>

namespace norvane::ui {

// Outcome of reading a skin, the resource index, a menu or a language file. A failure names the
// file (relative to the skin folder when it lies inside) and the line of the fault (0 when the file
// as a whole is at fault), so a broken skin can be found from the message alone.
struct SkinResult {
    QString file;
    int line = 0;
    QString message;

    bool ok() const { return message.isEmpty(); }
    QString describe() const
    {
        if (ok()) return QStringLiteral("ok");
        return line > 0 ? QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message)
                        : QStringLiteral("%1: %2").arg(file, message);
    }

    static SkinResult success() { return {}; }
    static SkinResult failure(const QString& file, int line, const QString& message)
    {
        return SkinResult{file, line, message};
    }
};

// Writes a failure to the debug sink as "skin error: <file>:<line>: <message>"; success is silent.
void logSkinResult(const SkinResult& result);

}  // namespace norvane::ui
