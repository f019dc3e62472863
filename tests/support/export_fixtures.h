#pragma once
// The series export fixtures (tests/fixtures), written as if the site had answered at one fixed
// authority, and an export made against a loopback site moved to that authority to compare.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include "codec/base64.h"

inline const QString kFixtureAuthority = QStringLiteral("127.0.0.1:18480");

inline QByteArray fixture(const QString& name) {
    QFile file(qEnvironmentVariable("TAMSEL_TEST_DATA") + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing fixture)");
}

// Thunder links are decoded, moved and encoded again.
inline QByteArray asFixture(const QByteArray& exported, const QString& authority) {
    QStringList lines = QString::fromUtf8(exported).split(u'\n');
    for (QString& line : lines) {
        if (line.startsWith(QStringLiteral("thunder://"))) {
            QString payload = Base64Decode(line.mid(10)).value_or(QString());
            payload.truncate(payload.indexOf(QChar(u'\0')));
            payload.replace(authority, kFixtureAuthority);
            line = QStringLiteral("thunder://") + Base64Encode(payload).value_or(QString());
        } else {
            line.replace(authority, kFixtureAuthority);
        }
    }
    return lines.join(u'\n').toUtf8();
}
