/*
 * Entry point for the desktop tests: it sets up a private X server desktop and private user
 * folders, then runs every Google Test inside one QApplication.
 */
#include "../shell_test_support.h"
#include "../../input_hooks/private_x_server.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    norvane::test::PrivateXServer server;
    norvane::test::usePrivateDesktop(server, argc, argv);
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
