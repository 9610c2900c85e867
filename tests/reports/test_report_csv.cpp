// The day's readings as files: the CSV for programs and the workbook for people, the same half
// carcasses the report prints under every filter; the workbook read back with openpyxl.

#include "data/Query.h"
#include "gen/DemoGenerator.h"
#include "reports/R10Planilha.h"
#include "reports/R10RelatorioArquivo.h"
#include "session/GlobalLibrary.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <clocale>
#include <gtest/gtest.h>
#include <string>

namespace {

using r10::reports::PedidoRelatorio;
using r10::reports::ResultadoRelatorio;

// The one slaughter day that the demo data ends on and that every report run asks for. The tests
// also spell it out as "23/01/2025", so a new date must be changed there too.
const QDate kDia(2025, 1, 23);
const char *const kUser = "planilha";
const char *const kPassword = "planilha-senha";
const char *const kRolePassword = "Papel_2025";

// Reads back a file of ";"-separated fields with quoted fields, as the writer makes them.
std::vector<QStringList> readCsv(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    // A mark left in front would become part of the first header field, and the comparison with
    // "Data do Abate" would fail.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    // This flag outlives line ends: while it is set, a semicolon or a CR LF is field text and
    // closes neither field nor row.
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Two quotes inside a quoted field stand for one. At the end of "Câmara ""A""" the
            // first two of the three quotes add one to the field and the third closes it.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(';')) {
            row << field;
            // The field before the line end is pushed even when empty, so a row ending in ";"
            // keeps its empty last column. A lone CR or LF is not a row end and falls through to
            // the plain text branch.
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            row << field;
            field.clear();
            rows.push_back(row);
            row.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // A file cut short after its last row leaves text or fields pending here. EXPECT is used
    // because gtest's ASSERT macros need a function that returns void, and this one returns the
    // rows.
    EXPECT_TRUE(field.isEmpty() && row.isEmpty()) << "the last line ends with CR LF";
    return rows;
}

// Every half carcass an item list prints, as "SEQUENCIAL-BANDA", read from the page dump: a
// band cell is an "A" or "B" centred under a "Banda" caption; its sequence is the text on
// the same line centred under the nearest "Seq." caption.
QStringList printedHalves(const QByteArray &json)
{
    // One printed text with its position. Captions and cells differ in width, so columns are
    // matched by their centres and not by their left edges.
    struct Text
    {
        QString text;
        double x, y, w;
        double centre() const { return x + w / 2; }
    };
    QStringList halves;
    const QJsonArray pages = QJsonDocument::fromJson(json).object().value(QStringLiteral("pages")).toArray();
    for (const QJsonValue &page : pages) {
        std::vector<Text> texts, bands, seqs;
        for (const QJsonValue &v : page.toObject().value(QStringLiteral("items")).toArray()) {
            const QJsonObject o = v.toObject();
            if (!o.contains(QStringLiteral("text")))
                continue;
            const Text t{o.value(QStringLiteral("text")).toString(), o.value(QStringLiteral("x")).toDouble(),
                         o.value(QStringLiteral("y")).toDouble(), o.value(QStringLiteral("w")).toDouble()};
            texts.push_back(t);
            if (t.text == QLatin1String("Banda"))
                bands.push_back(t);
            if (t.text == QLatin1String("Seq."))
                seqs.push_back(t);
        }
        for (const Text &t : texts) {
            if (t.text != QLatin1String("A") && t.text != QLatin1String("B"))
                continue;
            // This tells band cells from any other lone "A" or "B" on the page: the letter must
            // lie below a "Banda" caption, with centres less than 300 units apart.
            const auto under = std::find_if(bands.begin(), bands.end(), [&](const Text &b) {
                return std::abs(b.centre() - t.centre()) < 300 && t.y > b.y;
            });
            if (under == bands.end())
                continue;
            // A page can hold several caption pairs, so the cell takes the sequence column closest
            // to it sideways. With no "Seq." caption on the page this gives end(), which is
            // reported as a failure so that the half is not dropped silently.
            const auto seq = std::min_element(seqs.begin(), seqs.end(), [&](const Text &a, const Text &b) {
                return std::abs(a.centre() - t.centre()) < std::abs(b.centre() - t.centre());
            });
            if (seq == seqs.end()) {
                ADD_FAILURE() << "a band cell without a sequence column";
                continue;
            }
            // This stays empty when no text on the line matches, which yields "-A" or "-B". Such
            // an entry matches no row with a sequence, so the comparison fails visibly. If several
            // texts match, the last one wins.
            QString sequence;
            for (const Text &s : texts)
                if (std::abs(s.y - t.y) < 200 && std::abs(s.centre() - seq->centre()) < 300)
                    sequence = s.text;
            halves << sequence + QLatin1Char('-') + t.text;
        }
    }
    // The order is textual, so "10-A" comes before "9-A". That is enough because halvesOf sorts
    // the same way; duplicates stay in the list and are compared too.
    halves.sort();
    return halves;
}

// The workbook as the reader script prints it: per sheet "freeze", "filter", "headerBold" and
// "rows" of [type, value, number format] cells.
QJsonObject readXlsx(const QString &path)
{
    QProcess reader;
    // The arguments go as a list, with no shell between, so a path with spaces needs no quoting.
    reader.start(QStringLiteral(R10_PYTHON3), {QStringLiteral(R10_XLSX_READER), path});
    EXPECT_TRUE(reader.waitForFinished(60000));
    // The exit code means something only once the process has ended, hence the wait first. On a
    // failure the function still returns, usually with an empty object, and the callers then see
    // sheets without rows.
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

QJsonArray sheetRows(const QJsonObject &book, const char *sheet)
{
    // A missing sheet or key gives an empty array and not an error, so callers check the size
    // before they index. Row 0 is the header.
    return book.value(QString::fromLatin1(sheet)).toObject().value(QStringLiteral("rows")).toArray();
}

// A cell as the CSV writes it: dates and moments dd/mm/yyyy[ hh:mm:ss], numbers with two decimals
// and a comma, texts as they are.
QString asCsvText(const QJsonValue &cell)
{
    // An empty workbook cell arrives as null and equals an empty CSV field. An index past the end
    // of a row gives undefined instead, which runs through the code below and ends as an empty
    // text as well.
    if (cell.isNull())
        return QString();
    const QJsonArray c = cell.toArray();
    const QString type = c.at(0).toString();
    // The value always carries a time, so the cell's number format decides whether it is shown:
    // "dd/mm/yyyy hh:mm:ss" contains "hh" and gives a moment, "dd/mm/yyyy" gives the date alone.
    if (type == QLatin1String("d")) {
        const QDateTime m = QDateTime::fromString(c.at(1).toString(), Qt::ISODate);
        return m.toString(c.at(2).toString().contains(QLatin1String("hh"))
                              ? QStringLiteral("dd/MM/yyyy hh:mm:ss")
                              : QStringLiteral("dd/MM/yyyy"));
    }
    // QString::number ignores the locale and writes a point, so 5.6 becomes "5.60" and then "5,60"
    // under any process setting.
    if (type == QLatin1String("n"))
        return QString::number(c.at(1).toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    return c.at(1).toString();
}

// Every text of the page dump.
QSet<QString> dumpTexts(const QByteArray &json)
{
    // A set, because the tests ask only whether a text is printed, not where or how often. Texts
    // are trimmed so that padding on the page does not hide a match.
    QSet<QString> texts;
    for (const QJsonValue &page :
         QJsonDocument::fromJson(json).object().value(QStringLiteral("pages")).toArray())
        for (const QJsonValue &v : page.toObject().value(QStringLiteral("items")).toArray())
            if (v.toObject().contains(QStringLiteral("text")))
                texts << v.toObject().value(QStringLiteral("text")).toString().trimmed();
    return texts;
}

// The demo database and the open session are built once for the suite and shared by its tests, so
// a test that changed the data would affect the ones after it. Output files go to a directory
// owned by each test.
class ReportCsv : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The directory holds the database file, so it is created before the session and must
        // outlive it.
        s_dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(s_dir->isValid());
        const QString path = s_dir->filePath(QStringLiteral("demo.db"));
        r10::hostdb::DemoOptions options;
        // Enough animals for the filter test, which demands more than 40 rows; lowering this can
        // leave the lot, chamber and classification cases without data.
        options.headPerDay = 60;
        options.lastDate = kDia;
        options.credentials = {QString::fromLatin1(kUser), QString::fromLatin1(kPassword),
                               QString::fromLatin1(kRolePassword)};
        r10::hostdb::generateDemoDatabase(path, options);
        // This names a file that is never created here, so the tests do not pick up settings
        // through this variable from the machine they run on.
        qputenv("R10_SETTINGS", QFile::encodeName(s_dir->filePath(QStringLiteral("absent.ini"))));
        qputenv("R10_ROLE_PASSWORD", kRolePassword);
        s_session = std::make_unique<r10::session::TGlobal_Library>(nullptr);
        auto &p = s_session->DBXConnection->Params();
        // The user and password must be the ones given to the generator above, since the database
        // was made with those credentials.
        p.SetValue(QStringLiteral("Database"), QStringLiteral("sqlite:") + path);
        p.SetValue(QStringLiteral("User_Name"), QString::fromLatin1(kUser));
        p.SetValue(QStringLiteral("Password"), QString::fromLatin1(kPassword));
        p.SetValue(QStringLiteral("DEFAULT COMPANY"), QStringLiteral("1"));
        s_session->DBXConnection->Open();
        // The role password is wanted only up to the opening of the connection. Clearing it here
        // keeps it out of the environment that the reader processes started later inherit.
        qunsetenv("R10_ROLE_PASSWORD");
        // A reading not taken yet: the demo day has none.
        r10::data::Query q(&conexao());
        q.SetSQL({QStringLiteral(
            "UPDATE VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM SET VALOR_PH = NULL "
            "WHERE ID_HISTORICO_ABERTURA_CAMARA_ITEM = (SELECT MIN(I.ID_HISTORICO_ABERTURA_CAMARA_ITEM) "
            "FROM VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM I, VELTO_PEC.HISTORICO_ABERTURA_CAMARA H "
            "WHERE I.ID_HISTORICO_ABERTURA_CAMARA = H.ID_HISTORICO_ABERTURA_CAMARA "
            "AND H.DATA_ABATE = :D AND H.ID_LINHA_PRODUCAO = 1)")});
        q.ParamByName(QStringLiteral("D")).SetAsDate(kDia);
        q.ExecSQL();
    }
    static void TearDownTestSuite()
    {
        // The session goes first so that the database is no longer in use when its directory is
        // deleted.
        s_session.reset();
        s_dir.reset();
    }

    static r10::data::Connection &conexao() { return *s_session->DBXConnection; }

    // The chamber codes with an opening on the day, in code order.
    static QStringList camarasDoDia()
    {
        r10::data::Query q(&conexao());
        // DISTINCT, because a chamber opened twice on the day has two history rows but is one
        // filter value.
        q.SetSQL(
            {QStringLiteral("SELECT DISTINCT C.CODIGO_CAMARA FROM VELTO_PEC.HISTORICO_ABERTURA_CAMARA H, "
                            "VELTO_MAT.CAMARA C WHERE H.ID_CAMARA = C.ID_CAMARA AND H.DATA_ABATE = :D "
                            "ORDER BY C.CODIGO_CAMARA")});
        q.ParamByName(QStringLiteral("D")).SetAsDate(kDia);
        q.Open();
        QStringList codes;
        for (q.First(); !q.Eof(); q.Next())
            codes << q.Fields(0).AsString();
        return codes;
    }

    struct Run
    {
        // The only member filled in when the run had no data; a test must look at semDados before
        // it uses the others.
        ResultadoRelatorio resultado;
        std::vector<QStringList> rows; // header first
        QStringList printed;
        QJsonObject book;    // the workbook of the same run
        QSet<QString> texts; // every text on the pages
    };

    // The request is taken by value, so the caller's copy stays as it was. The day and the three
    // paths are overwritten here; a test sets only filters.
    Run run(PedidoRelatorio pedido)
    {
        pedido.dataAbate = kDia;
        pedido.arquivoCsv = m_out.filePath(QStringLiteral("dia.csv"));
        pedido.arquivoDump = m_out.filePath(QStringLiteral("dia.json"));
        pedido.arquivoXlsx = m_out.filePath(QStringLiteral("dia.xlsx"));
        // A test may call run several times with the same directory. Without the removal, a run
        // that failed to write a file would be judged by the file of the run before.
        QFile::remove(pedido.arquivoCsv);
        QFile::remove(pedido.arquivoDump);
        QFile::remove(pedido.arquivoXlsx);
        Run r;
        r.resultado = r10::reports::GeraRelatorioArquivo(pedido, &conexao());
        // With no data no files are expected, so opening them below would report false failures.
        if (r.resultado.semDados)
            return r;
        QFile csv(pedido.arquivoCsv), dump(pedido.arquivoDump);
        EXPECT_TRUE(csv.open(QIODevice::ReadOnly));
        EXPECT_TRUE(dump.open(QIODevice::ReadOnly));
        r.rows = readCsv(csv.readAll());
        const QByteArray json = dump.readAll();
        r.printed = printedHalves(json);
        r.texts = dumpTexts(json);
        r.book = readXlsx(pedido.arquivoXlsx);
        return r;
    }

    // "SEQUENCIA-BANDA" of every data row.
    static QStringList halvesOf(const std::vector<QStringList> &rows)
    {
        // Columns 8 and 9 are "Sequência" and "Banda" in the header. value() gives an empty text
        // for a short row where operator[] would assert.
        QStringList halves;
        for (size_t i = 1; i < rows.size(); ++i)
            halves << rows[i].value(8) + QLatin1Char('-') + rows[i].value(9);
        halves.sort();
        return halves;
    }

    // gtest builds a new fixture object for each test, so each test starts with an empty
    // directory.
    QTemporaryDir m_out;

private:
    // Held by pointer so that creation and destruction happen in the suite's set-up and tear-down,
    // in a chosen order, and not at program start and exit.
    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline std::unique_ptr<r10::session::TGlobal_Library> s_session;
};

// Each filter is run once and its outputs are held against each other: the counts the run reports,
// the CSV rows, the halves found on the pages and the typed cells of the workbook.
TEST_F(ReportCsv, OneRowPerPrintedHalfCarcassUnderEveryFilter)
{
    // Lots and enablements come from the unfiltered day, so every filter keeps some rows.
    const Run todos = run({});
    ASSERT_FALSE(todos.resultado.semDados);
    // The floor keeps the comparisons below from passing on a nearly empty day.
    ASSERT_GT(todos.rows.size(), 40u);
    QStringList lotes, habilitacoes;
    for (size_t i = 1; i < todos.rows.size(); ++i) {
        // Collects the distinct lots in order of first appearance. At least two are needed because
        // the "two lots" case takes the first two.
        if (!lotes.contains(todos.rows[i].value(7)))
            lotes << todos.rows[i].value(7);
        if (!habilitacoes.contains(todos.rows[i].value(10)))
            habilitacoes << todos.rows[i].value(10);
    }
    ASSERT_GE(lotes.size(), 2);
    const QStringList camaras = camarasDoDia();
    ASSERT_GE(camaras.size(), 2);

    // An empty list means no filter of that kind. The name in porque labels the failures of the
    // case.
    struct Caso
    {
        const char *porque;
        int situacao;
        QStringList habilitacoes, lotes, camaras;
    };
    const std::vector<Caso> casos = {
        {"Todas", 2, {}, {}, {}},
        {"Conforme", 0, {}, {}, {}},
        {"Não Conforme", 1, {}, {}, {}},
        {"one enablement", 2, {habilitacoes.first()}, {}, {}},
        {"two lots", 2, {}, lotes.mid(0, 2), {}},
        {"one chamber", 2, {}, {}, {camaras.first()}},
        {"everything at once", 0, {habilitacoes.first()}, lotes.mid(0, 2), camaras},
    };
    // Holds row counts only for the cases without enablement, lot or chamber filters. A case that
    // printed nothing leaves no entry; operator[] then gives 0 and the checks after the loop fail.
    std::map<int, qsizetype> porSituacao;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.porque);
        PedidoRelatorio pedido;
        pedido.situacao = c.situacao;
        pedido.habilitacoes = c.habilitacoes;
        pedido.lotes = c.lotes;
        pedido.camaras = c.camaras;
        const Run r = run(pedido);
        if (r.resultado.semDados)
            continue; // a combination with nothing to print writes nothing at all
        ASSERT_FALSE(r.rows.empty());
        const qsizetype linhas = static_cast<qsizetype>(r.rows.size()) - 1;
        EXPECT_EQ(r.resultado.linhasCsv, linhas);
        EXPECT_EQ(linhas, r.printed.size()) << "rows against the half carcasses on the pages";
        // Equal counts could hide one half missing and another printed twice; comparing the sorted
        // lists finds both.
        EXPECT_EQ(halvesOf(r.rows), r.printed);
        EXPECT_EQ(r.resultado.linhasXlsx, linhas);
        // The workbook holds the CSV's rows, cell for cell, typed.
        const QJsonArray leituras = sheetRows(r.book, "Leituras");
        // This must stop the test on a mismatch, because the loop below uses the workbook's row
        // index on the CSV rows.
        ASSERT_EQ(leituras.size(), static_cast<qsizetype>(r.rows.size()));
        for (qsizetype i = 0; i < leituras.size(); ++i) {
            QStringList textos;
            const QJsonArray linha = leituras.at(i).toArray();
            // The header gives the column count, so an empty last cell is compared as well. The
            // loop starts at row 0, which puts the header through the same check.
            for (qsizetype j = 0; j < static_cast<qsizetype>(r.rows[0].size()); ++j)
                textos << asCsvText(linha.at(j));
            EXPECT_EQ(textos, r.rows[size_t(i)]) << "row " << i;
        }
        for (size_t i = 1; i < r.rows.size(); ++i) {
            if (!c.habilitacoes.isEmpty()) {
                EXPECT_TRUE(c.habilitacoes.contains(r.rows[i].value(10)));
            }
            if (!c.lotes.isEmpty()) {
                EXPECT_TRUE(c.lotes.contains(r.rows[i].value(7)));
            }
        }
        if (c.habilitacoes.isEmpty() && c.lotes.isEmpty() && c.camaras.isEmpty())
            porSituacao[c.situacao] = linhas;
    }
    EXPECT_GT(porSituacao[0], 0);
    EXPECT_GT(porSituacao[1], 0);
    // A record not yet classified passes only under "Todas".
    EXPECT_LE(porSituacao[0] + porSituacao[1], porSituacao[2]);
    // Strictly fewer: if the "Conforme" filter were ignored, both counts would be equal and the
    // check above alone might not show why.
    EXPECT_LT(porSituacao[0], porSituacao[2]);
}

