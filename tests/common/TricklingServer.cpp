/*
 * Speaks just enough HTTP over plain TCP sockets to control when each byte of a body leaves. A new
 * connection waits until requestedFile() finds the end of the headers, then answer() sends a 404,
 * a whole file or, for the one chosen name, hands over to trickle(). The server closes the
 * connection after each answer.
 */
#include "TricklingServer.h"

#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <optional>

namespace {

const QByteArray FolderPath = "/NAS_file_Share/Velbrook/";

// The file name a request asks for once its headers are in, else nothing.
std::optional<QString> requestedFile(QTcpSocket *socket)
{
    // peek() leaves the bytes in the socket, so a request that arrives in pieces is looked at
    // afresh on the next readyRead.
    if (!socket->peek(1 << 16).contains("\r\n\r\n"))
        return std::nullopt;
    const QList<QByteArray> requestLine = socket->readLine().trimmed().split(' ');
    const QByteArray path = requestLine.value(1);
    // A path outside the folder gives an empty name rather than none, so the request still goes on
    // to answer().
    if (!path.startsWith(FolderPath))
        return QString();
    return QUrl::fromPercentEncoding(path.mid(FolderPath.size()));
}

} // namespace

TricklingServer::TricklingServer(const QString &trickledFile, bool announcesSize)
    : m_trickledFile(trickledFile)
    , m_announcesSize(announcesSize)
{
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        // One signal may stand for several waiting connections, hence the loop.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                if (const std::optional<QString> fileName = requestedFile(socket)) {
                    // Bytes that arrive later must not start a second answer on this socket.
                    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
                    answer(socket, *fileName);
                }
            });
        }
    });
    m_server.listen(QHostAddress::LocalHost);
}

QString TricklingServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1/NAS_file_Share/").arg(m_server.serverPort());
}

void TricklingServer::put(const QString &fileName, const QByteArray &body)
{
    m_files.insert(fileName, body);
}

void TricklingServer::answer(QTcpSocket *socket, const QString &fileName)
{
    const auto found = m_files.constFind(fileName);
    if (found == m_files.cend()) {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        // Closes only after the data written so far has been sent.
        socket->disconnectFromHost();
    } else if (fileName == m_trickledFile) {
        trickle(socket, *found);
    } else {
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(found->size())
                      + "\r\nConnection: close\r\n\r\n" + *found);
        socket->disconnectFromHost();
    }
}

void TricklingServer::trickle(QTcpSocket *socket, const QByteArray &body)
{
    QByteArray headers = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    // Without this header the client learns where the body ends only from the connection closing.
    if (m_announcesSize)
        headers += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    socket->write(headers + "\r\n");
    // As a child of the socket the timer goes with it, so a client that hangs up early ends the
    // sending.
    auto *timer = new QTimer(socket);
    // The lambda carries its own position from tick to tick: a body of 3 bytes goes out as bytes
    // 0, 1 and 2 on three ticks, and at sent == 3 the timer stops and the connection closes.
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent = qsizetype(0)]() mutable {
        socket->write(body.mid(sent++, 1));
        if (sent == body.size()) {
            timer->stop();
            socket->disconnectFromHost();
        }
    });
    timer->start(20);
}
