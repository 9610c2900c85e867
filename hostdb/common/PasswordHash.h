#pragma once

#include <QByteArray>
#include <QString>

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

// A fresh random salt from the system's secure generator.
QString newSaltHex();
QString hashPassword(const QString &password, const QString &saltHex, int iterations);
PasswordRecord makePasswordRecord(const QString &password, int iterations = kDefaultHashIterations);
// Compares in time independent of where the digests differ.
bool verifyPassword(const QString &password, const PasswordRecord &stored);

} // namespace r10::hostdb
