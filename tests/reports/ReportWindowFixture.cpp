/*
 * Backs the report-window tests with one temporary plant database and one open session per suite,
 * both kept in s_suite, and builds a new window before each test. A test sets its filters through
 * filtra, then reads either the window's datasets or the page texts that gera takes from the
 * report's JSON dump. The static accessors read the suite's shared state, so they are usable only
 * between SetUpTestSuite and TearDownTestSuite.
 */
#include "ReportWindowFixture.h"

#include "data/ClientDataSet.h"
#include "data/Query.h"
#include "reports/R10Controls.h"
#include "reports/RMapaRegistroPHV6.h"

#include <QDateEdit>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <algorithm>

namespace reportwin {

namespace {

struct Suite
{
    // Members are destroyed in reverse order, so the directory outlives both holders of the
    // database inside it.
    std::unique_ptr<QTemporaryDir> dir;
    QString path;
    std::unique_ptr<corpus::RawDb> raw;
    std::unique_ptr<r10::session::TGlobal_Library> session;
};
Suite s_suite;

} // namespace

std::vector<PageTexts> pagesOf(const QByteArray &json)
{
    std::vector<PageTexts> pages;
    // Malformed JSON or a missing "pages" key falls through to an empty array, so the result is an
    // empty vector and not an error.
    const QJsonArray all = QJsonDocument::fromJson(json).object().value(QStringLiteral("pages")).toArray();
    for (const QJsonValue &page : all) {
        PageTexts texts;
        for (const QJsonValue &item : page.toObject().value(QStringLiteral("items")).toArray())
            if (item.toObject().contains(QStringLiteral("text")))
                texts << item.toObject().value(QStringLiteral("text")).toString();
        // A page without texts is still added, which keeps index 0 on page 1, index 1 on page 2
        // and so on.
        pages.push_back(texts);
    }
    return pages;
}

int pagesWith(const std::vector<PageTexts> &pages, const QString &text)
{
    // A page counts once however often the text repeats on it, and a longer text that merely
    // contains it does not count.
    return static_cast<int>(
        std::count_if(pages.begin(), pages.end(), [&](const PageTexts &p) { return p.contains(text); }));
}

void ReportWindowTest::SetUpTestSuite()
{
    s_suite.dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(s_suite.dir->isValid());
    s_suite.path = s_suite.dir->filePath(QStringLiteral("plant.db"));
    corpus::writeHandMadePlant(s_suite.path);
    s_suite.raw = std::make_unique<corpus::RawDb>(s_suite.path);
    // The environment has to be in place before the session is built; the settings path names a
    // file that nothing here creates.
    qputenv("R10_SETTINGS", QFile::encodeName(s_suite.dir->filePath(QStringLiteral("absent.ini"))));
    qputenv("R10_ROLE_PASSWORD", corpus::kRolePassword.toUtf8());
    s_suite.session = std::make_unique<r10::session::TGlobal_Library>(nullptr);
    auto &p = s_suite.session->DBXConnection->Params();
    p.SetValue(QStringLiteral("Database"), corpus::serverPrefix() + s_suite.path);
    p.SetValue(QStringLiteral("User_Name"), corpus::kUser);
    p.SetValue(QStringLiteral("Password"), corpus::kPassword);
    p.SetValue(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
    s_suite.session->DBXConnection->Open();
    qunsetenv("R10_ROLE_PASSWORD");
}

void ReportWindowTest::TearDownTestSuite()
{
    // The session and the raw handle go first, because QTemporaryDir deletes the database file
    // when it is destroyed.
    s_suite.session.reset();
    s_suite.raw.reset();
    s_suite.dir.reset();
}

void ReportWindowTest::SetUp()
{
    janela = std::make_unique<r10::reports::TF_RMapaRegistroPHV6>(nullptr, &conexao());
    janela->FormShow(janela.get());
}

void ReportWindowTest::TearDown()
{
    janela.reset();
}

r10::data::Connection &ReportWindowTest::conexao()
{
    return *s_suite.session->DBXConnection;
}

corpus::RawDb &ReportWindowTest::raw()
{
    return *s_suite.raw;
}

QString ReportWindowTest::dbPath()
{
    return s_suite.path;
}

QStringList ReportWindowTest::chave(int k)
{
    r10::data::Query q(&conexao());
    q.SetSQL({QStringLiteral("SELECT NUMERO, CARACTER FROM VELTO.CLAUSULA_IN WHERE CHAVE = :K")});
    q.ParamByName(QStringLiteral("K")).SetAsInteger(k);
    q.Open();
    QStringList rows;
    for (q.First(); !q.Eof(); q.Next())
        rows << corpus::canonical(q.Fields(0).Value()) + QLatin1Char('|') +
                    corpus::canonical(q.Fields(1).Value());
    // The query has no ORDER BY, so sorting is what lets a test compare the rows with a fixed
    // list.
    rows.sort();
    return rows;
}

void ReportWindowTest::filtra(int situacao, const QString &camaras, const QString &lotes,
                              const QString &destinos)
{
    janela->cxDateEditDataAbate->setDate(corpus::kDia);
    janela->rgSituacao->SetItemIndex(situacao);
    janela->edtCamara->setPlainText(camaras);
    janela->edtLote->setPlainText(lotes);
    janela->edtDestinos->setPlainText(destinos);
}

QList<qint64> ReportWindowTest::aberturas() const
{
    QList<qint64> ids;
    r10::data::ClientDataSet &m = *janela->cds_Relatorio;
    for (int row = 0; row < m.RecordCount(); ++row)
        ids << m.ValueAt(row, m.FieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).Index())
                   .toLongLong();
    return ids;
}

QStringList ReportWindowTest::itensDaAbertura() const
{
    QStringList itens;
    r10::data::ClientDataSet &d = *janela->cds_RelatorioItem;
    const int seq = d.FieldByName(QStringLiteral("SEQUENCIAL")).Index();
    const int banda = d.FieldByName(QStringLiteral("BANDA")).Index();
    for (int row = 0; row < d.RecordCount(); ++row)
        itens << QString::number(d.ValueAt(row, seq).toLongLong()) + QLatin1Char('-') +
                     d.ValueAt(row, banda).toString();
    return itens;
}

std::vector<PageTexts> ReportWindowTest::gera()
{
    r10::reportkit::TppReport &report = *janela->ppRelatorio();
    // Set before the dump, so a date printed from the clock is the same on every run.
    report.Clock = [] { return QDateTime(QDate(2026, 12, 16), QTime(10, 0)); };
    return pagesOf(report.DumpJson());
}

} // namespace reportwin
