/*
 * Creates and checks salted password digests. makePasswordRecord draws a salt and stores it with
 * the count and digest; verifyPassword derives again from those stored values and compares.
 * verifyLogonPassword adds the case of a user without a record.
 */
#include "PasswordHash.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace r10::hostdb {

QString newSaltHex()
{
    QByteArray salt(16, Qt::Uninitialized);
    // The 16 bytes are filled as four 32-bit words, so the salt's size must stay a multiple of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    return QString::fromLatin1(salt.toHex());
}

QString hashPassword(const QString &password, const QString &saltHex, int iterations)
{
    const QByteArray salt = QByteArray::fromHex(saltHex.toLatin1());
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(salt);
    h.addData(password.toUtf8());
    QByteArray digest = h.result();
    // Starts at 1 because the digest above is the first round. Changing the rounds or the order of
    // salt and digest would make existing records stop matching.
    for (int i = 1; i < iterations; ++i) {
        h.reset();
        h.addData(digest);
        h.addData(salt);
        digest = h.result();
    }
    return QString::fromLatin1(digest.toHex());
}

PasswordRecord makePasswordRecord(const QString &password, int iterations)
{
    PasswordRecord record;
    record.saltHex = newSaltHex();
    record.iterations = iterations;
    record.hashHex = hashPassword(password, record.saltHex, iterations);
    return record;
}

bool isUsableIterationCount(qint64 iterations)
{
    return iterations >= 1 && iterations <= kMaxHashIterations;
}

bool verifyPassword(const QString &password, const PasswordRecord &stored, KeyDerivation derive)
{
    // The count is checked before deriving, so an excessive one costs no hashing.
    if (!isUsableIterationCount(stored.iterations) || stored.hashHex.isEmpty())
        return false;
    const QByteArray got = derive(password, stored.saltHex, stored.iterations).toLatin1();
    const QByteArray want = stored.hashHex.toLower().toLatin1();
    if (got.size() != want.size())
        return false;
    // Differences are gathered over the full length, with no early exit.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < got.size(); ++i)
        diff |= static_cast<unsigned char>(got[i] ^ want[i]);
    return diff == 0;
}

bool verifyLogonPassword(const QString &password, const std::optional<PasswordRecord> &stored,
                         KeyDerivation derive)
{
    if (stored)
        return verifyPassword(password, *stored, derive);
    // A digest of the right length that no derivation is meant to produce; the answer is no
    // whatever the comparison finds.
    static const PasswordRecord standIn{newSaltHex(), QString(64, QLatin1Char('0')), kDefaultHashIterations};
    // The result is dropped on purpose; the call is made for the time it takes.
    verifyPassword(password, standIn, derive);
    return false;
}

} // namespace r10::hostdb
