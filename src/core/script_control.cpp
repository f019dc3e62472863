#include "core/script_control.h"

ScriptControl::ScriptControl(QObject* parent) : QObject(parent) {}

ScriptControl::~ScriptControl() = default;

ScriptEngine* ScriptControl::engine() {
    if (!mEngine)
        if (NetPlugin* plugin = netPlugin())
            mEngine = plugin->createScriptEngine();
    return mEngine.get();
}

void ScriptControl::Reset() {
    if (ScriptEngine* e = engine())
        e->reset();
}

bool ScriptControl::AddCode(const QString& code) {
    if (mLanguage.compare(QStringLiteral("JScript"), Qt::CaseInsensitive) != 0)
        return false;
    ScriptEngine* e = engine();
    return e && e->evaluate(code);
}

std::optional<ScriptValue> ScriptControl::Run(const QString& name, const QVariantList& args) {
    // Nothing was added, so nothing can be called.
    if (!mEngine)
        return std::nullopt;
    return mEngine->call(name, args);
}
