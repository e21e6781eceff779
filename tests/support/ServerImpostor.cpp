// Someone else answering at a catalog server's address, recording what clients send it.
#include "support/ServerImpostor.h"
#include "support/Patience.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QtEndian>

#include <optional>

namespace {
// These are compared with the 4-byte code that makes up the whole body of a request message.
constexpr quint32 kTlsRequest = 80877103;
constexpr quint32 kGssRequest = 80877104;

// Hands each accepted connection's descriptor over, so that it becomes a socket that can start TLS.
class DescriptorServer : public QTcpServer
{
public:
    // The descriptor is cleared once it is taken, so each accepted connection is served only once.
    std::optional<qintptr> take()
    {
        std::optional<qintptr> d = m_descriptor;
        m_descriptor.reset();
        return d;
    }

protected:
    // This stores the raw descriptor in place of the QTcpSocket that QTcpServer would make. serve
    // can then wrap it in a QSslSocket, which is able to switch to TLS in the middle of the
    // stream.
    void incomingConnection(qintptr descriptor) override { m_descriptor = descriptor; }

private:
    std::optional<qintptr> m_descriptor;
};

bool readExactly(QSslSocket &socket, qint64 size, QByteArray &out)
{
    // This waits until size bytes are buffered. It gives false when the peer closes or kPatienceMs
    // passes with no data. Bytes beyond size stay buffered for the next read.
    while (socket.bytesAvailable() < size) {
        if (!socket.waitForReadyRead(kPatienceMs))
            return false;
    }
    out = socket.read(size);
    return true;
}

// One message without a type byte, as the client's first messages are: its length, then the rest.
bool readStartMessage(QSslSocket &socket, QByteArray &body)
{
    QByteArray length;
    if (!readExactly(socket, 4, length))
        return false;
    const quint32 size = qFromBigEndian<quint32>(length.constData());
    // The length counts its own 4 bytes. So a length of 8 reads a 4-byte body (a request code),
    // and the bound 8 to 9999 stops a garbled length from waiting on a huge read.
    return size >= 8 && size < 10000 && readExactly(socket, size - 4, body);
}

void answer(QSslSocket &socket, const QByteArray &bytes)
{
    socket.write(bytes);
    // This waits only on a live connection, because a client that has already closed cannot take
    // the bytes.
    if (socket.state() == QAbstractSocket::ConnectedState)
        socket.waitForBytesWritten(kPatienceMs);
}
} // namespace

ServerImpostor::ServerImpostor(Tls tls, const QString &certificate, const QString &key)
    : m_tls(tls), m_certificate(certificate), m_key(key)
{
    start();
    // This blocks until run has tried to listen, so port() and listening() are settled once
    // construction ends.
    m_started.acquire();
}

ServerImpostor::~ServerImpostor()
{
    m_stop = true;
    // run checks m_stop every 20 ms between connections. A connection being served can still hold
    // the wait for up to its own kPatienceMs timeouts.
    wait();
}

QByteArray ServerImpostor::received() const
{
    QMutexLocker lock(&m_mutex);
    return m_received;
}

void ServerImpostor::run()
{
    DescriptorServer server;
    if (server.listen(QHostAddress::LocalHost, 0))
        m_port = server.serverPort();
    // The semaphore is released even when listen fails. The constructor then returns with port 0,
    // and the loop does not run.
    m_started.release();
    while (m_port > 0 && !m_stop) {
        if (server.waitForNewConnection(20))
            if (const std::optional<qintptr> descriptor = server.take())
                serve(*descriptor);
    }
}

void ServerImpostor::serve(qintptr descriptor)
{
    QSslSocket socket;
    // The connection is dropped without an answer if the descriptor cannot be adopted.
    if (!socket.setSocketDescriptor(descriptor))
        return;
    QByteArray body;
    bool startup = false;
    // The requests for encryption first, then the startup message with the user and database.
    while (readStartMessage(socket, body)) {
        // Only a 4-byte body can be a request; a longer one gives 0 and so counts as the startup
        // message.
        const quint32 code = body.size() == 4 ? qFromBigEndian<quint32>(body.constData()) : 0;
        if (code == kGssRequest) {
            answer(socket, "N");
            continue;
        }
        if (code != kTlsRequest) {
            startup = true;
            break;
        }
        // Requests are counted before the mode is checked, so a refused request counts too.
        ++m_tlsRequests;
        if (m_tls == Tls::Refused) {
            answer(socket, "N");
            continue;
        }
        // The "S" reply must go out in clear before the handshake starts. After encryption, the
        // next readStartMessage reads the startup message through TLS.
        answer(socket, "S");
        socket.setLocalCertificate(m_certificate);
        socket.setPrivateKey(m_key);
        socket.startServerEncryption();
        if (!socket.waitForEncrypted(kPatienceMs))
            return;
    }
    // A client that leaves after its requests alone, as a probe does, is counted but never
    // recorded.
    if (!startup)
        return;
    {
        QMutexLocker lock(&m_mutex);
        m_received += "startup:" + body + '\n';
    }
    // AuthenticationCleartextPassword: the client answers with its password as it stands.
    answer(socket, QByteArray("R\0\0\0\x08\0\0\0\x03", 9));
    QByteArray head;
    // The password message has a type byte 'p' and a 4-byte length that counts itself. Anything
    // else ends the connection unrecorded.
    if (!readExactly(socket, 5, head) || head.at(0) != 'p')
        return;
    const quint32 size = qFromBigEndian<quint32>(head.constData() + 1);
    if (size < 4 || size > 10000 || !readExactly(socket, size - 4, body))
        return;
    QMutexLocker lock(&m_mutex);
    m_received += "password:" + body + '\n';
}
