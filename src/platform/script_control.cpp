/*
 * Holds one JavaScript engine that AddCode evaluates into and Run calls functions from. Reset
 * swaps in a spare engine and schedules the next spare for the following event-loop turn.
 */
#include "script_control.h"

#include <QJSEngine>
#include <QTimer>

ScriptControl::ScriptControl(QObject* parent) : QObject(parent) {}

ScriptControl::~ScriptControl() = default;

void ScriptControl::Reset() {
    mEngine = mSpare ? std::move(mSpare) : std::make_unique<QJSEngine>();
    QTimer::singleShot(0, this, &ScriptControl::prepareSpare);
}

void ScriptControl::prepareSpare() {
    // Several Resets before the loop runs queue several calls, and only the first of them builds a
    // spare.
    if (!mSpare)
        mSpare = std::make_unique<QJSEngine>();
}

bool ScriptControl::AddCode(const QString& code) {
    // Only JScript, in any letter case, is run; any other language adds nothing.
    if (mLanguage.compare(QStringLiteral("JScript"), Qt::CaseInsensitive) != 0)
        return false;
    if (!mEngine)
        mEngine = std::make_unique<QJSEngine>();
    return !mEngine->evaluate(code).isError();
}

std::optional<QJSValue> ScriptControl::Run(const QString& name, const QVariantList& args) {
    if (!mEngine)
        return std::nullopt;
    QJSValue function = mEngine->globalObject().property(name);
    if (!function.isCallable())
        return std::nullopt;
    QJSValueList jsArgs;
    for (const QVariant& a : args)
        jsArgs << mEngine->toScriptValue(a);
    QJSValue result = function.call(jsArgs);
    if (result.isError())
        return std::nullopt;
    return result;
}
