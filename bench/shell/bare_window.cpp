// The yardstick of the start-up benchmark: a bare Qt window (one QLabel at the main window's size)
// that says it is shown the way the program does.
#include <QApplication>
#include <QLabel>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Norvane RT-C350"));
    label.resize(1000, 640);
    label.show();
    std::fputs("main window restored\n", stderr);
    std::fflush(stderr);
    return application.exec();
}
