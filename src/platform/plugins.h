#pragma once
// Finds and loads one of the program's own plugins (the browser and player controls).
#include <QString>

class QObject;

// The plugin's root object, or null when no copy of it can be loaded. Looked up beside the
// executable first (an installed or packaged program), then in the build tree and the configured
// install prefix. A loaded plugin is never unloaded: its code must stay mapped while its controls
// live.
QObject* loadPlugin(const QString& name);