TEST_F(ReportCsv, ValuesAreWrittenTheWayABrazilianSpreadsheetReadsThem)
{
    const Run r = run({});
    ASSERT_FALSE(r.resultado.semDados);
    ASSERT_GT(r.rows.size(), 1u);
    // This fixes the column order that the tests rely on through bare indices, such as 7 for the
    // lot, 12 for the pH and 19 for the carcass classification. Moving a column means changing
    // those indices too.
    EXPECT_EQ(r.rows[0], (QStringList{QStringLiteral("Data do Abate"),
                                      QStringLiteral("Linha Produção"),
                                      QStringLiteral("Câmara"),
                                      QStringLiteral("Fechamento"),
                                      QStringLiteral("Abertura"),
                                      QStringLiteral("Data Início Coleta"),
                                      QStringLiteral("Data Final Coleta"),
                                      QStringLiteral("Lote"),
                                      QStringLiteral("Sequência"),
                                      QStringLiteral("Banda"),
                                      QStringLiteral("Habilitação"),
                                      QStringLiteral("SISBOV"),
                                      QStringLiteral("pH"),
                                      QStringLiteral("Conforme Para"),
                                      QStringLiteral("Motivo Desclassificação"),
                                      QStringLiteral("Classificação"),
                                      QStringLiteral("Maturação"),
                                      QStringLiteral("Faixa de pH Aceita"),
                                      QStringLiteral("Classificação da Meia Carcaça"),
                                      QStringLiteral("Classificação da Carcaça (filtro Situação)")}));
    const QRegularExpression date(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
    const QRegularExpression moment(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"));
    // Requires a comma and exactly two decimals: "5,62" passes, "5.62" and "5,6" do not.
    const QRegularExpression ph(QStringLiteral("^\\d+,\\d\\d$"));
    int withAnomalies = 0;
    for (size_t i = 1; i < r.rows.size(); ++i) {
        const QStringList &row = r.rows[i];
        ASSERT_EQ(row.size(), 20);
        EXPECT_EQ(row[0], QStringLiteral("23/01/2025"));
        EXPECT_TRUE(moment.match(row[3]).hasMatch()) << row[3].toStdString();
        EXPECT_TRUE(moment.match(row[4]).hasMatch()) << row[4].toStdString();
        EXPECT_TRUE(row[12].isEmpty() || ph.match(row[12]).hasMatch()) << row[12].toStdString();
        EXPECT_TRUE(row[9] == QLatin1String("A") || row[9] == QLatin1String("B"));
        // Counted so that the separator check on the next line is known to have met real codes and
        // not just empty fields.
        withAnomalies += row[14].isEmpty() ? 0 : 1;
        // Matches a comma followed directly by a character: "10,13" fails, "10, 13" passes.
        EXPECT_FALSE(row[14].contains(QRegularExpression(QStringLiteral(",\\S")))) << "codes apart by \", \"";
        EXPECT_TRUE(row[16] == QStringLiteral("MATURAÇÃO") || row[16] == QStringLiteral("SEM MATURAÇÃO"));
        EXPECT_EQ(row[18], row[15]) << "the half carcass's own classification, repeated under its name";
    }
    EXPECT_TRUE(date.match(r.rows[1][0]).hasMatch());
    EXPECT_GT(withAnomalies, 0) << "the demo day has disqualified halves";
}

TEST_F(ReportCsv, WorkbookCellsAreTypedSoASpreadsheetKeepsThem)
{
    const Run r = run({});
    ASSERT_FALSE(r.resultado.semDados);
    const QJsonObject book = r.book;
    EXPECT_EQ(
        book.value(QStringLiteral("sheets")).toArray(),
        (QJsonArray{QStringLiteral("Leituras"), QStringLiteral("Aberturas"), QStringLiteral("Filtros")}));
    EXPECT_EQ(book.value(QStringLiteral("title")).toString(),
              QStringLiteral("R10 - Registro de pH em Meias Carcaças - 23/01/2025"));
    const QJsonArray leituras = sheetRows(book, "Leituras");
    ASSERT_GT(sheetRows(book, "Aberturas").size(), 1);
    const struct
    {
        // The filter range must cover the header and every row: T is the 20th column and K the
        // 11th, and %1 takes the row count with the header, so 61 rows give "A1:T61". A null
        // filter leaves that sheet's range unchecked.
        const char *sheet, *filter;
    } layouts[] = {{"Leituras", "A1:T%1"}, {"Aberturas", "A1:K%1"}, {"Filtros", nullptr}};
    for (const auto &l : layouts) {
        SCOPED_TRACE(l.sheet);
        const QJsonObject sheet = book.value(QString::fromLatin1(l.sheet)).toObject();
        EXPECT_EQ(sheet.value(QStringLiteral("freeze")).toString(), QStringLiteral("A2"));
        EXPECT_TRUE(sheet.value(QStringLiteral("headerBold")).toBool());
        if (l.filter) {
            EXPECT_EQ(
                sheet.value(QStringLiteral("filter")).toString(),
                QString::fromLatin1(l.filter).arg(sheet.value(QStringLiteral("rows")).toArray().size()));
        }
        for (const QJsonValue &w : sheet.value(QStringLiteral("widths")).toArray())
            EXPECT_GE(w.toDouble(), 6.0) << "every column is set wide enough to read";
    }

    // One row of each kind that a spreadsheet would misread if it were not typed.
    struct Caso
    {
        // escolhe looks at the CSV text to find the first fitting row; the workbook cell at the
        // same row and column is then checked. This relies on both files holding the same rows in
        // the same order.
        const char *porque;
        int coluna;
        std::function<bool(const QString &csv)> escolhe;
        const char *tipo; // null: an empty cell
        const char *formato;
    };
    // As numbers, a leading zero would be lost and lots or sequences would be open to arithmetic,
    // so these expect the text type "s" with the text format "@".
    const Caso casos[] = {
        {"a SISBOV with a leading zero", 11, [](const QString &v) { return v.startsWith(QLatin1Char('0')); },
         "s", "@"},
        {"an anomaly list of two codes", 14,
         [](const QString &v) { return v.count(QStringLiteral(", ")) == 1; }, "s", "@"},
        {"a pH not read", 12, [](const QString &v) { return v.isEmpty(); }, nullptr, nullptr},
        {"a pH read", 12, [](const QString &v) { return !v.isEmpty(); }, "n", "0.00"},
        {"a moment", 3, [](const QString &v) { return !v.isEmpty(); }, "d", "dd/mm/yyyy hh:mm:ss"},
        {"the slaughter date", 0, [](const QString &v) { return !v.isEmpty(); }, "d", "dd/mm/yyyy"},
        {"a lot number", 7, [](const QString &v) { return !v.isEmpty(); }, "s", "@"},
        {"a sequence", 8, [](const QString &v) { return !v.isEmpty(); }, "s", "@"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.porque);
        size_t i = 1;
        // Stops at the first match; reaching the end means the demo day lacks such a row, and the
        // assertion says so before the index is used.
        while (i < r.rows.size() && !c.escolhe(r.rows[i].value(c.coluna)))
            ++i;
        ASSERT_LT(i, r.rows.size()) << "the day has such a row";
        const QJsonValue cell = leituras.at(qsizetype(i)).toArray().at(c.coluna);
        if (!c.tipo) {
            EXPECT_TRUE(cell.isNull());
            continue;
        }
        // An empty cell is null and would otherwise read as empty type and format texts; this
        // gives the clearer failure.
        ASSERT_TRUE(cell.isArray());
        EXPECT_EQ(cell.toArray().at(0).toString(), QString::fromLatin1(c.tipo));
        EXPECT_EQ(cell.toArray().at(2).toString(), QString::fromLatin1(c.formato));
        EXPECT_EQ(asCsvText(cell), r.rows[i].value(c.coluna));
    }
}

TEST_F(ReportCsv, WorkbookNumbersDoNotFollowTheProcesssDecimalComma)
{
    // A locale whose decimal point is a comma, as Qt sets one from a Brazilian environment.
    const char *comma = nullptr;
    for (const char *name : {"pt_BR.UTF-8", "pt_BR.utf8", "de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8"}) {
        // Copied into a string because a later setlocale call may overwrite the text behind the
        // returned pointer.
        const std::string before = std::setlocale(LC_NUMERIC, nullptr);
        // setlocale returns null for a locale that is not installed and changes nothing. The
        // decimal point is checked too, since a name alone does not prove a comma.
        if (std::setlocale(LC_NUMERIC, name) && *std::localeconv()->decimal_point == ',') {
            comma = name;
            break;
        }
        // Undoes a locale that was accepted but has no decimal comma. When one is found, the break
        // skips this and leaves it active for the run.
        std::setlocale(LC_NUMERIC, before.c_str());
    }
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    // The workbook is written with the comma in force. Were a number stored as "5,60" in place of
    // "5.60", the cell would not come back as the number it should be.
    const Run r = run({});
    const std::string after = std::setlocale(LC_NUMERIC, nullptr);
    // The locale is read first and reset straight after, ahead of the first ASSERT, which may
    // leave the test early and would let the comma reach later tests.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(after, std::string(comma)) << "the process's locale is put back";
    ASSERT_FALSE(r.resultado.semDados);
    const QJsonArray leituras = sheetRows(r.book, "Leituras");
    int numbers = 0;
    for (qsizetype i = 1; i < leituras.size(); ++i) {
        const QJsonValue ph = leituras.at(i).toArray().at(12);
        if (ph.isNull())
            continue;
        EXPECT_EQ(ph.toArray().at(0).toString(), QStringLiteral("n"));
        EXPECT_EQ(asCsvText(ph), r.rows[size_t(i)].value(12));
        ++numbers;
    }
    // Guards against a pass in which every pH cell was empty and the loop compared nothing.
    EXPECT_GT(numbers, 0);
}

TEST_F(ReportCsv, WorkbookOpeningsAndFiltersAgreeWithThePages)
{
    PedidoRelatorio pedido;
    pedido.situacao = 1;
    const Run r = run(pedido);
    ASSERT_FALSE(r.resultado.semDados);
    const QJsonArray aberturas = sheetRows(r.book, "Aberturas");
    ASSERT_GE(aberturas.size(), 2);
    // Rows of Leituras per chamber, to check each opening's counts.
    std::map<QString, int> porCamara;
    for (size_t i = 1; i < r.rows.size(); ++i)
        ++porCamara[r.rows[i].value(2)];
    // Sums the approved and rejected halves per chamber, adding up several openings of one
    // chamber. The map comparison also needs the same chambers on both sides, so an opening
    // without any rows in Leituras fails.
    std::map<QString, int> contadas;
    for (qsizetype i = 1; i < aberturas.size(); ++i) {
        const QJsonArray a = aberturas.at(i).toArray();
        const QString camara = asCsvText(a.at(0));
        SCOPED_TRACE(camara.toStdString());
        // These columns are printed just as asCsvText writes them; the numeric ones from 7 on need
        // their own handling below.
        for (int coluna : {0, 1, 2, 3, 6})
            EXPECT_TRUE(r.texts.contains(asCsvText(a.at(coluna))))
                << "printed: " << asCsvText(a.at(coluna)).toStdString();
        // A whole number on the pages, so it is converted by itself; asCsvText would turn 12 into
        // "12,00".
        EXPECT_TRUE(r.texts.contains(QString::number(a.at(8).toArray().at(1).toInt())));
        // Total Horas printed "HH:hh" (hundredths of an hour) and the same span as a number.
        const double horas = a.at(7).toArray().at(1).toDouble();
        // Twelve and a half hours are 12.5 as a number, "12.50" with two decimals and "12:50" as
        // printed: the part after the colon is hundredths, not minutes.
        EXPECT_EQ(QString::number(horas, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(':')),
                  asCsvText(a.at(6)));
        contadas[camara] += a.at(9).toArray().at(1).toInt() + a.at(10).toArray().at(1).toInt();
    }
    EXPECT_EQ(contadas, porCamara) << "approved and rejected add up to the opening's printed halves";

    QMap<QString, QString> filtros;
    const QJsonArray f = sheetRows(r.book, "Filtros");
    // Each row after the header is a name and a value, gathered in a map so that the checks do not
    // depend on the order of the rows.
    for (qsizetype i = 1; i < f.size(); ++i)
        filtros[asCsvText(f.at(i).toArray().at(0))] = asCsvText(f.at(i).toArray().at(1));
    EXPECT_EQ(filtros.value(QStringLiteral("Data do Abate")), QStringLiteral("23/01/2025"));
    EXPECT_EQ(filtros.value(QStringLiteral("Situação")), QStringLiteral("Não Conforme"));
    for (const char *printed :
         {"Situação", "Habilitações", "Lotes", "Câmaras", "Assinatura", "Linha Produção"}) {
        SCOPED_TRACE(printed);
        const QString valor = filtros.value(QString::fromUtf8(printed));
        // Checked first because a missing name also gives an empty text, which must not count as a
        // value found on the pages.
        EXPECT_FALSE(valor.isEmpty());
        EXPECT_TRUE(r.texts.contains(valor)) << valor.toStdString() << " is on the pages";
    }
    EXPECT_FALSE(filtros.value(QStringLiteral("Emissão")).isEmpty());
    EXPECT_TRUE(filtros.value(QStringLiteral("Versão")).startsWith(QStringLiteral("R10 - Registro de pH")));
    // "Não Conforme" keeps carcasses not classified "EX"; their halves may be.
    for (size_t i = 1; i < r.rows.size(); ++i)
        EXPECT_NE(r.rows[i].value(19), QStringLiteral("EX"));
}

TEST_F(ReportCsv, ARunWithNothingToPrintWritesNoFile)
{
    PedidoRelatorio pedido;
    // A lot that the demo day is expected not to have, so the filter leaves nothing to print.
    pedido.lotes = {QStringLiteral("9999")};
    const Run r = run(pedido);
    EXPECT_TRUE(r.resultado.semDados);
    EXPECT_FALSE(QFile::exists(m_out.filePath(QStringLiteral("dia.csv"))));
    EXPECT_FALSE(QFile::exists(m_out.filePath(QStringLiteral("dia.xlsx"))));
}

// An input and the exact text expected for it. Both are UTF-8 literals and go through fromUtf8,
// which keeps the accented cases intact.
struct CampoCase
{
    const char *valor;
    const char *escrito;
};

TEST(CsvField, QuotedOnlyWhereASpreadsheetWouldMisreadIt)
{
    // Quotes are expected for a semicolon, a quote, a CR or LF, and a space at either end. A comma
    // needs none because the separator is the semicolon. In the "Câmara" case both inner quotes
    // are doubled and one more is put at each end.
    const CampoCase cases[] = {
        {"UE, HIL, EUA", "UE, HIL, EUA"},
        {"5,62", "5,62"},
        {"", ""},
        {"Linha 1; abate", "\"Linha 1; abate\""},
        {"Câmara \"A\"", "\"Câmara \"\"A\"\"\""},
        {"duas\nlinhas", "\"duas\nlinhas\""},
        {"fim\r", "\"fim\r\""},
        {" 12", "\" 12\""},
        {"12 ", "\"12 \""},
    };
    for (const CampoCase &c : cases) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(r10::reports::campoCsv(QString::fromUtf8(c.valor)), QString::fromUtf8(c.escrito));
    }
}

TEST(CsvField, TextsASpreadsheetWouldRunAsFormulasAreKeptAsText)
{
    // An apostrophe goes in front when the text starts with =, +, -, @, a tab or a CR. Signed
    // plain numbers such as "-12" and "+3,5" are left alone, but a lone "-" is not a number and
    // gets one. An equals sign further in, as in "UE = HIL", does no harm.
    const CampoCase cases[] = {
        {"=HYPERLINK(\"http://x\";\"Lote\")", "'=HYPERLINK(\"http://x\";\"Lote\")"},
        {"+55 11", "'+55 11"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\t=1+1", "'\t=1+1"},
        {"\r=1+1", "'\r=1+1"},
        {"-12", "-12"},
        {"+3,5", "+3,5"},
        {"-", "'-"},
        {"UE = HIL", "UE = HIL"},
        {"", ""},
    };
    for (const CampoCase &c : cases) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(r10::reports::celulaTexto(QString::fromUtf8(c.valor)), QString::fromUtf8(c.escrito));
    }
}

TEST(CsvField, AnomalyListsAreWrittenSoNoSpreadsheetReadsADecimal)
{
    // With a decimal comma, "10,13" would be read as one number a little over ten; the space after
    // the comma makes it a list. Spaces already there are not doubled, and the empty piece after
    // the comma in "4," is dropped.
    const CampoCase cases[] = {
        {"10,13", "10, 13"}, {"10,20", "10, 20"}, {"7", "7"}, {"", ""}, {"1, 2,3", "1, 2, 3"}, {"4,", "4"},
    };
    for (const CampoCase &c : cases) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(r10::reports::listaAnomalias(QString::fromUtf8(c.valor)), QString::fromUtf8(c.escrito));
    }
}

TEST(CsvField, AWholeFileRoundTripsThroughAReader)
{
    r10::reports::PlanilhaMeiasCarcacas planilha;
    planilha.cabecalho = {QStringLiteral("Câmara"), QStringLiteral("pH")};
    // The first row carries the separator and quotes inside a field; the second has a line end
    // inside a field and an empty last field.
    planilha.linhas = {{QStringLiteral("1 - \"Fria\"; leste"), QStringLiteral("5,60")},
                       {QStringLiteral("duas\r\nlinhas"), QString()}};
    const QByteArray bytes = r10::reports::textoCsv(planilha);
    // Checked on the raw bytes, because readCsv removes the mark when present but does not
    // complain when it is absent.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const std::vector<QStringList> rows = readCsv(bytes);
    // The header and two rows. Had the CR LF inside "duas\r\nlinhas" been written without quotes,
    // the reader would split that row and return four.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], planilha.cabecalho);
    EXPECT_EQ(rows[1], planilha.linhas[0]);
    EXPECT_EQ(rows[2], planilha.linhas[1]);
}

} // namespace
