#include "text.h"

qsizetype pos(QStringView t, QStringView m) { return t.indexOf(m) + 1; }

std::optional<QString> cut(QStringView t, qsizetype s, qsizetype n) {
    if (s < 1 || n < 0)
        return std::nullopt;
    if (s > t.size())
        return QString();
    return t.mid(s - 1, n).toString();
}

QString upToNul(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}
