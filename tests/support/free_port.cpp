/*
 * Asks the system for a free loopback port, or returns 0 if listening fails.
 */
#include "support/free_port.h"

#include <QHostAddress>
#include <QTcpServer>

quint16 freeLoopbackPort() {
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}
