#pragma once
// The script control: a JavaScript engine that runs the site's key function as it stands.
#include <memory>
#include <optional>

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariantList>

class QJSEngine;

class ScriptControl final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScriptControl)
public:
    explicit ScriptControl(QObject* parent = nullptr);
    ~ScriptControl() override;

    QString Language() const { return mLanguage; }
    void setLanguage(const QString& language) { mLanguage = language; }

    // Drops all code added before: the next code runs in a fresh engine.
    void Reset();
    // Evaluates the code; false on a script error.
    bool AddCode(const QString& code);
    // Calls the global function `name`; nothing when it is missing or throws.
    std::optional<QJSValue> Run(const QString& name, const QVariantList& args);

private:
    void prepareSpare();

    QString mLanguage;
    std::unique_ptr<QJSEngine> mEngine;
    std::unique_ptr<QJSEngine> mSpare; // made while the program idles; a new engine costs ~2 ms
};
