#pragma once
// Hands an address or link to the desktop: to its handler for it, or to the clipboard.
#include <QString>

namespace Shell {

// Runs the desktop's handler (xdg-open) with `file` exactly as given, as one argument and never
// through a shell. The result is not examined: a missing handler fails silently.
void ShellExecute(const QString& file);

// Whether file fits into one command-line argument, so that it can be handed over at all.
bool canHandOver(const QString& file);

// Clears the clipboard, then puts text on it.
void setClipboardText(const QString& text);

} // namespace Shell
