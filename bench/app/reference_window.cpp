// The yardstick for the work Tamsel's start cannot avoid: a borderless 800 × 500 window with the
// main window's JPEG background and one line of Chinese text, so the image decoder and the CJK
// font load as they do in Tamsel.
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setFixedSize(800, 500);
    QPalette palette = window.palette();
    palette.setBrush(QPalette::Window, QPixmap(QStringLiteral(":/form1_background.jpg")));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    // 宋体 takes the face Tamsel gives it, through the same substitution: the line shows in the
    // same face.
    QFont::insertSubstitutions(QStringLiteral("SimSun"),
                               {QStringLiteral("NSimSun"), QStringLiteral("Noto Serif CJK SC"),
                                QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW"),
                                QStringLiteral("WenQuanYi Zen Hei")});
    const QFont font(QStringLiteral("SimSun"), 9);
    QLabel line(QStringLiteral("请输入要播放的电影名称或者乐视网的视频地址"), &window);
    line.setFont(font);
    line.setGeometry(103, 232, 513, 25);
    window.show();
    return app.exec();
}
