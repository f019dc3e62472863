#include "text.h"

qsizetype pos(QStringView t, QStringView m) {
    return t.indexOf(m) + 1;
}

std::optional<QStringView> cutView(QStringView t, qsizetype s, qsizetype n) {
    if (s < 1 || n < 0)
        return std::nullopt;
    if (s > t.size())
        return QStringView();
    return t.mid(s - 1, n);
}

std::optional<QString> cut(QStringView t, qsizetype s, qsizetype n) {
    if (auto view = cutView(t, s, n))
        return view->toString();
    return std::nullopt;
}

QString upToNul(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}
