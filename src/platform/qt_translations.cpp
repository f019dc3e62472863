/*
 * Loads qtbase_zh_CN from Qt's translations directory. The translator is parented to the
 * application, and it is freed at once if loading fails.
 */
#include "qt_translations.h"

#include <memory>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool installQtChinese(QCoreApplication& app) {
    auto translator = std::make_unique<QTranslator>(&app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    app.installTranslator(translator.release());
    return true;
}
