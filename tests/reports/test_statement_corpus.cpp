// Every SQL statement of the product, run on the embedded engine against a database made here,
// its rows compared with hand-written plain SQLite over the same file.

#include "CorpusExpectations.h"
#include "CorpusFixture.h"
#include "CorpusSupport.h"
#include "data/Query.h"
#include "errors/Errors.h"
#include "gen/DemoGenerator.h"
#include "reports/R10Statements.h"
#include "session/DatabaseRoutines.h"
#include "session/GlobalLibrary.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

using namespace corpus;
namespace sql = r10::reports::sql;
using r10::data::Query;

namespace {

// ---------------------------------------------------------------------------------------------
// Texts, without a database.

QSet<QString> parametrosDe(const QStringList &linhas)
{
    // Bind names outside literals; no statement here has a colon in a comment.
    QString texto = linhas.join(QLatin1Char('\n'));
    // Quoted text goes first, because a colon inside a literal would read as a bind: 'HH:MI' would
    // otherwise yield a parameter MI. A doubled quote inside a literal does no harm, since 'a''b'
    // matches as two adjacent literals and both are removed.
    texto.remove(QRegularExpression(QStringLiteral("'[^']*'")));
    QSet<QString> nomes;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral(":([A-Za-z_][A-Za-z0-9_$#]*)")).globalMatch(texto);
    // Names are folded to upper case and kept in a set, so a parameter used several times, or
    // spelt in different cases, counts once. The expected sets must therefore be written in upper
    // case.
    while (it.hasNext())
        nomes.insert(it.next().captured(1).toUpper());
    return nomes;
}

// One statement with the exact set of bind names it may contain; nome only labels a failure.
struct ParametrosCase
{
    const char *nome;
    QStringList linhas;
    QSet<QString> esperado;
};

