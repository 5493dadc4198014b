// SHA-256 through libcrypto gives the digests every history and seal already holds.
#include "common/Sha256.h"

#include <gtest/gtest.h>

TEST(Sha256, KnownDigestsWholeAndInPieces)
{
    // The FIPS 180-2 examples.
    const QByteArray million(1000000, 'a');
    const struct {
        QByteArray bytes;
        QString hex;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {million, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    Sha256 pieces;
    for (const auto& c : cases) {
        EXPECT_EQ(Sha256Hex(c.bytes), c.hex);
        EXPECT_EQ(Sha256Digest(c.bytes).toHex(), c.hex.toLatin1());
        // Uneven pieces, and a hasher used again after a result.
        for (qsizetype at = 0; at < c.bytes.size(); at += 7919)
            pieces.add(QByteArrayView(c.bytes).sliced(at, std::min<qsizetype>(7919, c.bytes.size() - at)));
        EXPECT_EQ(pieces.result().toHex(), c.hex.toLatin1());
    }
}
