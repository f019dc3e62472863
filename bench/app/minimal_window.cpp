// The yardstick for Tamsel's cold start: a Qt Widgets program that shows an empty 800 × 500 window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(800, 500);
    window.show();
    return app.exec();
}
