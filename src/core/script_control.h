#pragma once
// The script control: a JavaScript engine that runs the site's key function as it stands.
#include <memory>
#include <optional>

#include <QHash>
#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariantList>

class ScriptControl final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScriptControl)
public:
    explicit ScriptControl(QObject* parent = nullptr);
    ~ScriptControl() override;

    QString Language() const { return mLanguage; }
    void setLanguage(const QString& language) { mLanguage = language; }

    // Drops all code added before: every global the added code made goes (or, when declared and
    // so not deletable, is left undefined), and every global it replaced gets its original value.
    void Reset();
    // Evaluates the code; false on a script error or a language other than JScript.
    bool AddCode(const QString& code);
    // Calls the global function `name`; nothing when it is missing or throws.
    std::optional<QJSValue> Run(const QString& name, const QVariantList& args);

private:
    QJSEngine& engine();

    QString mLanguage;
    // One engine for the program's life, made at the first run, not at start: start time.
    // Reset returns its globals to how the engine began.
    std::unique_ptr<QJSEngine> mEngine;
    QHash<QString, QJSValue> mPristineGlobals;
};
