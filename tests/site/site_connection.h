#pragma once
// One client connection of the loopback site, kept alive as HTTP/1.1 keeps it: reads each request
// head, asks the responder for the answer and delivers it as the answer says (in full, silently,
// dripping, reset or raw), then reads the next request unless the answer needs the close.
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
    // The line as it is when a request arrives: the round trip and the rate (0: no limit).
    struct Line {
        int delayMs = 0;
        qint64 bytesPerSecond = 0;
    };
    using LineSource = std::function<Line()>;

    // Takes over the socket; the connection deletes itself once the socket is closed. Each
    // answer goes out delayMs after its request head is complete (the first one on the
    // connection 2 × delayMs: the handshake costs a round trip too), and its body no faster
    // than bytesPerSecond. local is the listener's authority, handed on with each request.
    SiteConnection(QTcpSocket* socket, const QByteArray& local, Responder responder,
                   LineSource line, QObject* parent);

signals:
    // The client closed the connection before the whole answer was out.
    void abandoned(const QByteArray& target);

private:
    enum class State {
        Idle,      // between requests: a close here is the client's right
        Waiting,   // a request is read, its answer held back by the round trip
        Sending,   // the answer is going out
        Finishing, // the whole answer is out; only the close remains
    };

    void readMore();
    void nextRequest();
    void respond(const SiteResponse& response);
    void writeMore();
    void answered();
    void dripOne();
    void resetNow();
    void closed();

    QTcpSocket* mSocket;
    QByteArray mLocal;
    Responder mResponder;
    LineSource mLineSource;
    qint64 mBytesPerSecond = 0; // of the answer going out
    QElapsedTimer mLine;        // since the body began, on a line of limited rate
    QTimer mPace;               // the line's next piece
    QByteArray mInput;          // received and not yet consumed
    qint64 mSkip = 0;           // request body bytes still to drop
    QByteArray mTarget;         // of the request being answered
    State mState = State::Idle;
    bool mCloseAfter = false; // the client asked for the close, or its framing needs it
    int mAnswers = 0;         // requests taken on this connection
    SiteResponse mResponse;
    qint64 mEnd = 0;  // how many body bytes this answer sends in all
    qint64 mSent = 0; // body bytes handed to the socket so far
    QTimer mDrip;
};
