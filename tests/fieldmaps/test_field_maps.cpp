/*
 * Checks the global field maps, which translate dataset column names into API field names and JSON
 * kinds. BuildFieldMaps fills a set of global pointers and ReleaseFieldMaps sets them back to
 * null, so a map may be read only between the two calls; the fixture makes them around each of its
 * tests. The tables of expectations therefore hold the addresses of those pointers and follow them
 * only while a test runs. The lifecycle test makes the calls itself, and the entry test needs no
 * map at all.
 */
#include "errors/Errors.h"
#include "fieldmaps/MapeamentoDadosParaJSON.h"

#include <gtest/gtest.h>

using namespace r10::fieldmaps;
using enum TJSONTipoCampo;

namespace {

class FieldMaps : public ::testing::Test
{
protected:
    // Each test starts from newly built maps, so nothing done to them in one test can reach the
    // next.
    void SetUp() override { BuildFieldMaps(); }
    void TearDown() override { ReleaseFieldMaps(); }
};

struct MapShape
{
    // The address of the global variable, not its value: this table is set up before any map is
    // built, and a rebuild may put a different object behind the variable.
    const TMapeamentoDados *const *map;
    const char *name;
    int count;
    // How many entries have a single space as their key.
    int blankKeys;
    const char *firstApi;
    const char *lastApi;
};

const MapShape kShapes[] = {
    {&MapeamentoEscalaAbate, "EscalaAbate", 36, 5, "nr_op", "id_monitoramento"},
    {&MapeamentoNotaFiscalProdutor, "NotaFiscalProdutor", 3, 0, "chave", "serie"},
    {&MapeamentoAnimalAbatido, "AnimalAbatido", 23, 0, "in_id_acabamento", "in_cod_barra_ind"},
    {&MapeamentoPesoCarcacaLote, "PesoCarcacaLote", 5, 0, "in_dt_abate", "in_nr_lote_abate"},
    {&MapeamentoPesoCarcaca, "PesoCarcaca", 4, 0, "in_dt_abate", "in_peso"},
    {&MapeamentoCarcacaLote, "CarcacaLote", 4, 0, "in_dt_abate", "in_nr_lote_abate"},
    {&MapeamentoFornecedorSequencia, "FornecedorSequencia", 8, 0, "v_dt_abate", "v_nr_escala_abate"},
    {&MapeamentoLadoCarcaca, "LadoCarcaca", 4, 0, "in_dt_abate", "in_nr_lado"},
};

TEST_F(FieldMaps, EachMapHasItsEntriesInOrder)
{
    for (const MapShape &s : kShapes) {
        SCOPED_TRACE(s.name);
        // The first star reads the global as it is now, the second reaches the map it points to.
        const TMapeamentoDados &map = **s.map;
        // A wrong count ends the test here, since the checks on the first and last entry below
        // rely on it.
        ASSERT_EQ(map.Count(), s.count);
        int blanks = 0;
        for (int i = 0; i < map.Count(); ++i) {
            // The key and the entry's own column name are the same text.
            EXPECT_EQ(map.Keys(i), map.Items(i).NomeColunaDataSet());
            if (map.Keys(i) == QLatin1String(" "))
                ++blanks;
        }
        EXPECT_EQ(blanks, s.blankKeys);
        EXPECT_EQ(map.Items(0).NomeColunaAPI(), QLatin1String(s.firstApi));
        EXPECT_EQ(map.Items(map.Count() - 1).NomeColunaAPI(), QLatin1String(s.lastApi));
    }
}

TEST_F(FieldMaps, MapsAreBuiltInTheirFixedOrderAndHold87EntriesInAll)
{
    const auto maps = AllFieldMaps();
    // Must hold before the loop, which uses the same index for both lists and would otherwise run
    // past the end of kShapes.
    ASSERT_EQ(maps.size(), std::size(kShapes));
    int total = 0;
    for (size_t i = 0; i < maps.size(); ++i) {
        // Compares pointers, so the list must hand out the very objects the globals refer to, in
        // the order of kShapes.
        EXPECT_EQ(maps[i], *kShapes[i].map) << kShapes[i].name;
        total += maps[i]->Count();
    }
    // The counts in kShapes add up to the same: 36 + 3 + 23 + 5 + 4 + 4 + 8 + 4 = 87.
    EXPECT_EQ(total, 87);
}

struct Lookup
{
    const TMapeamentoDados *const *map;
    const char *key;
    int index; // -1: not found
    // Neither api nor type is read when index is -1, because the loop moves on before it gets to
    // them.
    const char *api;
    TJSONTipoCampo type;
};

TEST_F(FieldMaps, LookupByColumnNameIsCaseInsensitiveAndFirstMatchWins)
{
    const Lookup cases[] = {
        // Five entries share the blank key; the first of them is found.
        {&MapeamentoEscalaAbate, " ", 6, "faz_num_lar_lau", tpString},
        // One column name, different fields and kinds per map.
        {&MapeamentoEscalaAbate, "SEQUENCIA", 16, "nr_escala_abate", tpString},
        {&MapeamentoPesoCarcacaLote, "SEQUENCIA", 1, "in_nr_sequencial", tpInteger},
        {&MapeamentoPesoCarcaca, "SEQUENCIA", 1, "in_nr_sequencial", tpInteger},
        {&MapeamentoCarcacaLote, "SEQUENCIA", 1, "in_nr_sequencial", tpInteger},
        // Keys stored in lower case are found by their upper-case spelling and vice versa.
        {&MapeamentoAnimalAbatido, "DATA_ABATE", 3, "in_dt_abate", tpDate},
        {&MapeamentoAnimalAbatido, "data_abate", 3, "in_dt_abate", tpDate},
        {&MapeamentoEscalaAbate, "Quantidade", 20, "qtde", tpInteger},
        {&MapeamentoAnimalAbatido, "ID_DESTINO_MERCADO", 5, "in_id_destino_mercado", tpNumeric},
        {&MapeamentoFornecedorSequencia, "Forn_NFS", 3, "v_forn_nfes", tpString},
        {&MapeamentoLadoCarcaca, "NR_LADO", 3, "in_nr_lado", tpInteger},
        // A blank key does not match an empty or padded search, nor a column of another map.
        {&MapeamentoEscalaAbate, "", -1, nullptr, tpString},
        {&MapeamentoEscalaAbate, " SIGLA", -1, nullptr, tpString},
        {&MapeamentoNotaFiscalProdutor, "DATA_ABATE", -1, nullptr, tpString},
    };
    for (const Lookup &c : cases) {
        SCOPED_TRACE(c.key);
        const TMapeamentoDados &map = **c.map;
        EXPECT_EQ(map.IndexOf(QString::fromUtf8(c.key)), c.index);
        const TDeDadosParaJSON *entry = map.Find(QString::fromUtf8(c.key));
        // The two lookups must agree: where IndexOf gives -1, Find gives null.
        if (c.index < 0) {
            EXPECT_EQ(entry, nullptr);
            continue;
        }
        ASSERT_NE(entry, nullptr);
        // Same address, so Find returns the entry inside the map and not a copy of it.
        EXPECT_EQ(entry, &map.Items(c.index));
        EXPECT_EQ(entry->NomeColunaAPI(), QLatin1String(c.api));
        EXPECT_EQ(entry->TipoDoCampoJSON(), c.type);
    }
}

TEST_F(FieldMaps, PositionOutsideTheListIsAnError)
{
    // Three entries make 0 to 2 the valid positions; 3 is the first one past the end.
    const TMapeamentoDados &map = *MapeamentoNotaFiscalProdutor;
    EXPECT_THROW(map.Items(-1), r10::Error);
    EXPECT_THROW(map.Items(3), r10::Error);
    EXPECT_THROW(map.Keys(3), r10::Error);
    EXPECT_EQ(map.Keys(2), QLatin1String("SERIE"));
}

TEST_F(FieldMaps, KindOrdinalsAreTheServiceContract)
{
    // A kind added or moved in the middle of the enum would shift the numbers after it, and these
    // lines would then fail.
    EXPECT_EQ(static_cast<int>(tpString), 0);
    EXPECT_EQ(static_cast<int>(tpNumeric), 1);
    EXPECT_EQ(static_cast<int>(tpInteger), 2);
    EXPECT_EQ(static_cast<int>(tpBoolean), 3);
    EXPECT_EQ(static_cast<int>(tpDate), 4);
    EXPECT_EQ(static_cast<int>(tpDateTime), 5);
    EXPECT_EQ(static_cast<int>(tpMoney), 6);
}

// A plain TEST without the fixture, because it needs to see the state before the first build and
// after the release.
TEST(FieldMapsLifecycle, ReleaseClearsEveryVariableAndBuildStartsAfresh)
{
    ReleaseFieldMaps(); // harmless when nothing is built
    for (const auto *map : AllFieldMaps())
        EXPECT_EQ(map, nullptr);

    BuildFieldMaps();
    BuildFieldMaps(); // a rebuild replaces, it does not append
    // Appending would have given 72 here.
    EXPECT_EQ(MapeamentoEscalaAbate->Count(), 36);
    for (const auto *map : AllFieldMaps())
        EXPECT_NE(map, nullptr);

    ReleaseFieldMaps();
    for (const auto *map : AllFieldMaps())
        EXPECT_EQ(map, nullptr);
}

TEST(FieldMapEntry, SettersStoreTheNewValue)
{
    // An entry stands on its own, outside any map. The arguments are dataset column, API name and
    // kind.
    TDeDadosParaJSON entry(QStringLiteral("PESO"), QStringLiteral("in_peso"), tpNumeric);
    entry.SetNomeColunaDataSet(QStringLiteral("PESO_KG"));
    entry.SetNomeColunaAPI(QStringLiteral("peso"));
    entry.SetTipoDoCampoJSON(tpMoney);
    EXPECT_EQ(entry.NomeColunaDataSet(), QLatin1String("PESO_KG"));
    EXPECT_EQ(entry.NomeColunaAPI(), QLatin1String("peso"));
    EXPECT_EQ(entry.TipoDoCampoJSON(), tpMoney);
}

} // namespace
