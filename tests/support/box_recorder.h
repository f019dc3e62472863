#pragma once
// Stands in for the desktop's modal boxes in a test: each box the windows would show is recorded
// as "prompt|title" and answered at once (Ok unless the test says otherwise). It goes with the
// test, also when an assertion ends the test early.
#include <QStringList>

#include "platform/message_box.h"

class BoxRecorder final {
public:
    explicit BoxRecorder(QStringList& boxes) {
        MessageBox::setHandler(
            [this, &boxes](const QString& prompt, const QString& title, MessageBox::Buttons) {
                boxes << prompt + u'|' + title;
                return answer;
            });
    }
    ~BoxRecorder() { MessageBox::setHandler({}); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    MessageBox::Answer answer = MessageBox::Answer::Ok;
};
