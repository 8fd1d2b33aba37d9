// The program offscreen, as a user starts it from the tray, over the simulated keyboard, while a
// private Xvfb server is the desktop whose windows it follows.
#include "../shell_test_support.h"
#include "../../input_hooks/private_x_server.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    norvane::test::PrivateXServer server;
    if (!norvane::test::listsTestsOnly(argc, argv) && server.start()) {
        ::setenv("DISPLAY", server.display().c_str(), 1);
    } else {
        ::unsetenv("DISPLAY");
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("XDG_SESSION_TYPE");
    norvane::test::PrivateUserFolders::installForProcess();
    int result = 0;
    {
        QApplication application(argc, argv);
        application.setQuitOnLastWindowClosed(false);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
