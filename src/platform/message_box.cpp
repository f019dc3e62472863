/*
 * Shows and asks through a QMessageBox opened with open(), which returns at once and deletes the
 * box when it closes. Once setHandler installs a function, no box opens: the handler gets the
 * prompt, title and buttons, and its answer is passed on at once.
 */
#include "message_box.h"

#include <QMessageBox>

namespace MessageBox {
namespace {
Handler& handler() {
    // One handler per process, empty until setHandler fills it.
    static Handler h;
    return h;
}

QMessageBox* openBox(QWidget* parent, const QString& prompt, const QString& title,
                     QMessageBox::Icon icon, QMessageBox::StandardButtons buttons) {
    auto* box = new QMessageBox(icon, title, prompt, buttons, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}
} // namespace

void show(QWidget* parent, const QString& prompt, const QString& title) {
    if (handler()) {
        handler()(prompt, title, Buttons::Ok);
        return;
    }
    openBox(parent, prompt, title, QMessageBox::Information, QMessageBox::Ok)->open();
}

void ask(QWidget* parent, const QString& prompt, const QString& title, const QObject* context,
         std::function<void(Answer)> answered) {
    if (handler()) {
        // With a handler, answered runs before ask returns; without one, it runs later, once the
        // box is finished.
        answered(handler()(prompt, title, Buttons::YesNo));
        return;
    }
    QMessageBox* box =
        openBox(parent, prompt, title, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    // Tied to context: if context is destroyed first, answered is never called.
    QObject::connect(
        box, &QMessageBox::finished, context, [box, answered = std::move(answered)](int) {
            // Escape counts as No, and any outcome other than clicking Yes is taken as No.
            answered(box->clickedButton() == box->button(QMessageBox::Yes) ? Answer::Yes
                                                                           : Answer::No);
        });
    box->open();
}

void setHandler(Handler h) {
    handler() = std::move(h);
}

} // namespace MessageBox
