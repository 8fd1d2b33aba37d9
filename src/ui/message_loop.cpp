/*
 * Wraps the Qt application loop; the UI thread is the thread of QCoreApplication.
 */
#include "ui/message_loop.h"

#include <QCoreApplication>
#include <QThread>

namespace norvane::ui {

int runMessageLoop()
{
    return QCoreApplication::exec();
}

void quitMessageLoop(int exitCode)
{
    QCoreApplication::exit(exitCode);
}

bool isUiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    // This is false before the application object exists.
    return application != nullptr && QThread::currentThread() == application->thread();
}

}  // namespace norvane::ui
