#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

// SHA-256 through OpenSSL's libcrypto, which uses the processor's SHA instructions: a year and every
// record of its history are hashed on each save and each check.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(QByteArrayView bytes);
    // The 32-byte digest of everything added; the hasher starts again empty.
    QByteArray result();

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

QByteArray Sha256Digest(QByteArrayView bytes);
// The digest as 64 lower-case hex digits, the form the history and its seal use.
QString Sha256Hex(QByteArrayView bytes);
