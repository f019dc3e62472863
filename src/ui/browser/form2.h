#pragma once
// The search browser window: the site search and the movie channel, whose watch hands the video
// page the user opens back to the main window.
#include <QWidget>

class Form1;
class WebBrowser;

class Form2 final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form2)
public:
    explicit Form2(Form1& main, QWidget* parent = nullptr);
    ~Form2() override;

    WebBrowser* WebBrowser1;

private:
    Form1& mMain;
};
