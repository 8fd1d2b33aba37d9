/*
 * Writes faults in the program's own files to standard error, prefixed with the program name; a
 * failed skin result goes through its description.
 */
#include "shell/file_error.h"

#include "ui/skin_result.h"

#include <cstdio>

namespace norvane {

void reportFileError(const QString& message)
{
    std::fprintf(stderr, "norvane-rt-c350: %s\n", message.toStdString().c_str());
}

void reportSkinError(const ui::SkinResult& result)
{
    if (result.ok()) return;
    reportFileError(QStringLiteral("skin error: %1").arg(result.describe()));
}

}  // namespace norvane
