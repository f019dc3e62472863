#pragma once
// Base64 (RFC 4648 alphabet) over the ANSI byte text of a text: the payload of Thunder links and
// the form in which the program keeps its few stored strings.
#include <optional>

#include <QString>

// nullopt when the byte text is longer than 32766 bytes (the 16-bit counter would overflow).
std::optional<QString> Base64Encode(const QString& text);

// The decoded text with its trailing NULs: the buffer is x + 1 bytes, x = 3L/4 rounded half to
// even. Characters outside the alphabet count as 0. nullopt when the byte text is longer than
// 32767 bytes, or when two or three characters remain after the last group; one is ignored.
std::optional<QString> Base64Decode(const QString& text);
