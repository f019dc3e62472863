#pragma once
// One client connection of the loopback site: reads a single request head, asks the responder
// for the answer and delivers it as the answer says (in full, silently, dripping, reset or raw).
#include <functional>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include "site/site_http.h"

class QTcpSocket;

class SiteConnection final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SiteConnection)
public:
    using Responder = std::function<SiteResponse(const SiteRequest&)>;

    // Takes over the socket; the connection deletes itself once the socket is closed. The
    // answer goes out delayMs after the request head is complete, and its body no faster than
    // bytesPerSecond (0: as fast as the socket takes it).
    SiteConnection(QTcpSocket* socket, Responder responder, int delayMs, qint64 bytesPerSecond,
                   QObject* parent);

signals:
    // The client closed the connection before the whole answer was out.
    void abandoned(const QByteArray& target);

private:
    void readHead();
    void respond(const SiteResponse& response);
    void writeMore();
    void dripOne();
    void resetNow();
    void closed();

    QTcpSocket* mSocket;
    Responder mResponder;
    int mDelayMs;
    qint64 mBytesPerSecond;
    QElapsedTimer mLine; // since the body began, on a line of limited rate
    QTimer mPace;        // the line's next piece
    QByteArray mHead;
    QByteArray mTarget; // of the request being answered
    bool mResponded = false;
    bool mFinishing = false; // the whole answer is out; only the close remains
    SiteResponse mResponse;
    qint64 mEnd = 0;  // how many body bytes this answer sends in all
    qint64 mSent = 0; // body bytes handed to the socket so far
    QTimer mDrip;
};
