#pragma once
// The two text operations every step of a run is written in: 1-based positions over UTF-16 units.
#include <optional>

#include <QString>

// Position of the first occurrence of m in t (exact comparison), 1-based; 0 when absent.
qsizetype pos(QStringView t, QStringView m);
// Index (0-based) of the first occurrence of m in t at or after from (0 or more); -1 when absent.
qsizetype indexFrom(QStringView t, QStringView m, qsizetype from = 0);

// Up to n units of t from position s; empty past the end. Fails when s < 1 or n < 0.
std::optional<QString> cut(QStringView t, qsizetype s, qsizetype n);
// The same cut as a view into t, for large texts that are only read.
std::optional<QStringView> cutView(QStringView t, qsizetype s, qsizetype n);

// What a text box keeps of a text: everything before its first NUL.
QString upToNul(const QString& text);
