/*
 * Checks the pH destination rules and the password hashing on plain values, with no database
 * behind them. The rule tests build enablements by hand, put single measurements to conformsTo,
 * then pass lists of measurements to conformingEnablements and compare the joined siglas. The
 * password test makes a record, tries right and wrong passwords on it, and compares digests across
 * salts and iteration counts.
 */
#include "common/DestinationRule.h"
#include "common/PasswordHash.h"

#include <gtest/gtest.h>

namespace r10::hostdb {
namespace {

// One row of the range table; ph, matured and disqualified form the measurement in that order, and
// why only labels a failure.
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
    // Both ends of a range belong to it: 5.80 passes unmatured and 5.81 does not, while 5.81
    // passes once matured because that limit is 5.99. A missing pH fails rather than counting as
    // zero or as unbounded.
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
    // Both unmatured bounds are empty here, which closes the market to unmatured meat. One empty
    // bound, as in floorOnly, only leaves that side open.
    const Enablement maturedOnly{1, QStringLiteral("UE"), std::nullopt, std::nullopt, 5.00, 5.99, false};
    const Enablement floorOnly{2, QStringLiteral("EGI"), 5.40, std::nullopt, 5.40, std::nullopt, false};
    const Enablement home{3, QStringLiteral("MI"), 4.50, 7.50, 4.50, 7.50, true};
    EXPECT_FALSE(conformsTo(maturedOnly, {5.60, false, false}));
    EXPECT_TRUE(conformsTo(maturedOnly, {5.60, true, false}));
    EXPECT_TRUE(conformsTo(floorOnly, {7.00, false, false}));
    EXPECT_FALSE(conformsTo(floorOnly, {5.39, false, false}));
    // The last flag outranks a disqualification.
    EXPECT_TRUE(conformsTo(home, {6.80, false, true}));

    const std::vector<Enablement> all{maturedOnly, floorOnly, home};
    EXPECT_EQ(joinSiglas(conformingEnablements(all, {{5.60, true, false}, {5.70, true, false}})),
              QStringLiteral("UE, EGI, MI"));
    // Each measurement must conform for a market to be listed: 5.30 is under the 5.40 floor, so
    // EGI drops out.
    EXPECT_EQ(joinSiglas(conformingEnablements(all, {{5.60, true, false}, {5.30, true, false}})),
              QStringLiteral("UE, MI"));
    // An empty list must give no market at all, not even the one that takes everything.
    EXPECT_EQ(joinSiglas(conformingEnablements(all, {})), QString());
}

TEST(PasswordHashTest, VerifiesOnlyTheRightPassword)
{
    const PasswordRecord r = makePasswordRecord(QStringLiteral("s3nha-forte"), 16);
    EXPECT_TRUE(verifyPassword(QStringLiteral("s3nha-forte"), r));
    // One letter short, another case, a trailing blank and nothing: the password is neither
    // trimmed nor case-folded.
    for (const char *wrong : {"s3nha-fort", "S3NHA-FORTE", "s3nha-forte ", ""})
        EXPECT_FALSE(verifyPassword(QString::fromLatin1(wrong), r)) << wrong;
    EXPECT_FALSE(r.hashHex.contains(QStringLiteral("s3nha")));
    EXPECT_EQ(r.hashHex.size(), 64);

    // Same password, fresh salt: a different digest, so equal passwords do not show.
    const PasswordRecord again = makePasswordRecord(QStringLiteral("s3nha-forte"), 16);
    EXPECT_NE(again.saltHex, r.saltHex);
    EXPECT_NE(again.hashHex, r.hashHex);

    // Stretching matters: the same salt with another count is another digest.
    EXPECT_NE(hashPassword(QStringLiteral("x"), r.saltHex, 1),
              hashPassword(QStringLiteral("x"), r.saltHex, 2));
    // A count of 0 is refused even though the salt, digest and password belong together.
    EXPECT_FALSE(verifyPassword(QStringLiteral("s3nha-forte"), PasswordRecord{r.saltHex, r.hashHex, 0}));
}

} // namespace
} // namespace r10::hostdb
