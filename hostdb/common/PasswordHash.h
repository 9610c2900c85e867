#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace r10::hostdb {

// What the host stores for a user or role password: never the password, only a salted,
// stretched SHA-256 digest.
struct PasswordRecord
{
    QString saltHex;
    QString hashHex;
    int iterations = 0;
};

inline constexpr int kDefaultHashIterations = 4096;
// A stored count is read from a file anyone with the file can edit: beyond this bound (about
// half a second of hashing) a logon would hold the connection for as long as the count says.
inline constexpr qint64 kMaxHashIterations = 1000000;

// Whether a stored iteration count can be used: 1 to kMaxHashIterations.
bool isUsableIterationCount(qint64 iterations);

// A fresh random salt from the system's secure generator.
QString newSaltHex();
QString hashPassword(const QString &password, const QString &saltHex, int iterations);
PasswordRecord makePasswordRecord(const QString &password, int iterations = kDefaultHashIterations);

// The stretched digest; hashPassword unless a test watches the work done.
using KeyDerivation = QString (*)(const QString &password, const QString &saltHex, int iterations);

// Compares in time independent of where the digests differ. A record with an unusable
// count never matches.
bool verifyPassword(const QString &password, const PasswordRecord &stored,
                    KeyDerivation derive = hashPassword);

// The logon's check. Without a record (an unknown user) the password is still stretched at
// the default cost and the answer is no, so that the time taken does not tell which users exist.
bool verifyLogonPassword(const QString &password, const std::optional<PasswordRecord> &stored,
                         KeyDerivation derive = hashPassword);

} // namespace r10::hostdb
