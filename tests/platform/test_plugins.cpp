// Where the program looks for its plugins: a copy run from the build tree in the build's own
// folder only; any other copy beside itself and in its install prefix, never in the build tree.
// And what it says, when asked, about a plugin that does not load.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QPluginLoader>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "core/plugins.h"
#include "support/log_capture.h"
#include "support/qt_printers.h"

using namespace Qt::StringLiterals;

namespace {

const QString kBuildTree = QStringLiteral(TAMSEL_BUILD_TREE);
const QString kBuildPlugins = kBuildTree + u"/plugins"_s;
const QString kInstallPlugins = QStringLiteral(TAMSEL_PLUGIN_INSTALL_DIR);

// What a copy outside the build tree searches: beside itself, then the install prefix.
QStringList installed(const QString& executableDir) {
    QStringList dirs{QDir::cleanPath(executableDir + u"/../lib/tamsel/plugins"_s)};
    if (dirs[0] != kInstallPlugins)
        dirs.append(kInstallPlugins);
    return dirs;
}

} // namespace

TEST(PluginDirectories, ABuildTreeRunTakesTheBuildsPluginsOnly) {
    for (const QString& dir : {kBuildTree, kBuildTree + u"/src/app"_s,
                               kBuildTree + u"/tests/platform"_s, kBuildTree + u"/./bench/app"_s})
        EXPECT_EQ(pluginDirectories(dir), QStringList{kBuildPlugins}) << dir.toStdString();
    // The test itself runs from the build tree.
    EXPECT_EQ(pluginDirectories(QCoreApplication::applicationDirPath()),
              QStringList{kBuildPlugins});
}

TEST(PluginDirectories, AnyOtherCopyNeverLooksInTheBuildTree) {
    QTemporaryDir stage;
    ASSERT_TRUE(stage.isValid());
    const QString cases[] = {
        u"/usr/bin"_s,
        u"/usr/local/bin"_s,
        stage.path() + u"/usr/bin"_s,
        // Beside the build tree, with a name that begins like it.
        kBuildTree + u"-other/bin"_s,
        kBuildTree + u"2"_s,
        // Out of the build tree again.
        kBuildTree + u"/../elsewhere/bin"_s,
    };
    for (const QString& dir : cases) {
        const QStringList dirs = pluginDirectories(dir);
        EXPECT_EQ(dirs, installed(dir)) << dir.toStdString();
        EXPECT_FALSE(dirs.contains(kBuildPlugins)) << dir.toStdString();
    }
}

TEST(PluginDirectories, ALinkIntoTheBuildTreeIsTheBuildTree) {
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString link = outside.path() + u"/build"_s;
    ASSERT_TRUE(QFile::link(kBuildTree, link));
    EXPECT_EQ(pluginDirectories(link + u"/src/app"_s), QStringList{kBuildPlugins});
}

TEST(PluginLoading, AFailedLoadSaysWhyOnlyWhenAskedTo) {
    EXPECT_FALSE(lcPlugins().isInfoEnabled()) << "quiet by default";
    EXPECT_TRUE(lcPlugins().isWarningEnabled());

    const LogCapture log(u"tamsel.plugins"_s);
    EXPECT_EQ(loadPlugin(u"tamsel_no_such_plugin"_s), nullptr);
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 1) << ::testing::PrintToString(lines);
    EXPECT_TRUE(lines[0].startsWith(u"cannot load tamsel_no_such_plugin from "_s + kBuildPlugins))
        << lines[0].toStdString();
    // The loader's own reason follows.
    QPluginLoader loader(kBuildPlugins + u"/tamsel_no_such_plugin"_s);
    EXPECT_FALSE(loader.load());
    EXPECT_TRUE(lines[0].endsWith(loader.errorString())) << lines[0].toStdString();
}

// Loaded in the background, a plugin's root object is still made on the thread that asks for
// it: the controls it makes live there, and so must it.
TEST(PluginLoading, APreloadedPluginsRootLivesOnTheAskingThread) {
    preloadPlugin(u"tamsel_mpv"_s);
    QObject* const root = loadPlugin(u"tamsel_mpv"_s);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->thread(), QThread::currentThread());
    EXPECT_TRUE(pluginReady(u"tamsel_mpv"_s));
}
