#pragma once
// The browser control the windows hold. The engine behind it is a plugin loaded on first use,
// so a program that never searches never maps a browser engine.
#include <QString>
#include <QWidget>

class WebBrowser final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebBrowser)
public:
    explicit WebBrowser(QWidget* parent = nullptr);

    void Navigate(const QString& address);
    QString LocationURL() const;

private:
    QString mLocation;
};
