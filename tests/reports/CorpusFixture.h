#pragma once

#include <QDate>
#include <QString>

namespace corpus {

// Who the hand-made database is made for; test-only secrets, never a product default.
inline const QString kUser = QStringLiteral("CORPUS");
inline const QString kPassword = QStringLiteral("corpus_user_secret");
inline const QString kRolePassword = QStringLiteral("corpus_role_secret");

// The slaughter dates of the hand-made plant.
inline const QDate kDia = QDate(2026, 12, 15);
inline const QDate kDiaSeguinte = QDate(2026, 12, 16);

// Writes the schema, the accounts and a small plant chosen to show the statements' hard cases:
// two openings of one chamber on one date, a band-B destination that differs from band A, a
// null and a non-conforming classification, a rendering typification, an anomaly code without
// a disqualification reason and one recorded at another control point, an inactive chamber, a
// non-cooling chamber, a line without items, a company without parameters and one the user
// may not see.
void writeHandMadePlant(const QString &path);

} // namespace corpus
