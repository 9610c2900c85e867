// The statistics helpers on their own: splitting anomaly texts and the report-wide legend rule.

#include "data/ClientDataSet.h"
#include "reports/R10Estatisticas.h"

#include <gtest/gtest.h>

using r10::reports::AcumulaLegendaGeral;
using r10::reports::ItensDelimitados;
using r10::reports::RecriaLegendaGeral;

namespace {

// One input and the items expected from it. The porque text is streamed into the failure message,
// so a broken row in the table names the rule it stands for.
struct DelimitadoCase
{
    const char *porque;
    QString texto;
    QStringList itens;
};

TEST(ItensDelimitados, SplitsLikeThePlatformsDelimitedText)
{
    // Blanks and commas count differently. A run of blanks only separates, so "12 15" and "12, 15"
    // both give two items, while each comma promises another item, so "12,,15" gives three and
    // "12," gives two, the last one empty. Quotes switch both rules off until they close.
    const std::vector<DelimitadoCase> casos = {
        {"empty text has no item", QString(), {}},
        {"one code", QStringLiteral("12"), {"12"}},
        {"comma separated", QStringLiteral("12,15"), {"12", "15"}},
        {"blank after the comma is dropped", QStringLiteral("12, 15"), {"12", "15"}},
        {"a blank also ends an item", QStringLiteral("12 15"), {"12", "15"}},
        {"leading and trailing blanks go", QStringLiteral("  12 "), {"12"}},
        {"two adjacent commas give an empty item", QStringLiteral("12,,15"), {"12", "", "15"}},
        {"a final comma gives an empty item", QStringLiteral("12,"), {"12", ""}},
        {"a leading comma gives an empty item", QStringLiteral(",12"), {"", "12"}},
        {"a quoted item keeps its blanks and commas", QStringLiteral("\"1 2,3\",4"), {"1 2,3", "4"}},
        {"doubled quotes inside quotes are one quote", QStringLiteral("\"a\"\"b\""), {"a\"b"}},
        {"control characters end an item", QStringLiteral("12\t15\n16"), {"12", "15", "16"}},
    };
    for (const DelimitadoCase &c : casos)
        EXPECT_EQ(ItensDelimitados(c.texto), c.itens) << c.porque;
}

struct LegendaLinha
{
    QString descricao, descricaoPh, ph;
};

QStringList conteudo(r10::data::ClientDataSet &g)
{
    QStringList linhas;
    // Walks the data set's own cursor and leaves it at the end, which is why the parameter is not
    // const.
    for (g.First(); !g.Eof(); g.Next())
        linhas << g.FieldByName(QStringLiteral("descricao")).AsString() + QLatin1Char('|') +
                      g.FieldByName(QStringLiteral("ph")).AsString();
    return linhas;
}

TEST(LegendaGeral, KeepsEachEnablementOncePerMaturationStateWithTheFirstRange)
{
    r10::data::ClientDataSet geral;
    RecriaLegendaGeral(geral);
    const std::vector<LegendaLinha> impressas = {
        {"UE - União Europeia", "pH Aceito Maturacao", ">= 5,00 E <= 5,99"},
        {"UE - União Europeia", "pH Aceito Maturacao", ">= 5,10 E <= 5,80"}, // second opening, same state
        {"UE - União Europeia", "pH Aceito", "<= 6,00"},
        {"ue - União Europeia", "pH Aceito", "<= 6,10"}, // another text: the search is case-sensitive
        {"MI - Mercado Interno", "pH aceito maturacao", ">= 4,50"}, // not the exact caption: no maturation
    };
    // Five lines go in and four rows come out: the second line has the text and state of the
    // first, so its range 5,10 to 5,80 is dropped and 5,00 to 5,99 stays.
    for (const LegendaLinha &l : impressas)
        AcumulaLegendaGeral(geral, l.descricao, l.descricaoPh, l.ph);
    // Sorting makes the expected order independent of insertion: MI was added last but comes out
    // first, and the lower-case "ue" follows both "UE" rows.
    geral.SetIndexFieldNames(QStringLiteral("descricao"));
    EXPECT_EQ(conteudo(geral),
              (QStringList{QStringLiteral("MI - Mercado Interno sem Maturação|>= 4,50"),
                           QStringLiteral("UE - União Europeia com Maturação|>= 5,00 E <= 5,99"),
                           QStringLiteral("UE - União Europeia sem Maturação|<= 6,00"),
                           QStringLiteral("ue - União Europeia sem Maturação|<= 6,10")}));
    // The second call meets a filled data set and must leave it empty with its fields still
    // defined, since their sizes are read next.
    RecriaLegendaGeral(geral);
    EXPECT_TRUE(geral.IsEmpty());
    EXPECT_EQ(geral.FieldByName(QStringLiteral("descricao")).Size(), 0) << "held whole";
    EXPECT_EQ(geral.FieldByName(QStringLiteral("ph")).Size(), 39);
}

// A description longer than any fixed field: found again when it repeats, printed whole.
TEST(LegendaGeral, ALongDescriptionIsListedOnceAndWhole)
{
    r10::data::ClientDataSet geral;
    RecriaLegendaGeral(geral);
    // 205 characters, before the maturation suffix is added.
    const QString longa = QStringLiteral("CH - ") + QString(200, QLatin1Char('X'));
    for (int abertura = 0; abertura < 3; ++abertura)
        AcumulaLegendaGeral(geral, longa, QStringLiteral("pH Aceito Maturacao"), QStringLiteral(">= 5,00"));
    // One row after three identical calls shows that the lookup matched the full text. Had the
    // stored value been cut, the second call would not have found it and would have added another
    // row.
    EXPECT_EQ(conteudo(geral), QStringList{longa + QStringLiteral(" com Maturação|>= 5,00")});
}

} // namespace
