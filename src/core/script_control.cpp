/*
 * Wraps a QJSEngine made on first use, which takes code only when the language is JScript and
 * calls global functions by name. The first engine() call records the engine's starting globals;
 * Reset() compares the global object against that record to drop what added code brought in and
 * restore what it overwrote. Run() gives nothing until AddCode() has made the engine.
 */
#include "core/script_control.h"

#include <QJSValueIterator>
#include <QStringList>

ScriptControl::ScriptControl(QObject* parent) : QObject(parent) {}

ScriptControl::~ScriptControl() = default;

QJSEngine& ScriptControl::engine() {
    if (!mEngine) {
        mEngine = std::make_unique<QJSEngine>();
        // The record is taken once, before any code is evaluated, so it holds only the engine's
        // own globals.
        for (QJSValueIterator it(mEngine->globalObject()); it.hasNext();) {
            it.next();
            mPristineGlobals.insert(it.name(), it.value());
        }
    }
    return *mEngine;
}

void ScriptControl::Reset() {
    if (!mEngine)
        return; // nothing was added
    QJSValue global = mEngine->globalObject();
    QStringList added;
    // Names are gathered first and removed afterwards, so the iterator never walks an object being
    // changed.
    for (QJSValueIterator it(global); it.hasNext();) {
        it.next();
        if (!mPristineGlobals.contains(it.name()))
            added << it.name();
    }
    // Declared globals cannot be deleted; they are left undefined instead.
    for (const QString& name : added)
        if (!global.deleteProperty(name))
            global.setProperty(name, QJSValue(QJSValue::UndefinedValue));
    // Globals the code overwrote get their recorded value back; strictlyEquals skips the untouched
    // ones.
    for (auto it = mPristineGlobals.cbegin(); it != mPristineGlobals.cend(); ++it)
        if (!global.property(it.key()).strictlyEquals(it.value()))
            global.setProperty(it.key(), it.value());
}

bool ScriptControl::AddCode(const QString& code) {
    if (mLanguage.compare(QStringLiteral("JScript"), Qt::CaseInsensitive) != 0)
        return false;
    return !engine().evaluate(code).isError();
}

std::optional<QJSValue> ScriptControl::Run(const QString& name, const QVariantList& args) {
    // Nothing was added, so nothing can be called.
    if (!mEngine)
        return std::nullopt;
    QJSValue function = mEngine->globalObject().property(name);
    if (!function.isCallable())
        return std::nullopt;
    QJSValueList jsArgs;
    // Each argument is converted by this engine, e.g. a qint32 becomes a script number.
    for (const QVariant& a : args)
        jsArgs << mEngine->toScriptValue(a);
    const QJSValue result = function.call(jsArgs);
    if (result.isError())
        return std::nullopt;
    return result;
}
