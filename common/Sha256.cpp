/*
 * Feeds bytes into an OpenSSL digest context that is initialised on construction and again after
 * each result, so one hasher serves any number of digests in turn. The one-shot functions build on
 * this.
 */
#include "common/Sha256.h"

#include <openssl/evp.h>

#include <new>

namespace {

// Fetched once: an implicit fetch per digest costs more than hashing a record.
const EVP_MD* Algorithm()
{
    // A failed fetch stays null here, so later calls throw as well.
    static EVP_MD* const md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    if (!md)
        throw std::bad_alloc();
    return md;
}

void Start(EVP_MD_CTX* context)
{
    if (EVP_DigestInit_ex2(context, Algorithm(), nullptr) != 1)
        throw std::bad_alloc();
}

} // namespace

struct Sha256::Context {
    EVP_MD_CTX* evp = EVP_MD_CTX_new();
    Context()
    {
        if (!evp)
            throw std::bad_alloc();
        Start(evp);
    }
    ~Context() { EVP_MD_CTX_free(evp); }
};

Sha256::Sha256() : m_context(std::make_unique<Context>()) {}

Sha256::~Sha256() = default;

void Sha256::add(QByteArrayView bytes)
{
    EVP_DigestUpdate(m_context->evp, bytes.data(), static_cast<size_t>(bytes.size()));
}

QByteArray Sha256::result()
{
    QByteArray digest(32, Qt::Uninitialized);
    EVP_DigestFinal_ex(m_context->evp, reinterpret_cast<unsigned char*>(digest.data()), nullptr);
    // A finalised context accepts no more data until it is initialised again.
    Start(m_context->evp);
    return digest;
}

QByteArray Sha256Digest(QByteArrayView bytes)
{
    // One per thread, so no lock is needed; result() leaves it empty for the next call.
    thread_local Sha256 hasher;
    hasher.add(bytes);
    return hasher.result();
}

QString Sha256Hex(QByteArrayView bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    const QByteArray digest = Sha256Digest(bytes);
    QString hex(64, Qt::Uninitialized);
    QChar* out = hex.data();
    for (const char c : digest) {
        // Unsigned, so that the shift cannot give a negative index: 0xA7 gives 10 and 7, "a7".
        const auto b = static_cast<unsigned char>(c);
        *out++ = QLatin1Char(Digits[b >> 4]);
        *out++ = QLatin1Char(Digits[b & 15]);
    }
    return hex;
}
