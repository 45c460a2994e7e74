/*
 * Answers HTTP requests from an in-memory table that put() and remove() change and the route
 * handler looks up at every request.
 */
#include "FakeUpdateServer.h"

#include <QHostAddress>

FakeUpdateServer::FakeUpdateServer()
{
    m_server.route("/NAS_file_Share/Velbrook/<arg>", [this](const QString &fileName) {
        // Logged before the lookup, so names answered with 404 are in requests() too.
        m_requests.append(fileName);
        const auto found = m_files.constFind(fileName);
        if (found == m_files.cend())
            return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
        return QHttpServerResponse("application/octet-stream", *found);
    });
    // Port 0 lets the system pick a free port.
    m_port = m_server.listen(QHostAddress::LocalHost, 0);
}

QString FakeUpdateServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1/NAS_file_Share/").arg(m_port);
}

void FakeUpdateServer::put(const QString &fileName, const QByteArray &body)
{
    m_files.insert(fileName, body);
}

void FakeUpdateServer::remove(const QString &fileName)
{
    m_files.remove(fileName);
}
