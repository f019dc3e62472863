#pragma once
// Certificates for the site's HTTPS listeners, made with the openssl command in a folder of their
// own that goes with the object: a self-signed one, or a leaf signed by a CA made with it.
#include <QString>
#include <QTemporaryDir>

class SiteCertificates final {
public:
    // Makes the files; ok() tells whether openssl made them all.
    explicit SiteCertificates(bool signedByCa);
    SiteCertificates(const SiteCertificates&) = delete;
    SiteCertificates& operator=(const SiteCertificates&) = delete;

    bool ok() const { return mOk; }
    QString certificatePath() const; // the leaf for 127.0.0.1 and localhost (PEM)
    QString keyPath() const;         // its private key (PEM)
    QString caPath() const;          // the CA's certificate (PEM); empty when self-signed

private:
    bool openssl(const QStringList& arguments) const;

    QTemporaryDir mDir;
    bool mSignedByCa;
    bool mOk = false;
};
