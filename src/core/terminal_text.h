#pragma once
// Text a page wrote, made fit to print: one line on a terminal or in a log, one line of JSON, one
// address a line. Whatever a page put into a title or an address is shown, never obeyed.
#include <QJsonObject>
#include <QString>
#include <QStringView>

// Characters that change where text goes or how it shows when it is printed: the C0 and C1
// controls, DEL, the line and paragraph separators and the bidirectional formatting characters
// (U+202E and its kin), which would let a title reorder the text around it.
bool isControlOrBidi(char16_t c);
// The text with each such character as a visible escape ("\n", "\x1b", "\u202e"), for a
// terminal or a log line.
QString escapedForTerminal(QStringView text);
// The address as one line: controls, blanks and a leading "#" percent-encoded.
QString addressLine(QStringView address);
// The object as one line of compact JSON, each such character escaped ("\u202e"): it stands
// only inside strings, where the escape reads the same.
QString jsonLine(const QJsonObject& object);
