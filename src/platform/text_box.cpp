#include "text_box.h"

#include <limits>

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
// A text box ends its text before the first NUL.
QString upToNul(const QString& text) { return text.left(text.indexOf(QChar(u'\0'))); }
} // namespace

TextBox::TextBox(Kind kind, QWidget* parent) : QWidget(parent), mKind(kind) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* editor = nullptr;
    if (kind == Kind::SingleLine) {
        mLine = new QLineEdit(this);
        mLine->setMaxLength(std::numeric_limits<int>::max());
        mLine->setFrame(false);
        connect(mLine, &QLineEdit::textEdited, this, [this](const QString& t) {
            // Typed or pasted text obeys the same NUL rule as text set by the program.
            const QString kept = upToNul(t);
            if (kept.size() != t.size())
                mLine->setText(kept);
        });
        editor = mLine;
    } else {
        mPlain = new QPlainTextEdit(this);
        connect(mPlain, &QPlainTextEdit::textChanged, this, [this] {
            if (!mEditorStale)
                mText = upToNul(mPlain->toPlainText());
        });
        editor = mPlain;
    }
    editor->installEventFilter(this);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(editor))
        area->viewport()->installEventFilter(this);
    layout->addWidget(editor);
    setFocusProxy(editor);
}

QString TextBox::Text() const { return mLine ? mLine->text() : mText; }

void TextBox::setText(const QString& text) {
    const QString kept = upToNul(text);
    if (mLine) {
        mLine->setText(kept);
        return;
    }
    mText = kept;
    mEditorStale = true;
    if (!visibleRegion().isEmpty())
        syncEditor();
}

void TextBox::insertAtCaret(const QString& text) {
    if (mLine)
        mLine->insert(upToNul(text));
    else {
        syncEditor();
        mPlain->insertPlainText(upToNul(text));
    }
}

void TextBox::setForeColor(const QColor& color) {
    mForeColor = color;
    QWidget* editor = mLine ? static_cast<QWidget*>(mLine) : mPlain;
    QPalette p = editor->palette();
    p.setColor(QPalette::Text, color);
    editor->setPalette(p);
}

void TextBox::syncEditor() {
    if (!mPlain || !mEditorStale)
        return;
    mPlain->setPlainText(mText);
    mEditorStale = false;
}

bool TextBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        emit Click();
    return QWidget::eventFilter(watched, event);
}

void TextBox::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!visibleRegion().isEmpty())
        syncEditor();
}

void TextBox::paintEvent(QPaintEvent* event) {
    // Painting means the box can be seen: the editor must show the text by now.
    syncEditor();
    QWidget::paintEvent(event);
}
