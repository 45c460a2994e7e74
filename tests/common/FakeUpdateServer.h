#pragma once

#include <QByteArray>
#include <QHash>
#include <QHttpServer>
#include <QStringList>

// An update server on 127.0.0.1: serves the files put into its folder for
// the program "Velbrook" and answers 404 for anything else.
class FakeUpdateServer
{
public:
    FakeUpdateServer();

    bool isListening() const { return m_port != 0; }
    // The server's shared folder, for UpdateServerBase.
    QString base() const;

    void put(const QString &fileName, const QByteArray &body);
    void remove(const QString &fileName);
    // The file names asked for, in order.
    QStringList requests() const { return m_requests; }

private:
    QHttpServer m_server;
    quint16 m_port = 0;
    QHash<QString, QByteArray> m_files;
    QStringList m_requests;
};
