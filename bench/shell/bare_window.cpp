// The yardstick of the start-up benchmark: a bare Qt window (one QLabel at the main window's size)
// that says when it has been drawn for the first time, the way the program does.
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>

namespace {

class BareWindow : public QLabel {
public:
    BareWindow() : QLabel(QStringLiteral("Norvane RT-C350")) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        if (painted_) return;
        painted_ = true;
        QTimer::singleShot(0, this, [] {
            std::fputs("main window painted\n", stderr);
            std::fflush(stderr);
        });
    }

private:
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    BareWindow window;
    window.resize(1000, 640);
    window.show();
    return application.exec();
}
