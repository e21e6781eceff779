// Someone else answering at a catalog server's address: it speaks the start of the PostgreSQL protocol (with a
// certificate of its own, or refusing TLS), asks every client for its password in clear text and records what
// arrives, so that a test can show that nothing the user did not mean to send leaves the program.
#pragma once

#include <QByteArray>
#include <QMutex>
#include <QSemaphore>
#include <QString>
#include <QThread>

#include <atomic>

class ServerImpostor : public QThread
{
public:
    enum class Tls {
        Refused,        // answers the TLS request with "no", as a server without TLS does
        OwnCertificate, // accepts TLS with a self-signed certificate that no CA of the user's signed
    };
    // Listens on 127.0.0.1 at a free port; for Tls::OwnCertificate, certificate and key are PEM files.
    explicit ServerImpostor(Tls tls, const QString &certificate = {}, const QString &key = {});
    ~ServerImpostor() override;

    int port() const { return m_port; }
    // Whether it listens; false when no port could be had.
    bool listening() const { return m_port > 0; }
    // Every startup message (user name, database) and password message received so far, as they arrived.
    QByteArray received() const;
    // How many TLS requests arrived (a probe asks this and nothing more).
    int tlsRequests() const { return m_tlsRequests; }

protected:
    void run() override;

private:
    void serve(qintptr descriptor);

    Tls m_tls;
    QString m_certificate;
    QString m_key;
    std::atomic<int> m_port{0};
    std::atomic<int> m_tlsRequests{0};
    std::atomic<bool> m_stop{false};
    mutable QMutex m_mutex;
    QByteArray m_received;
    QSemaphore m_started;
};
