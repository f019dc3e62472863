/*
 * Makes a private temporary folder holding an openssl config and either a self-signed leaf
 * certificate or a CA plus a leaf it signs, by running the openssl command once or three times in
 * turn. The config must be written before any run, since every run reads it. mOk becomes true only
 * when every run succeeds, and the path getters only name files inside the folder.
 */
#include "site/site_certificates.h"

#include <QFile>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace {
// Extensions as a public CA would set them: a leaf names its hosts in subjectAltName, which
// clients check instead of the common name.
constexpr auto kConfig = R"([req]
distinguished_name = dn
prompt = no
[dn]
CN = 127.0.0.1
[ca]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[leaf]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:localhost
subjectKeyIdentifier = hash
)";

// P-256 keys: made in milliseconds, where RSA keys would slow every test that starts a listener.
const QStringList kNewKey = {u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s,
                             u"ec_paramgen_curve:prime256v1"_s, u"-nodes"_s};
} // namespace

// If the temporary folder is unusable or the config cannot be written, the constructor returns at
// once and mOk stays false, so no openssl run happens.
SiteCertificates::SiteCertificates(bool signedByCa) : mSignedByCa(signedByCa) {
    QFile config(mDir.filePath(u"openssl.cnf"_s));
    if (!mDir.isValid() || !config.open(QIODevice::WriteOnly) || config.write(kConfig) < 0)
        return;
    config.close();
    const QString cnf = config.fileName();
    // Self-signed: a single req -x509 run with the leaf section makes the key and a certificate
    // valid for two days.
    if (!signedByCa) {
        mOk = openssl(QStringList{u"req"_s, u"-x509"_s, u"-config"_s, cnf, u"-extensions"_s,
                                  u"leaf"_s, u"-days"_s, u"2"_s, u"-keyout"_s, keyPath(), u"-out"_s,
                                  certificatePath()} +
                      kNewKey);
        return;
    }
    // The CA key lives only in the folder; the leaf is signed with it and nothing else reads it.
    const QString caKey = mDir.filePath(u"ca.key"_s);
    const QString request = mDir.filePath(u"leaf.csr"_s);
    // The && chain keeps the order: the CA must exist before x509 -req signs the request, and the
    // first failure skips later runs and leaves mOk false. The signing step takes no kNewKey
    // because it makes no key.
    mOk = openssl(QStringList{u"req"_s, u"-x509"_s, u"-config"_s, cnf, u"-extensions"_s, u"ca"_s,
                              u"-subj"_s, u"/CN=Tamsel test CA"_s, u"-days"_s, u"2"_s, u"-keyout"_s,
                              caKey, u"-out"_s, caPath()} +
                  kNewKey) &&
          openssl(QStringList{u"req"_s, u"-new"_s, u"-config"_s, cnf, u"-keyout"_s, keyPath(),
                              u"-out"_s, request} +
                  kNewKey) &&
          openssl({u"x509"_s, u"-req"_s, u"-in"_s, request, u"-CA"_s, caPath(), u"-CAkey"_s, caKey,
                   u"-set_serial"_s, u"2"_s, u"-days"_s, u"2"_s, u"-extfile"_s, cnf,
                   u"-extensions"_s, u"leaf"_s, u"-out"_s, certificatePath()});
}

QString SiteCertificates::certificatePath() const {
    return mDir.filePath(u"leaf.pem"_s);
}

QString SiteCertificates::keyPath() const {
    return mDir.filePath(u"leaf.key"_s);
}

QString SiteCertificates::caPath() const {
    return mSignedByCa ? mDir.filePath(u"ca.pem"_s) : QString();
}

// A run counts as made only if it ends within 30 seconds, did not crash and exits with 0. Stdout
// and stderr are merged so one readAll gives the whole message for the warning.
bool SiteCertificates::openssl(const QStringList& arguments) const {
    // Its chatter stays out of the test output unless it failed.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(u"openssl"_s, arguments);
    const bool made = process.waitForFinished(30000) &&
                      process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!made)
        qWarning("openssl %s failed: %s", qPrintable(arguments.join(u' ')),
                 process.readAll().constData());
    return made;
}
