/*
 * Logs the routines the units loader runs and compares the log with the expected order. Units go
 * in through Register, run on Initialize and are undone in reverse by Finalize, which covers those
 * whose initialisation completed.
 */
#include "plugin/UnitsLoader.h"

#include <QStringList>
#include <gtest/gtest.h>

using r10::plugin::TdxUnitsLoader;

namespace {

class UnitsLoaderTest : public ::testing::Test
{
protected:
    // Without withFini an empty Routine is registered, which Finalize has to pass over: unit b
    // appears in the log as init but not as fini.
    void add(const QString &name, bool withFini = true)
    {
        loader.Register(
            [this, name] { calls << QStringLiteral("init ") + name; },
            withFini ? TdxUnitsLoader::Routine([this, name] { calls << QStringLiteral("fini ") + name; })
                     : TdxUnitsLoader::Routine());
    }
    TdxUnitsLoader loader;
    QStringList calls;
};

TEST_F(UnitsLoaderTest, InitialisesInOrderAndFinalisesLastFirst)
{
    add("a");
    add("b", false);
    add("c");
    EXPECT_FALSE(loader.Initialized());
    loader.Initialize();
    EXPECT_TRUE(loader.Initialized());
    loader.Initialize(); // already initialised: no second run
    loader.Finalize();
    EXPECT_FALSE(loader.Initialized());
    EXPECT_EQ(calls, QStringList({"init a", "init b", "init c", "fini c", "fini a"}));
}

TEST_F(UnitsLoaderTest, FinalisesOnlyUnitsWhoseInitialisationRan)
{
    add("a");
    loader.Finalize(); // nothing ran yet
    loader.Initialize();
    add("late"); // registered after the initialisation: never initialised
    loader.Finalize();
    loader.Finalize(); // a second finalisation finds nothing to undo
    EXPECT_EQ(calls, QStringList({"init a", "fini a"}));
}

TEST_F(UnitsLoaderTest, AFailingInitialisationLeavesTheEarlierUnitsToFinalise)
{
    add("a");
    // This unit's own finalisation must stay out of the log, since its initialisation threw before
    // completing; a, which did complete, is still undone.
    loader.Register([] { throw std::runtime_error("boom"); },
                    [this] { calls << QStringLiteral("fini bad"); });
    EXPECT_THROW(loader.Initialize(), std::runtime_error);
    EXPECT_FALSE(loader.Initialized());
    loader.Finalize();
    EXPECT_EQ(calls, QStringList({"init a", "fini a"}));
}

} // namespace
