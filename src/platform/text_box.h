#pragma once
// A text box: keeps its text only up to the first NUL. A multi-line box holds its text itself and
// hands it to its editor only when the editor can be seen, so a megabyte page costs no layout.
#include <QColor>
#include <QString>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

class TextBox final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextBox)
public:
    enum class Kind { SingleLine, MultiLine };
    explicit TextBox(Kind kind, QWidget* parent = nullptr);

    QString Text() const;
    void setText(const QString& text);
    // Replaces the whole text by `text` as one edit that the user's undo takes back.
    void replaceUndoably(const QString& text);

    QColor ForeColor() const { return mForeColor; }
    void setForeColor(const QColor& color);

    QLineEdit* lineEdit() const { return mLine; }

signals:
    void Click();
    // The text changed, typed by the user or set by the program.
    void Change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void syncEditor();
    void ensurePlainEditor();
    void adoptEditor(QWidget* editor);

    Kind mKind;
    QLineEdit* mLine = nullptr;
    QPlainTextEdit* mPlain = nullptr;
    QString mText; // multi-line boxes only; single-line ones live in the line edit
    bool mEditorStale = false;
    QColor mForeColor{Qt::black};
};
