#pragma once
// Finds and loads one of the program's own plugins (the browser and player controls).

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

class QObject;

Q_DECLARE_LOGGING_CATEGORY(lcPlugins)

// The folders a plugin is looked for in, in order, by a program whose executable lies in
// `executableDir`. A program run from the build tree it was built in takes the build's plugins
// only. Any other copy, installed or packaged, looks beside itself (../lib/tamsel/plugins) and
// then in the install prefix it was configured with, never in the build tree: that folder may
// be gone, or be someone else's, on the machine it runs on.
QStringList pluginDirectories(const QString& executableDir);

// The plugin's root object, or null when no copy of it can be loaded. A loaded plugin is never
// unloaded: its code must stay mapped while its controls live. A preload still under way is
// waited for rather than repeated.
QObject* loadPlugin(const QString& name);

// Starts mapping the plugin and the libraries behind it on the preloader's worker thread and
// returns at once; its root object is made by loadPlugin, on the UI thread. Nothing happens for
// a plugin already loaded or being loaded.
void preloadPlugin(const QString& name);

// True when loadPlugin(name) would not wait: the plugin was asked for before and no preload of
// it is still under way.
bool pluginReady(const QString& name);
