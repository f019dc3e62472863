#pragma once
// The script control: a JavaScript engine that runs the site's key function as it stands.
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QVariantList>

#include "core/net_plugin.h"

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
    std::optional<ScriptValue> Run(const QString& name, const QVariantList& args);

private:
    // The engine, made at first use (the network plugin brings it); null when the plugin
    // cannot be loaded, and then no code runs.
    ScriptEngine* engine();

    QString mLanguage;
    // One engine for the program's life: making one costs about 2 ms, more than a whole run's
    // own work on a small page. Reset returns its globals to how the engine began.
    std::unique_ptr<ScriptEngine> mEngine;
};
