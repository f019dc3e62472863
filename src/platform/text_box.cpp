#include "text_box.h"

#include <limits>

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "resolve/text.h"

TextBox::TextBox(Kind kind, QWidget* parent) : QWidget(parent), mKind(kind) {
    // The editor takes the box's focus policy when it is made, so a box kept out of the tab
    // chain stays out even with an editor made later.
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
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
        connect(mLine, &QLineEdit::textChanged, this, &TextBox::Change);
        adoptEditor(mLine);
    }
    // A multi-line editor is made when the box is first seen: boxes that only hold data
    // outside the window never pay for one.
}

void TextBox::adoptEditor(QWidget* editor) {
    editor->installEventFilter(this);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(editor))
        area->viewport()->installEventFilter(this);
    layout()->addWidget(editor);
    editor->setFocusPolicy(focusPolicy());
    setFocusProxy(editor);
    QPalette p = editor->palette();
    p.setColor(QPalette::Text, mForeColor);
    editor->setPalette(p);
}

void TextBox::ensurePlainEditor() {
    if (mPlain || mKind != Kind::MultiLine)
        return;
    mPlain = new QPlainTextEdit(this);
    mEditorStale = true;
    connect(mPlain, &QPlainTextEdit::textChanged, this, [this] {
        if (mEditorStale)
            return;
        const QString text = upToNul(mPlain->toPlainText());
        if (text == mText)
            return;
        mText = text;
        emit Change();
    });
    adoptEditor(mPlain);
    mPlain->show();
}

QString TextBox::Text() const {
    return mLine ? mLine->text() : mText;
}

void TextBox::setText(const QString& text) {
    const QString kept = upToNul(text);
    if (mLine) {
        mLine->setText(kept);
        return;
    }
    const bool changed = kept != mText;
    mText = kept;
    mEditorStale = true;
    if (mPlain && !visibleRegion().isEmpty())
        syncEditor();
    if (changed)
        emit Change();
}

void TextBox::replaceUndoably(const QString& text) {
    // setText would clear the undo history; replacing a selection of everything keeps it.
    if (mLine) {
        mLine->selectAll();
        mLine->insert(upToNul(text));
        return;
    }
    ensurePlainEditor();
    syncEditor();
    mPlain->selectAll();
    mPlain->insertPlainText(upToNul(text));
}

void TextBox::setForeColor(const QColor& color) {
    mForeColor = color;
    QWidget* editor = mLine ? static_cast<QWidget*>(mLine) : mPlain;
    if (!editor)
        return;
    QPalette p = editor->palette();
    p.setColor(QPalette::Text, color);
    editor->setPalette(p);
}

void TextBox::syncEditor() {
    ensurePlainEditor();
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
