#include "text.h"

qsizetype indexFrom(QStringView t, QStringView m, qsizetype from) {
    if (m.isEmpty())
        return t.indexOf(m, from);
    // A page is searched for short ASCII markers among long stretches of Chinese: the vector
    // scan for the marker's first unit skips those at once, where a general search would weigh
    // every unit.
    const QChar first = m.front();
    const qsizetype last = t.size() - m.size();
    for (qsizetype i = from; i >= 0 && i <= last; ++i) {
        i = t.indexOf(first, i);
        if (i < 0 || i > last)
            return -1;
        if (t.sliced(i, m.size()) == m)
            return i;
    }
    return -1;
}

qsizetype pos(QStringView t, QStringView m) {
    return indexFrom(t, m) + 1;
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
