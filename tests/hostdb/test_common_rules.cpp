/*
 * Checks the pH ranges of the markets, the password records and the cost of a logon check. For the
 * logon cases verifyLogonPassword is given countedDerivation, which notes each iteration count in
 * the global derivations and then hashes for real, so a case can compare both the verdict and the
 * work done. That vector is the only state the tests share, and it is emptied before each case.
 */
#include "common/DestinationRule.h"
#include "common/PasswordHash.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace r10::hostdb {
namespace {

// A measurement and the verdict expected for it; the table that uses it keeps the enablement
// fixed.
struct RuleCase
{
    const char *why;
    std::optional<double> ph;
    bool matured;
    bool disqualified;
    bool expected;
};

TEST(DestinationRuleTest, ConformsToTheRangeOfTheMaturationState)
{
    // Accepts 5.00–5.80 unmatured and 5.00–5.99 matured; a second one only bounded below.
    const Enablement ranged{1, QStringLiteral("X"), 5.00, 5.80, 5.00, 5.99, false};
    // The rows sit on and just past each edge, so a change from an inclusive to an exclusive
    // comparison shows up: 5.00 and 5.80 must pass, 4.99 and 5.81 must not. Maturation alone turns
    // 5.81 into a pass.
    const RuleCase cases[] = {
        {"inside", 5.50, false, false, true},
        {"on the minimum", 5.00, false, false, true},
        {"on the limit", 5.80, false, false, true},
        {"just above the unmatured limit", 5.81, false, false, false},
        {"the matured range is wider", 5.81, true, false, true},
        {"above the matured limit", 6.00, true, false, false},
        {"below the minimum", 4.99, false, false, false},
        {"not measured", std::nullopt, false, false, false},
        {"disqualified", 5.50, false, true, false},
    };
    for (const RuleCase &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(conformsTo(ranged, {c.ph, c.matured, c.disqualified}), c.expected);
    }
}

TEST(DestinationRuleTest, OpenBoundsAndMarketsThatTakeEverything)
{
    // Reads as id, sigla, unmatured minimum and limit, matured minimum and limit, then the flag
    // for taking everything.
    const Enablement maturedOnly{1, QStringLiteral("UE"), std::nullopt, std::nullopt, 5.00, 5.99, false};
    const Enablement floorOnly{2, QStringLiteral("EGI"), 5.40, std::nullopt, 5.40, std::nullopt, false};
    const Enablement home{3, QStringLiteral("MI"), 4.50, 7.50, 4.50, 7.50, true};
    EXPECT_FALSE(conformsTo(maturedOnly, {5.60, false, false}));
    EXPECT_TRUE(conformsTo(maturedOnly, {5.60, true, false}));
    EXPECT_TRUE(conformsTo(floorOnly, {7.00, false, false}));
    EXPECT_FALSE(conformsTo(floorOnly, {5.39, false, false}));
    // Disqualified, yet accepted, because home has the flag set.
    EXPECT_TRUE(conformsTo(home, {6.80, false, true}));

    const std::vector<Enablement> all{maturedOnly, floorOnly, home};
    EXPECT_EQ(joinSiglas(conformingEnablements(all, {{5.60, true, false}, {5.70, true, false}})),
              QStringLiteral("UE, EGI, MI"));
    // The result is the markets that suit the whole list, kept in the order of all. The 5.30 falls
    // below 5.40 and removes EGI, although the 5.60 beside it would pass.
    EXPECT_EQ(joinSiglas(conformingEnablements(all, {{5.60, true, false}, {5.30, true, false}})),
              QStringLiteral("UE, MI"));
    // Without measurements the answer is empty, where a bare "all conform" test would list the
    // three markets.
    EXPECT_EQ(joinSiglas(conformingEnablements(all, {})), QString());
}

TEST(PasswordHashTest, VerifiesOnlyTheRightPassword)
{
    const PasswordRecord r = makePasswordRecord(QStringLiteral("s3nha-forte"), 16);
    EXPECT_TRUE(verifyPassword(QStringLiteral("s3nha-forte"), r));
    // Near misses must fail as surely as an empty password, so neither blanks nor letter case may
    // be normalised before hashing.
    for (const char *wrong : {"s3nha-fort", "S3NHA-FORTE", "s3nha-forte ", ""})
        EXPECT_FALSE(verifyPassword(QString::fromLatin1(wrong), r)) << wrong;
    EXPECT_FALSE(r.hashHex.contains(QStringLiteral("s3nha")));
    // 64 hex digits hold a 256-bit digest.
    EXPECT_EQ(r.hashHex.size(), 64);

    // Same password, fresh salt: a different digest, so equal passwords do not show.
    const PasswordRecord again = makePasswordRecord(QStringLiteral("s3nha-forte"), 16);
    EXPECT_NE(again.saltHex, r.saltHex);
    EXPECT_NE(again.hashHex, r.hashHex);

    // Stretching matters: the same salt with another count is another digest.
    EXPECT_NE(hashPassword(QStringLiteral("x"), r.saltHex, 1),
              hashPassword(QStringLiteral("x"), r.saltHex, 2));
    // Only the count is wrong here, so it is the count that must cause the refusal.
    EXPECT_FALSE(verifyPassword(QStringLiteral("s3nha-forte"), PasswordRecord{r.saltHex, r.hashHex, 0}));
}

// Every derivation a check asked for, by iteration count.
std::vector<int> derivations;

// Stands in for the plain derivation without changing its result, so a right password still
// verifies.
QString countedDerivation(const QString &password, const QString &saltHex, int iterations)
{
    derivations.push_back(iterations);
    return hashPassword(password, saltHex, iterations);
}

struct LogonCheckCase
{
    const char *why;
    // Empty means that no such user was found.
    std::optional<PasswordRecord> stored;
    const char *password;
    bool accepted;
    std::vector<int> derived; // the counts derived with, in order
};

// An early return for an unknown user would let the response time tell which names exist.
TEST(PasswordHashTest, AnUnknownUserCostsTheSameDerivationAsAWrongPassword)
{
    // Made with the default count, which the first cases expect to see derived.
    const PasswordRecord known = makePasswordRecord(QStringLiteral("certa"));
    const PasswordRecord cheap = makePasswordRecord(QStringLiteral("certa"), 3);
    // The last two rows pair the right password with a genuine salt and digest, so only the count
    // can refuse them. Their empty list shows that the refusal comes before any hashing.
    const LogonCheckCase cases[] = {
        {"right password", known, "certa", true, {kDefaultHashIterations}},
        {"wrong password", known, "errada", false, {kDefaultHashIterations}},
        {"unknown user: stretched at the default cost all the same",
         std::nullopt,
         "certa",
         false,
         {kDefaultHashIterations}},
        {"unknown user, empty password", std::nullopt, "", false, {kDefaultHashIterations}},
        {"the stored count is the one used", cheap, "certa", true, {3}},
        {"a count beyond the bound is never run",
         PasswordRecord{known.saltHex, known.hashHex, 1000001},
         "certa",
         false,
         {}},
        {"nor one below 1", PasswordRecord{known.saltHex, known.hashHex, 0}, "certa", false, {}},
    };
    for (const LogonCheckCase &c : cases) {
        SCOPED_TRACE(c.why);
        // Without this the counts of earlier cases would pile up and the comparison below would
        // fail.
        derivations.clear();
        EXPECT_EQ(verifyLogonPassword(QString::fromLatin1(c.password), c.stored, countedDerivation),
                  c.accepted);
        EXPECT_EQ(derivations, c.derived);
    }
}

TEST(PasswordHashTest, IterationCountsAreBounded)
{
    // Both 1 and the maximum are usable. The next loop steps just outside them, and its 1 << 40
    // does not fit in 32 bits, so the bound has to be tested before a count is narrowed to int.
    for (qint64 usable : {qint64(1), qint64(kDefaultHashIterations), kMaxHashIterations})
        EXPECT_TRUE(isUsableIterationCount(usable)) << usable;
    for (qint64 unusable :
         {qint64(0), qint64(-1), kMaxHashIterations + 1, qint64(2000000000), qint64(1) << 40})
        EXPECT_FALSE(isUsableIterationCount(unusable)) << unusable;
}

} // namespace
} // namespace r10::hostdb