// Sets are compared for equality, so the test fails both when a statement loses a parameter and
// when it gains one that its callers do not bind.
TEST(StatementText, EachStatementBindsExactlyItsDesignedParameters)
{
    const QSet<QString> filtros{QStringLiteral("SITUACAO"), QStringLiteral("FILTRARPROCEDENCIA"),
                                QStringLiteral("FILTRARLOTE")};
    // The plus on two QSets is a union: the three filter switches and the two ids that pick one
    // opening of one chamber.
    const QSet<QString> porAbertura =
        filtros + QSet<QString>{QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"), QStringLiteral("ID_CAMARA")};
    // The switches again, with the line, the slaughter date and the chamber switch. The master and
    // the anomalies share this set, which is why verificaExecucao can give both the same binds.
    const QSet<QString> linhaData =
        filtros + QSet<QString>{QStringLiteral("ID_LINHA_PRODUCAO"), QStringLiteral("DATA_ABATE"),
                                QStringLiteral("FILTRARCAMARA")};
    // An empty set states that the text takes no binds at all. The item statement appears twice:
    // as designed it needs the two ids, and with lists only the switches remain, because the ids
    // are then written into the text.
    const std::vector<ParametrosCase> casos = {
        {"Q_LinhaProducao", sql::Q_LinhaProducao(), {}},
        {"DataEmissaoRelatorio", sql::DataEmissaoRelatorio(), {QStringLiteral("CODIGO_EMPRESA")}},
        {"Q_Relatorio", sql::Q_Relatorio(), linhaData},
        {"Q_RelatorioItem", sql::Q_RelatorioItem(), porAbertura},
        {"Q_RelatorioItem with lists", sql::Q_RelatorioItemComListas({1}, {2}), filtros},
        {"Q_Lotes", sql::Q_Lotes(), porAbertura},
        {"Q_Total", sql::Q_Total(), porAbertura},
        {"Q_Anomalias", sql::Q_Anomalias(), linhaData},
        {"Q_Legenda",
         sql::Q_Legenda(),
         {QStringLiteral("ID_CAMARA"), QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")}},
        {"Q_TotalGeral", sql::Q_TotalGeral(), filtros},
        {"qLegendaAnomalias", sql::qLegendaAnomalias(), {}},
        {"InsertClausulaInQtde",
         sql::InsertClausulaInQtde(),
         {QStringLiteral("CHAVE"), QStringLiteral("HABILITACAO"), QStringLiteral("QTDE")}},
        {"PesquisaDestino", sql::PesquisaDestino(), {}},
        {"PesquisaLote", sql::PesquisaLote(1, QDate(2026, 1, 2)), {}},
        {"PesquisaCamara", sql::PesquisaCamara(1, QDate(2026, 1, 2)), {}},
    };
    for (const ParametrosCase &c : casos)
        EXPECT_EQ(parametrosDe(c.linhas), c.esperado) << c.nome;
}

// The ids handed in and the exact IN text they must turn into, for openings and for chambers.
struct ListasCase
{
    const char *porque;
    QList<qint64> aberturas, camaras;
    QString listaAberturas, listaCamaras;
};

TEST(StatementText, ItemListsReplaceBothBranchesAndTheChamberCondition)
{
    // The wide ids guard the number formatting: 12345678901 does not fit in 32 bits, and 2000000
    // printed as a short floating-point number would come out as 2e+06.
    const std::vector<ListasCase> casos = {
        {"one opening", {7}, {3}, QStringLiteral(" IN (7)"), QStringLiteral(" IN (3)")},
        {"a chamber opened twice repeats its id",
         {10, 11},
         {3, 3},
         QStringLiteral(" IN (10,11)"),
         QStringLiteral(" IN (3,3)")},
        {"wide ids keep every digit, no separators",
         {12345678901},
         {2000000},
         QStringLiteral(" IN (12345678901)"),
         QStringLiteral(" IN (2000000)")},
    };
    for (const ListasCase &c : casos) {
        const QString texto = sql::Q_RelatorioItemComListas(c.aberturas, c.camaras).join(QLatin1Char('\n'));
        // The opening condition must be replaced in two places and the chamber condition in one. A
        // count of 1 here would mean that one branch still selects by a single opening.
        EXPECT_EQ(texto.count(QStringLiteral("I.ID_HISTORICO_ABERTURA_CAMARA") + c.listaAberturas), 2)
            << c.porque;
        EXPECT_EQ(texto.count(QStringLiteral("H.ID_CAMARA") + c.listaCamaras), 1) << c.porque;
        // No id parameter may be left over, since the caller binds only the three filter switches
        // once the lists are in.
        EXPECT_FALSE(texto.contains(QStringLiteral(":ID_"), Qt::CaseInsensitive)) << c.porque;
    }
}

TEST(StatementText, ReplacementIgnoresCaseAndHitsEveryOccurrence)
{
    // The first line has two hits in different case, the second a longer name with the same start,
    // and the third two blanks after the equals sign.
    const QStringList linhas{QStringLiteral("a = :ID_CAMARA and b = :Id_Camara"),
                             QStringLiteral("c = :id_camara_x"), QStringLiteral("d =  :id_camara")};
    const QStringList r = sql::TrocaComparacaoPorLista(linhas, QStringLiteral(" = :id_camara"), {4, 5});
    EXPECT_EQ(r.at(0), QStringLiteral("a IN (4,5) and b IN (4,5)"));
    // A plain text replacement, as the run has always done: a longer name with the same start
    // would be hit too, which is why no statement names one.
    EXPECT_EQ(r.at(1), QStringLiteral("c IN (4,5)_x"));
    // The searched text has one blank after the equals sign, so the line with two blanks stays as
    // it was. The spacing in the statement is part of the match.
    EXPECT_EQ(r.at(2), QStringLiteral("d =  :id_camara"));
    // An empty list is refused with an exception instead of giving an IN with nothing between its
    // brackets.
    EXPECT_THROW(sql::TrocaComparacaoPorLista(linhas, QStringLiteral(" = :id_camara"), {}), r10::Error);
}

// Guards against a replacement that edits a shared text: after the first call the parameters would
// be gone, and the second call would find nothing to replace and keep the ids of the first.
TEST(StatementText, EveryRunStartsFromTheDesignedItemText)
{
    const QString primeira = sql::Q_RelatorioItemComListas({1}, {2}).join(QLatin1Char('\n'));
    const QString segunda = sql::Q_RelatorioItemComListas({8, 9}, {4, 5}).join(QLatin1Char('\n'));
    EXPECT_FALSE(segunda.contains(QStringLiteral(" IN (1)")));
    EXPECT_TRUE(segunda.contains(QStringLiteral(" IN (8,9)")));
    EXPECT_NE(primeira, segunda);
}

// A picked date and the quoted literal expected for it in the statement text.
struct DataCase
{
    QDate data;
    QString esperado;
};

TEST(StatementText, PickerDatesAndCompaniesAreFormattedFromTypedValues)
{
    const std::vector<DataCase> casos = {
        {QDate(2026, 1, 2), QStringLiteral("'02/01/2026'")},   // day first, two digits each
        {QDate(2026, 12, 31), QStringLiteral("'31/12/2026'")}, // four-digit year
        {QDate(), QStringLiteral("'30/12/1899'")},             // no date: the zero date, matching nothing
    };
    for (const DataCase &c : casos) {
        EXPECT_EQ(sql::DataEntreAspas(c.data), c.esperado);
        // QStringList::contains compares whole lines, not parts of them, so the date must end its
        // line and the odd double blanks count. Reformatting the statement's line breaks this
        // check even if the SQL means the same.
        EXPECT_TRUE(
            sql::PesquisaCamara(7, c.data).contains(QStringLiteral("AND H.DATA_ABATE  =  ") + c.esperado));
        EXPECT_TRUE(sql::PesquisaLote(7, c.data).contains(QStringLiteral("   and l.data =  ") + c.esperado));
    }
    // A five-digit company shows that no thousands separator gets into the number.
    EXPECT_TRUE(sql::PesquisaCamara(12345, QDate(2026, 1, 2))
                    .contains(QStringLiteral("AND A.CODIGO_EMPRESA = 12345")));
    EXPECT_TRUE(
        sql::PesquisaLote(12345, QDate(2026, 1, 2)).contains(QStringLiteral("and o.codigo_empresa = 12345")));
}

// ---------------------------------------------------------------------------------------------
// On the embedded engine.

// Sets an environment variable for the life of the object.
class VariavelTemporaria
{
public:
    // The old value is read in the initialiser list, before the body overwrites it. Reading it
    // after qputenv would save the new value as the old one.
    VariavelTemporaria(const char *nome, const QByteArray &valor)
        : m_nome(nome), m_tinha(qEnvironmentVariableIsSet(nome)), m_antes(qgetenv(nome))
    {
        qputenv(nome, valor);
    }
    ~VariavelTemporaria()
    {
        // qgetenv returns an empty array both for an unset variable and for an empty one, so
        // m_tinha decides between putting the value back and removing the variable.
        if (m_tinha)
            qputenv(m_nome, m_antes);
        else
            qunsetenv(m_nome);
    }
    // A copy would restore the variable a second time, possibly after someone else has set it
    // again.
    VariavelTemporaria(const VariavelTemporaria &) = delete;
    VariavelTemporaria &operator=(const VariavelTemporaria &) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers here pass string
    // literals.
    const char *m_nome;
    bool m_tinha;
    QByteArray m_antes;
};

// One named value for a statement. The type held by the QVariant decides the kind of the bound
// parameter, so callers cast ids on purpose.
struct Bind
{
    const char *nome;
    QVariant valor; // int → integer, double → floating point, QDate → date, QString → text
};

// The environment is built once per suite and shared by its tests. They therefore leave state to
// each other: a test that depends on rows of the key table clears that key first, and one that
// changes the current company puts it back.
class StatementCorpus : public ::testing::Test
{
protected:
    // One database with its plain handle and the plug-in's session on it.
    struct Ambiente
    {
        // Declared first and so destroyed last, after both connections to the file inside it.
        std::unique_ptr<QTemporaryDir> dir;
        QString path;
        QString usuario;
        // The plain SQLite handle that the expectations read through. It does not see the
        // session's private key table, which is why expectations get their key values as
        // arguments.
        std::unique_ptr<RawDb> raw;
        std::unique_ptr<r10::session::TGlobal_Library> session;
    };

    // The order matters: the directory gives the path, the plant must be written before either
    // handle opens it, and abrirSessao takes a file name from s_amb.dir, so the directory must
    // already be set.
    static void SetUpTestSuite()
    {
        s_amb.dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(s_amb.dir->isValid());
        s_amb.path = s_amb.dir->filePath(QStringLiteral("plant.db"));
        writeHandMadePlant(s_amb.path);
        s_amb.usuario = kUser;
        s_amb.raw = std::make_unique<RawDb>(s_amb.path);
        s_amb.session = abrirSessao(s_amb.path, kUser, kPassword, kRolePassword);
    }

    // Both connections close before the directory removes its files, because an open database file
    // cannot be deleted on some platforms. The demo suite inherits this function, and it leaves
    // s_amb empty for the suite that follows.
    static void TearDownTestSuite()
    {
        s_amb.session.reset();
        s_amb.raw.reset();
        s_amb.dir.reset();
    }

    // The session module as the plug-in runs it: its after-connect handler enables the role,
    // sets the national-language settings and makes the DEFAULT COMPANY current.
    static std::unique_ptr<r10::session::TGlobal_Library> abrirSessao(const QString &path,
                                                                      const QString &usuario,
                                                                      const QString &senha,
                                                                      const QString &rolePassword)
    {
        // The role password reaches the session only through its settings; whatever the
        // environment held before comes back afterwards.
        const VariavelTemporaria settings(
            "R10_SETTINGS", QFile::encodeName(s_amb.dir->filePath(QStringLiteral("absent.ini"))));
        // Both variables must be set before the library is created and stay set until Open has
        // returned. They go back when this function ends, also when Open throws.
        const VariavelTemporaria role("R10_ROLE_PASSWORD", rolePassword.toUtf8());
        auto lib = std::make_unique<r10::session::TGlobal_Library>(nullptr);
        auto &p = lib->DBXConnection->Params();
        p.SetValue(QStringLiteral("Database"), corpus::serverPrefix() + path);
        p.SetValue(QStringLiteral("User_Name"), usuario);
        p.SetValue(QStringLiteral("Password"), senha);
        // Makes company 1 the starting company; a test that switches to another one must return to
        // it.
        p.SetValue(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
        lib->DBXConnection->Open();
        return lib;
    }

    // Needs the suite's set-up to have opened the session, since the pointer is not checked.
    static r10::data::Connection &conexao() { return *s_amb.session->DBXConnection; }

    // Sets the text, binds by name and opens the query, in that order, because the parameters come
    // from the text. The caller owns the query and must drop it before the session closes.
    static std::unique_ptr<Query> abre(const QStringList &linhas, const std::vector<Bind> &binds = {})
    {
        auto q = std::make_unique<Query>(&conexao());
        q->SetSQL(linhas);
        for (const Bind &b : binds)
            q->ParamByName(QString::fromLatin1(b.nome)).SetValue(b.valor);
        q->Open();
        return q;
    }

    // The counterpart of abre for statements without a result set; the query ends with the call.
    static void executa(const QStringList &linhas, const std::vector<Bind> &binds)
    {
        Query q(&conexao());
        q.SetSQL(linhas);
        for (const Bind &b : binds)
            q.ParamByName(QString::fromLatin1(b.nome)).SetValue(b.valor);
        q.ExecSQL();
    }

    // The key-table rows of one key, read back through the product's connection (the key
    // table is private to the session).
    static Rows chave(int k)
    {
        // Rows come back as the pair NUMERO, CARACTER and are sorted, so a comparison does not
        // depend on the order of the inserts.
        auto q = abre({QStringLiteral("SELECT NUMERO, CARACTER FROM VELTO.CLAUSULA_IN WHERE CHAVE = :K")},
                      {{"K", k}});
        return sorted(fetch(*q));
    }

    // Replaces the filter lists of the previous run: key 2 holds chamber codes, 3 destination
    // initials and 4 lot sequences. Clearing also matters for an empty list, which must leave no
    // old rows behind.
    static void preencheFiltros(const Filtros &f)
    {
        using namespace r10::session;
        DeleteClausulaIn(conexao(), 2);
        // The cast picks the value's kind: an integer is written to the numeric column, while the
        // texts of key 3 go to the character column.
        for (qint64 c : f.camaras)
            InsertClausulaIn(conexao(), 2, QVariant(static_cast<int>(c)));
        DeleteClausulaIn(conexao(), 3);
        for (const QString &s : f.siglas)
            InsertClausulaIn(conexao(), 3, QVariant(s));
        DeleteClausulaIn(conexao(), 4);
        for (qint64 l : f.lotes)
            InsertClausulaIn(conexao(), 4, QVariant(static_cast<int>(l)));
    }

    // The switches tell a statement whether to look at the key lists at all. An empty list gives
    // 0, meaning no filter, not "match nothing": with siglas {CHN} and no lots, FILTRARPROCEDENCIA
    // is 1 and FILTRARLOTE is 0. Call preencheFiltros with the same filters first.
    static std::vector<Bind> bindsFiltros(const Filtros &f)
    {
        return {{"SITUACAO", f.situacao},
                {"FILTRARPROCEDENCIA", f.siglas.isEmpty() ? 0 : 1},
                {"FILTRARLOTE", f.lotes.isEmpty() ? 0 : 1}};
    }

    // Returns the openings of the master rows.
    static QList<qint64> verificaExecucao(const Filtros &f);

    // One static object serves this class and the two fixtures derived from it, so only one
    // suite's database can be set up at a time.
    static inline Ambiente s_amb;
};

// The run of one report, statement by statement, as the report window and its band events
// drive them; every step's rows against the plain expectation.
struct RunCase
{
    const char *porque;
    Filtros filtros;
    // Listed in ascending order, because the test sorts the result before comparing.
    QList<qint64> aberturas; // the master rows expected, as opening ids
};

// Found by googletest through argument-dependent lookup; without it a failing case would be
// printed as raw bytes.
void PrintTo(const RunCase &c, std::ostream *os)
{
    *os << c.porque;
}

class StatementCorpusRun : public StatementCorpus, public ::testing::WithParamInterface<RunCase>
{
};

// Runs the report's statements in the order in which they depend on each other: the filter keys,
// the master, the items and totals of its openings, the anomalies that fill keys 5 and 6, the two
// legends and, last, the grand total over key 8. The checks do not stop the run, so one failure
// still lets the later statements report theirs.
QList<qint64> StatementCorpus::verificaExecucao(const Filtros &f)
{
    preencheFiltros(f);
    std::vector<Bind> mestreBinds = bindsFiltros(f);
    // The 64-bit id goes in as a double, one of the kinds that Bind lists; whole numbers up to
    // 2^53 stay exact in it.
    mestreBinds.push_back({"ID_LINHA_PRODUCAO", static_cast<double>(f.linha)});
    mestreBinds.push_back({"DATA_ABATE", f.data});
    // Added only here, because of the filtered statements only the master and the anomalies have
    // this parameter.
    mestreBinds.push_back({"FILTRARCAMARA", f.camaras.isEmpty() ? 0 : 1});

    // Master.
    auto mestre = abre(sql::Q_Relatorio(), mestreBinds);
    const Rows mestreRows = fetch(*mestre, colunasMestre());
    // Both sides are sorted, since rows with the same chamber description may come in either
    // order. The ordering itself is checked separately below.
    EXPECT_EQ(sorted(mestreRows), sorted(esperadoMestre(*s_amb.raw, f, s_amb.usuario)))
        << "actual:\n"
        << show(mestreRows) << "expected:\n"
        << show(esperadoMestre(*s_amb.raw, f, s_amb.usuario));
    QList<qint64> aberturas, idCamaras;
    QStringList descricoes;
    // The positions follow colunasMestre: 0 is the opening, 1 the chamber and 6 the description.
    // The lists stay parallel, so index i names one opening and its chamber, and a chamber opened
    // twice appears twice in idCamaras.
    for (const Row &r : mestreRows) {
        aberturas << r.at(0).toLongLong();
        idCamaras << r.at(1).toLongLong();
        descricoes << r.at(6);
    }
    EXPECT_TRUE(std::is_sorted(descricoes.begin(), descricoes.end())) << "ORDER BY DESCRICAO_CAMARA";
    // Without master rows there are no ids to write into the item statement, and the list
    // replacement throws on an empty list.
    if (aberturas.isEmpty())
        return aberturas;

    // Items of every opening in one statement.
    auto itens = abre(sql::Q_RelatorioItemComListas(aberturas, idCamaras), bindsFiltros(f));
    const Rows itemRows = fetch(*itens, colunasItem());
    EXPECT_EQ(sorted(itemRows), sorted(esperadoItens(*s_amb.raw, f, aberturas, idCamaras))) << "actual:\n"
                                                                                            << show(itemRows);
    // Starts at the second row and compares each row with the one before, so no rows or a single
    // row pass without a comparison.
    for (size_t i = 1; i < itemRows.size(); ++i) {
        // Lot and sequence are compared as numbers, because as text "10" would come before "9".
        // Equal keys are allowed, as the order among them is left open.
        const auto chaveOrdem = [](const Row &r) {
            return std::make_tuple(r.at(3).toDouble(), r.at(4).toDouble(), r.at(5));
        };
        EXPECT_LE(chaveOrdem(itemRows[i - 1]), chaveOrdem(itemRows[i])) << "ORDER BY LOTE, SEQUENCIAL, BANDA";
    }

    // Per opening, as each chamber group prints.
    for (int i = 0; i < aberturas.size(); ++i) {
        // A fresh copy for each opening; adding to one shared list would pile up the ids of
        // earlier openings.
        std::vector<Bind> porAbertura = bindsFiltros(f);
        porAbertura.push_back({"Id_Historico_Abertura_Camara", static_cast<double>(aberturas[i])});
        porAbertura.push_back({"id_camara", static_cast<double>(idCamaras[i])});
        // The designed item text, before the run rewrites it, is a valid statement of its own.
        auto itensAbertura = abre(sql::Q_RelatorioItem(), porAbertura);
        EXPECT_EQ(sorted(fetch(*itensAbertura, colunasItem())),
                  sorted(esperadoItens(*s_amb.raw, f, {aberturas[i]}, {idCamaras[i]})))
            << "opening " << aberturas[i];
        auto lotes = abre(sql::Q_Lotes(), porAbertura);
        // Not sorted on either side, so the order of the lots is part of the expectation, unlike
        // the items above.
        EXPECT_EQ(fetch(*lotes, {QStringLiteral("LOTE")}),
                  esperadoLotes(*s_amb.raw, f, aberturas[i], idCamaras[i]))
            << "opening " << aberturas[i];
        auto total = abre(sql::Q_Total(), porAbertura);
        EXPECT_EQ(sorted(fetch(*total, colunasTotal())),
                  sorted(esperadoTotal(*s_amb.raw, f, {aberturas[i]}, idCamaras[i])))
            << "opening " << aberturas[i] << "\n"
            << show(fetch(*total, colunasTotal()));
    }

    // Anomalies, then keys 5 and 6 as the totals' summary event fills them.
    auto anomalias = abre(sql::Q_Anomalias(), mestreBinds);
    const Rows anomaliaRows = fetch(*anomalias, {QStringLiteral("ANOMALIAS"), QStringLiteral("SIGLA")});
    EXPECT_EQ(sorted(anomaliaRows), sorted(esperadoAnomalias(*s_amb.raw, f))) << show(anomaliaRows);
    // Both keys are emptied first, or the rows of an earlier run in the same session would be
    // counted again in the legends.
    r10::session::DeleteClausulaIn(conexao(), 5);
    r10::session::DeleteClausulaIn(conexao(), 6);
    QStringList chave5, chave6;
    // A row with anomalies "3, 7" and destination UE adds one UE row to key 5, and one row each
    // for 3 and 7 to key 6. Repeats are kept on purpose, in the key table and in the two lists,
    // because the legends count them.
    for (const Row &r : anomaliaRows) {
        executa(sql::InsertClausulaInQtde(), {{"CHAVE", 5}, {"HABILITACAO", r.at(1)}, {"QTDE", 1.0}});
        chave5 << r.at(1);
        // A record without anomalies still counts for its destination, so the skip comes after the
        // insert under key 5.
        if (r.at(0) == kNull)
            continue;
        // The codes arrive as one comma-separated text. Each is trimmed, since a blank left after
        // the comma would make " 7" a different code from "7".
        for (const QString &codigo : r.at(0).split(QLatin1Char(','))) {
            executa(sql::InsertClausulaInQtde(),
                    {{"CHAVE", 6}, {"HABILITACAO", codigo.trimmed()}, {"QTDE", 1.0}});
            chave6 << codigo.trimmed();
        }
    }
    // Compares the number of rows only: each insert must have added its own row, with repeated
    // destinations not merged.
    EXPECT_EQ(chave(5).size(), static_cast<size_t>(chave5.size()));

    // A second pass over the openings, because the legend depends on key 5, which is complete only
    // after the loop over the anomalies.
    for (int i = 0; i < aberturas.size(); ++i) {
        auto legenda =
            abre(sql::Q_Legenda(), {{"ID_CAMARA", static_cast<double>(idCamaras[i])},
                                    {"ID_HISTORICO_ABERTURA_CAMARA", static_cast<double>(aberturas[i])}});
        const Rows legendaRows = fetch(*legenda, colunasLegenda());
        EXPECT_EQ(sorted(legendaRows),
                  sorted(esperadoLegenda(*s_amb.raw, aberturas[i], idCamaras[i], chave5)))
            << "opening " << aberturas[i] << "\n"
            << show(legendaRows);
    }

    auto motivos = abre(sql::qLegendaAnomalias());
    // Compared in the order returned, with quantities worked out from the repeated codes in
    // chave6.
    EXPECT_EQ(
        fetch(*motivos, {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("QTDE")}),
        esperadoLegendaAnomalias(*s_amb.raw, chave6));

    // Grand totals over the openings recorded under key 8 as their group headers printed.
    r10::session::DeleteClausulaIn(conexao(), 8);
    // The grand total has no opening parameter, so key 8 is the only way these openings reach it.
    // Leaving out the delete above would add the openings of the previous run to the sums.
    for (qint64 a : aberturas)
        r10::session::InsertClausulaIn(conexao(), 8, QVariant(static_cast<double>(a)));
    auto geral = abre(sql::Q_TotalGeral(), bindsFiltros(f));
    // The expectation gets the whole list of openings and 0 as the chamber, where the check per
    // opening passes a single opening with its own chamber.
    EXPECT_EQ(sorted(fetch(*geral, colunasTotal())), sorted(esperadoTotal(*s_amb.raw, f, aberturas, 0)))
        << show(fetch(*geral, colunasTotal()));
    return aberturas;
}

TEST_P(StatementCorpusRun, EveryStatementOfTheRunReturnsTheExpectedRows)
{
    QList<qint64> aberturas = verificaExecucao(GetParam().filtros);
    // The master returns openings in order of chamber description, while the cases list them by
    // id.
    std::sort(aberturas.begin(), aberturas.end());
    EXPECT_EQ(aberturas, GetParam().aberturas);
}

// Trailing lists left out mean that filter is off. The values fill Filtros by position, so this
// order must follow its fields.
Filtros filtros(qint64 linha, QDate data, int situacao, QList<qint64> camaras = {}, QStringList siglas = {},
                QList<qint64> lotes = {})
{
    return {linha, data, situacao, std::move(camaras), std::move(siglas), std::move(lotes)};
}

// Situation 2 takes all records, 0 the conforming and 1 the non-conforming ones. Trailing lists
// are chambers, destinations and lots, so a lot filter alone needs two empty lists before it.
// Tests are named by index, because googletest accepts only letters, digits and underscores there;
// the reason is printed by PrintTo instead.
INSTANTIATE_TEST_SUITE_P(
    HandMadePlant, StatementCorpusRun,
    ::testing::Values(
        RunCase{"all situations: both openings of chamber 1 and chamber 2; not the inactive chamber",
                filtros(10, kDia, 2),
                {2001, 2002, 2003}},
        RunCase{"Conforme keeps records classified EX", filtros(10, kDia, 0), {2001, 2002, 2003}},
        RunCase{"Não Conforme: only the rendered record; a null classification passes only Todas",
                filtros(10, kDia, 1),
                {2001}},
        RunCase{"chamber filter by code", filtros(10, kDia, 2, {2}), {2003}},
        RunCase{"the master uses band A's destination: band B's China does not bring record 1002",
                filtros(10, kDia, 2, {}, {QStringLiteral("CHN")}),
                {2001}},
        RunCase{"a lot's destination stands in when the record has none",
                filtros(10, kDia, 2, {}, {QStringLiteral("MI")}),
                {2002, 2003}},
        RunCase{"lot filter by sequence", filtros(10, kDia, 2, {}, {}, {2}), {2001, 2003}},
        RunCase{"every filter at once", filtros(10, kDia, 0, {1}, {QStringLiteral("UE")}, {1}), {2001}},
        RunCase{"another date of the same line", filtros(10, kDiaSeguinte, 2), {2005}},
        RunCase{"an opening without items is no master row", filtros(11, kDia, 2), {}},
        RunCase{"a company without parameters still has its openings (its items need them)",
                filtros(20, kDia, 2),
                {2007}}),
    [](const ::testing::TestParamInfo<RunCase> &p) { return "case" + std::to_string(p.index); });

// The production-line combo lists the current company's lines first.
struct LinhaCase
{
    double empresa;
    QList<qint64> linhas;
};

TEST_F(StatementCorpus, ProductionLinesComeCurrentCompanyFirstAndOnlyPermittedOnes)
{
    const std::vector<LinhaCase> casos = {{2, {20, 10, 11}}, {1, {10, 11, 20}}};
    for (const LinhaCase &c : casos) {
        // The statement has no binds, so the company can reach it only through the session.
        s_amb.session->SetEmpresa(c.empresa);
        const Rows esperado = s_amb.raw->rows(
            QStringLiteral("SELECT l.ID_LINHA_PRODUCAO, l.CODIGO_EMPRESA, l.DESCRICAO,"
                           " CASE WHEN l.CODIGO_EMPRESA = ?1 THEN 1 ELSE 2 END AS ordem"
                           " FROM \"VELTO_PCP.LINHA_PRODUCAO\" l JOIN \"VELTO_FIS.EMPRESA\" e"
                           "   ON e.CODIGO_EMPRESA = l.CODIGO_EMPRESA"
                           " WHERE l.ATIVA = 1 AND l.TIPO_PROCESSO = 'M' AND e.CODIGO_EMPRESA IN"
                           "  (SELECT CODIGO_EMPRESA FROM \"VELTO.USUARIO_EMPRESA\" WHERE USUARIO = ?2)"
                           " ORDER BY ordem, l.DESCRICAO"),
            {c.empresa, kUser});
        auto q = abre(sql::Q_LinhaProducao());
        const Rows linhas = fetch(*q, {QStringLiteral("ID_LINHA_PRODUCAO"), QStringLiteral("CODIGO_EMPRESA"),
                                       QStringLiteral("DESCRICAO"), QStringLiteral("CAMPO_ORDEM")});
        EXPECT_EQ(linhas, esperado) << "company " << c.empresa << "\n" << show(linhas);
        // The ids are checked against literal lists as well, so a mistake shared by both SQL texts
        // would still show.
        QList<qint64> ids;
        for (const Row &r : linhas)
            ids << r.at(0).toLongLong();
        EXPECT_EQ(ids, c.linhas) << "company " << c.empresa;
    }
    // The other tests of the suite use the same session and expect company 1 to be current.
    s_amb.session->SetEmpresa(1);
}

TEST_F(StatementCorpus, EmissionDateSettingIsReadPerCompany)
{
    // A company without a parameter row passes when both sides return no rows.
    for (double empresa : {1.0, 2.0, 3.0}) {
        auto q = abre(sql::DataEmissaoRelatorio(), {{"codigo_empresa", empresa}});
        EXPECT_EQ(fetch(*q),
                  s_amb.raw->rows(QStringLiteral("SELECT DATA_EMISSAO_RELATORIO FROM \"VELTO_PEC.PARAMETROS\""
                                                 " WHERE CODIGO_EMPRESA = ?1"),
                                  {empresa}))
            << "company " << empresa;
    }
}

// The three pickers, each after writing its exclusion key, as the report window does.
struct PickerCase
{
    const char *porque;
    // The key the picker reads its exclusions from. The values in jaEscolhidos are written under
    // it, and the literal NOT IN list in esperadoSql must repeat them.
    int chave;
    QVariantList jaEscolhidos;
    QStringList linhas;
    QStringList colunas; // as the multi-choice dialog shows and searches them
    QString esperadoSql; // plain SQLite over the same rows
};

TEST_F(StatementCorpus, PickersListWhatIsNotChosenYet)
{
    // The plain file stores dates as text with a time part, so the comparison in SQLite needs the
    // full text, midnight included.
    const QString d = kDia.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    const std::vector<PickerCase> casos = {
        {"destinations of type P not under key 3, by priority",
         3,
         {QStringLiteral("UE")},
         sql::PesquisaDestino(),
         {QStringLiteral("SEL"), QStringLiteral("Destino"), QStringLiteral("Descrição"),
          QStringLiteral("ATIVO")},
         QStringLiteral(
             "SELECT 0, SIGLA, DESCRICAO, ATIVO FROM \"VELTO_PEC.DESTINO_ABATE\" WHERE TIPO_DESTINO = 'P'"
             " AND SIGLA NOT IN ('UE') ORDER BY PRIORIDADE")},
        {"lots of the company on the date not under key 4, with rancher and farm",
         4,
         {2},
         sql::PesquisaLote(1, kDia),
         {QStringLiteral("SEL"), QStringLiteral("Sequência"), QStringLiteral("Propriedade Rural")},
         QStringLiteral(
             "SELECT 0, L.SEQUENCIA, '( ' || L.SEQUENCIA || ' )' || E.NOME || ' - ' || P.NOME"
             " FROM \"VELTO_PEC.LOTE_ABATE\" L JOIN \"VELTO_PEC.ORDEM_COMPRA_GADO\" O"
             "   ON O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO"
             " LEFT JOIN \"VELTO_VEN.ENTIDADE\" E ON E.ID_ENTIDADE = O.ID_ENTIDADE_PECUARISTA"
             " LEFT JOIN \"VELTO_PEC.PROPRIEDADE_RURAL\" P ON P.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL"
             " WHERE O.CODIGO_EMPRESA = 1 AND L.DATA = '%1' AND L.SEQUENCIA NOT IN (2)"
             " ORDER BY L.SEQUENCIA")
             .arg(d)},
        {"cooling chambers of the company's warehouses opened on the date, not under key 1",
         1,
         {2},
         sql::PesquisaCamara(1, kDia),
         {QStringLiteral("SEL"), QStringLiteral("Código"), QStringLiteral("Descrição"),
          QStringLiteral("ATIVO")},
         QStringLiteral(
             "SELECT 0, C.CODIGO_CAMARA, C.DESCRICAO, C.ATIVO FROM \"VELTO_MAT.CAMARA\" C"
             " WHERE C.TIPO_CAMARA = 'C' AND C.CODIGO_CAMARA NOT IN (2)"
             " AND EXISTS (SELECT 1 FROM \"VELTO_MAT.ENDERECO_ALMOXARIFADO\" E"
             "   JOIN \"VELTO_MAT.ALMOXARIFADO\" A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO"
             "   WHERE A.CODIGO_EMPRESA = 1 AND E.ID_CAMARA = C.ID_CAMARA)"
             " AND EXISTS (SELECT 1 FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" H"
             "   WHERE H.ID_CAMARA = C.ID_CAMARA AND H.DATA_ABATE = '%1')"
             " ORDER BY C.CODIGO_CAMARA")
             .arg(d)},
        {"no date: the chamber picker still runs and finds nothing",
         1,
         {},
         sql::PesquisaCamara(1, QDate()),
         {QStringLiteral("SEL"), QStringLiteral("Código"), QStringLiteral("Descrição"),
          QStringLiteral("ATIVO")},
         QStringLiteral("SELECT 1 WHERE 0")},
    };
    for (const PickerCase &c : casos) {
        r10::session::DeleteClausulaIn(conexao(), c.chave);
        // The kind of the value matters here too: UE lands in the character column, the lot and
        // chamber numbers in the numeric one.
        for (const QVariant &v : c.jaEscolhidos)
            r10::session::InsertClausulaIn(conexao(), c.chave, v);
        // The lines are joined into one string, so the statement is also run as a single text with
        // line breaks inside.
        auto q = abre({c.linhas.join(QLatin1Char('\n'))});
        // Names are compared with their accents, case and order, because the dialog refers to
        // columns by these names. The check holds for the case without rows too.
        EXPECT_EQ(q->FieldNames(), c.colunas) << c.porque;
        EXPECT_EQ(fetch(*q), s_amb.raw->rows(c.esperadoSql)) << c.porque << "\n" << show(fetch(*q));
    }
}

// The lookup dialogs wrap a caller's statement and place the search and sort lines between
// their markers; the first case is the destinations picker with an empty search word,
// "Contendo", upper case and only "Ativos" ticked.
struct EmbrulhoCase
{
    const char *porque;
    QStringList linhas;
    QString esperadoSql;
    // When false, both sides are sorted before comparing, since the inner ORDER BY does not
    // promise the order of the outer query.
    bool ordenado; // the wrapper's own ORDER BY decides the order
};

TEST_F(StatementCorpus, WrappedLookupStatementsKeepTheSearchedRows)
{
    // Key 3 may still hold destinations from another test, and the inner statement would leave
    // them out.
    r10::session::DeleteClausulaIn(conexao(), 3);
    const QString destinos = sql::PesquisaDestino().join(QLatin1Char('\n'));
    // The markers are plain SQL comments, so the AND after the ORDER BY marker still continues the
    // WHERE. An empty word gives LIKE '%%', which matches any text but not null; hence the IS NOT
    // NULL in the expected SQL.
    const std::vector<EmbrulhoCase> casos = {
        {"multi-choice: empty word, active rows only",
         {QStringLiteral("SELECT T.*  FROM ("), destinos, QStringLiteral(") T "),
          QStringLiteral("/* Clausula WHERE */"), QStringLiteral("WHERE Upper(\"Descrição\") LIKE '%%' "),
          QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral(" AND ATIVO = 1 ")},
         QStringLiteral("SELECT 0, SIGLA, DESCRICAO, ATIVO FROM \"VELTO_PEC.DESTINO_ABATE\""
                        " WHERE TIPO_DESTINO = 'P' AND ATIVO = 1 AND DESCRICAO IS NOT NULL"),
         false},
        {"single-choice: a word at the start of a column, sorted by a quoted column",
         {QStringLiteral("SELECT * FROM ("), destinos, QStringLiteral(")"),
          QStringLiteral("/* Clausula WHERE */"), QStringLiteral("WHERE Upper(\"Descrição\") LIKE 'C%' "),
          QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY \"Destino\"")},
         QStringLiteral("SELECT 0, SIGLA, DESCRICAO, ATIVO FROM \"VELTO_PEC.DESTINO_ABATE\""
                        " WHERE TIPO_DESTINO = 'P' AND DESCRICAO LIKE 'C%' ORDER BY SIGLA"),
         true},
    };
    for (const EmbrulhoCase &c : casos) {
        auto q = abre(c.linhas);
        const Rows linhas = fetch(*q);
        const Rows esperado = s_amb.raw->rows(c.esperadoSql);
        // Two empty results would compare equal and prove nothing, so the plant must contain
        // matching rows.
        EXPECT_FALSE(esperado.empty()) << c.porque;
        EXPECT_EQ(c.ordenado ? linhas : sorted(linhas), c.ordenado ? esperado : sorted(esperado))
            << c.porque << "\n"
            << show(linhas);
    }
}

TEST_F(StatementCorpus, KeyTableRoutinesWriteTheColumnOfTheValuesKind)
{
    using namespace r10::session;
    DeleteClausulaIn(conexao(), 7);
    DeleteClausulaIn(conexao(), 7); // a key without rows is no error
    // Whole and fractional numbers go to NUMERO and text to CARACTER, with the other column left
    // null.
    InsertClausulaIn(conexao(), 7, QVariant(12));
    InsertClausulaIn(conexao(), 7, QVariant(12.5));
    InsertClausulaIn(conexao(), 7, QVariant(QStringLiteral("UE")));
    // The literal rows are written in the order that sorted gives them, not in the order of the
    // inserts.
    EXPECT_EQ(chave(7), (Rows{{QStringLiteral("12"), kNull},
                              {QStringLiteral("12.5"), kNull},
                              {kNull, QStringLiteral("UE")}}));
    // The insert with a quantity writes to the same key table, so it shows up as a fourth row
    // under the key.
    executa(sql::InsertClausulaInQtde(),
            {{"CHAVE", 7}, {"HABILITACAO", QStringLiteral("CHN")}, {"QTDE", 1.0}});
    EXPECT_EQ(chave(7).size(), 4u);
    DeleteClausulaIn(conexao(), 7);
    EXPECT_TRUE(chave(7).empty());
}

TEST_F(StatementCorpus, ServerClockAndLogoReadTheHostDatabase)
{
    const QDateTime servidor = r10::session::GetDataServidor(conexao());
    EXPECT_TRUE(servidor.isValid());
    // The absolute difference allows five seconds either way, for the time between the two clock
    // readings and for rounding.
    EXPECT_LE(std::llabs(servidor.secsTo(QDateTime::currentDateTime())), 5);
    // The hand-made plant has no logo: nothing, and no error.
    EXPECT_FALSE(r10::session::GetLogotipo(&conexao()).has_value());
}

TEST_F(StatementCorpus, AWrongRolePasswordRefusesTheSession)
{
    // The user and password are the valid ones, so only the role can fail. This is a second
    // session on the same file; the exception frees it and restores the environment, while the
    // suite's own session stays open.
    EXPECT_THROW(abrirSessao(s_amb.path, kUser, kPassword, QStringLiteral("not_the_role_password")),
                 r10::DatabaseError);
}

// The same run over the tiny demo plant of the generator: realistic mixes of destinations,
// anomalies and maturation, every statement against the same plain expectations.
class DemoStatementCorpus : public StatementCorpus, public ::testing::WithParamInterface<int>
{
protected:
    // Hides the set-up of the base class, so this suite fills the shared s_amb with the generated
    // database. The parameter of the tests is the situation, 0 to 2.
    static void SetUpTestSuite()
    {
        s_amb.dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(s_amb.dir->isValid());
        s_amb.path = s_amb.dir->filePath(QStringLiteral("demo.db"));
        r10::hostdb::DemoOptions opcoes;
        // A fixed seed keeps the generated rows the same from run to run, so a failure can be
        // repeated.
        opcoes.seed = 7;
        opcoes.headPerDay = 20;
        opcoes.lastDate = kDia;
        // Must be the same credentials that abrirSessao logs in with below, or the session cannot
        // open.
        opcoes.credentials = {kUser, kPassword, kRolePassword};
        r10::hostdb::generateDemoDatabase(s_amb.path, opcoes);
        s_amb.usuario = kUser;
        s_amb.raw = std::make_unique<RawDb>(s_amb.path);
        s_amb.session = abrirSessao(s_amb.path, kUser, kPassword, kRolePassword);
    }
};

TEST_P(DemoStatementCorpus, EveryStatementOfTheRunReturnsTheExpectedRows)
{
    // Checks the last generated day and the day before; the trace adds the date to failures raised
    // inside verificaExecucao.
    for (const QDate &data : {kDia, kDia.addDays(-1)}) {
        SCOPED_TRACE(data.toString(Qt::ISODate).toStdString());
        const QList<qint64> aberturas =
            verificaExecucao(filtros(r10::hostdb::demo::kMainLine, data, GetParam()));
        // Only the unfiltered situation must find openings. With 0 or 1 an empty master may be
        // correct, but without this check an empty plant would pass, as the run stops after an
        // empty master.
        if (GetParam() == 2) {
            EXPECT_FALSE(aberturas.isEmpty()) << "the demo line has openings on this date";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TinyDemo, DemoStatementCorpus, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int> &p) {
                             // Names each test after its situation, for instance situacao2, so a
                             // failure can be run again by name.
                             return "situacao" + std::to_string(p.param);
                         });

} // namespace
