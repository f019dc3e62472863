#include "message_box.h"

#include <QMessageBox>

namespace MessageBox {
namespace {
Handler& handler() {
    static Handler h;
    return h;
}
} // namespace

Answer show(QWidget* parent, const QString& prompt, const QString& title, Buttons buttons) {
    if (handler())
        return handler()(prompt, title, buttons);
    if (buttons == Buttons::YesNo)
        return QMessageBox::question(parent, title, prompt, QMessageBox::Yes | QMessageBox::No) ==
                       QMessageBox::Yes
                   ? Answer::Yes
                   : Answer::No;
    QMessageBox::information(parent, title, prompt, QMessageBox::Ok);
    return Answer::Ok;
}

void setHandler(Handler h) {
    handler() = std::move(h);
}

} // namespace MessageBox
