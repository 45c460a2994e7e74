#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// An update server on 127.0.0.1 for the program "Velbrook" that sends one
// file slowly: its headers at once, then its body a byte every 20 ms, with
// or without its size. Other files come whole, unknown ones as 404. Each
// connection carries one request.
class TricklingServer
{
public:
    TricklingServer(const QString &trickledFile, bool announcesSize);

    bool isListening() const { return m_server.isListening(); }
    // The server's shared folder, for UpdateServerBase.
    QString base() const;

    void put(const QString &fileName, const QByteArray &body);

private:
    void answer(QTcpSocket *socket, const QString &fileName);
    void trickle(QTcpSocket *socket, const QByteArray &body);

    QTcpServer m_server;
    QString m_trickledFile;
    bool m_announcesSize;
    QHash<QString, QByteArray> m_files;
};
