#pragma once
// Replaces escape sequences of the form separator + four hexadecimal digits ("\u4e2d", "%u4e2d")
// by the characters they stand for. The text before the first separator is dropped.
#include <optional>

#include <QString>

// nullopt when a piece after a separator is shorter than four characters. Without a separator in
// the text, or with an empty separator (nothing to split at), the result is the empty text.
std::optional<QString> DeUnicode(const QString& strUnicode, const QString& sp);
