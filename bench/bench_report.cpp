// The pH report on a demo day at 5,000 and 10,000 head: the report's statements run alone with
// the run's parameters (the floor), the full generation with every band event, and the PDF.
// Beside each stage, in the same run, what the same work costs at best here: one hand-written
// SQLite query of the same item rows, a layout-only pass over the same texts, the same items
// written into fresh page memory and a bare QPdfWriter drawText replay of the same pages; each as
// a ratio, so a change is judged in one
// sitting. Then each file output alone, in a process of its own so that each peak is its own:
// the workbook against the CSV (time) and the PDF (peak memory). Prints figures side by side; not
// a pass/fail check. "bench_report --outputs" runs only that last part.
#include "BenchDemo.h"
#include "ProcessFigures.h"
#include "XlsxFloor.h"
#include "data/ClientDataSet.h"
#include "data/Query.h"
#include "reportkit/GlyphTable.h"
#include "reportkit/PagePainter.h"
#include "reportkit/TextMeasure.h"
#include "reports/R10Controls.h"
#include "reports/R10Estatisticas.h"
#include "reports/R10RelatorioArquivo.h"
#include "reports/R10Statements.h"
#include "reports/RMapaRegistroPHV6.h"
#include "session/DatabaseRoutines.h"
#include "tools/r10host/HeapPolicy.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <time.h>

namespace {

namespace sql = r10::reports::sql;
using benchdemo::kDay;
using benchfigures::peakMiB;
using r10::data::Query;

void bindFilters(Query &q)
{
    q.ParamByName(QStringLiteral("SITUACAO")).SetAsInteger(2);
    q.ParamByName(QStringLiteral("FILTRARPROCEDENCIA")).SetAsInteger(0);
    q.ParamByName(QStringLiteral("FILTRARLOTE")).SetAsInteger(0);
}

long long ms(qint64 nanoseconds)
{
    return static_cast<long long>(nanoseconds / 1000000);
}

// The process's CPU time: on a machine shared with other work, wall figures swing by several
// times while this one holds.
qint64 cpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

template <typename Work> qint64 cpuOf(Work &&work)
{
    const qint64 start = cpuNs();
    work();
    return cpuNs() - start;
}

// Where the floor's time goes, statement by statement; nanoseconds, summed over many short runs.
struct Floor
{
    qint64 master = 0, items = 0, keys = 0, lots = 0, totals = 0, legend = 0, grand = 0;
    qint64 total() const { return master + items + keys + lots + totals + legend + grand; }
    QList<qint64> openings;
    QStringList itemRows; // sorted, as statementRows() gives them
};

QStringList statementRows(Query &items);

class Lap
{
public:
    Lap() { m_timer.start(); }
    qint64 next()
    {
        const qint64 now = m_timer.nsecsElapsed();
        const qint64 lap = now - m_last;
        m_last = now;
        return lap;
    }

private:
    QElapsedTimer m_timer;
    qint64 m_last = 0;
};

// Every statement the report sends for this day, once each as the run and events would, with
// the key-table writes; no report, no datasets beyond the queries.
Floor floorOf(r10::data::Connection &c, double line)
{
    Floor f;
    Lap t;
    r10::session::DeleteClausulaIn(c, 8);
    for (int key : {2, 3, 4})
        r10::session::DeleteClausulaIn(c, key);
    Query master(&c);
    master.SetSQL(sql::Q_Relatorio());
    master.ParamByName(QStringLiteral("ID_LINHA_PRODUCAO")).SetAsFloat(line);
    master.ParamByName(QStringLiteral("DATA_ABATE")).SetAsDate(kDay);
    master.ParamByName(QStringLiteral("FILTRARCAMARA")).SetAsInteger(0);
    bindFilters(master);
    master.Open();
    QList<qint64> openings, chambers;
    for (master.First(); !master.Eof(); master.Next()) {
        openings << master.FieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).AsLargeInt();
        chambers << master.FieldByName(QStringLiteral("ID_CAMARA")).AsLargeInt();
    }
    f.master = t.next();
    Query items(&c);
    items.SetSQL(sql::Q_RelatorioItemComListas(openings, chambers));
    bindFilters(items);
    items.Open();
    f.items = t.next();
    f.itemRows = statementRows(items);
    f.openings = openings;
    t.next(); // reading the rows back is no statement's cost
    r10::reports::FiltrosExecucao filters;
    filters.idLinhaProducao = line;
    filters.dataAbate = kDay;
    r10::reports::CarregaAnomalias(c, filters);
    f.keys = t.next();
    for (int i = 0; i < openings.size(); ++i) {
        qint64 *parts[] = {&f.lots, &f.totals, &f.legend};
        int k = 0;
        for (const QStringList &text : {sql::Q_Lotes(), sql::Q_Total(), sql::Q_Legenda()}) {
            Query q(&c);
            q.SetSQL(text);
            q.ParamByName(QStringLiteral("Id_Historico_Abertura_Camara"))
                .SetAsFloat(static_cast<double>(openings[i]));
            q.ParamByName(QStringLiteral("id_camara")).SetAsFloat(static_cast<double>(chambers[i]));
            if (q.FindParam(QStringLiteral("SITUACAO")))
                bindFilters(q);
            q.Open();
            *parts[k++] += t.next();
        }
        r10::session::InsertClausulaIn(c, 8, static_cast<double>(openings[i]));
        f.totals += t.next();
    }
    Query totals(&c);
    totals.SetSQL(sql::Q_TotalGeral());
    bindFilters(totals);
    totals.Open();
    Query reasons(&c);
    reasons.SetSQL(sql::qLegendaAnomalias());
    reasons.Open();
    f.grand = t.next();
    return f;
}

// ---- the limits each stage is measured against ----------------------------------------------

QString idList(const QList<qint64> &ids)
{
    QStringList parts;
    for (qint64 id : ids)
        parts << QString::number(id);
    return parts.join(u',');
}

// The item statement's rows written by hand for plain SQLite, destinations and anomaly codes
// included (set-based, no host routine): lot, sequence, band, pH, destinations, enablement and
// reasons of every half carcass of the openings.
QString handWrittenItems(const QList<qint64> &openings)
{
    const QString in = idList(openings);
    return QStringLiteral(
               "WITH recs AS MATERIALIZED (SELECT DISTINCT ID_REGISTRO_ABATE RID"
               "   FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" WHERE ID_HISTORICO_ABERTURA_CAMARA IN "
               "(%1)),"
               " rd AS (SELECT I.ID_REGISTRO_ABATE RID, I.BANDA B, I.VALOR_PH PH, H.MATURACAO = 1 MAT,"
               "   EXISTS (SELECT 1 FROM \"VELTO_PEC.HISTORICO_ANOMALIA\" A"
               "     JOIN \"VELTO_PEC.MOTIVO_DESCLASSIFICACAO\" M ON M.CODIGO = A.CODIGO_ANOMALIA"
               "     WHERE A.ID_REGISTRO_ABATE = I.ID_REGISTRO_ABATE"
               "       AND A.BANDA = CASE I.BANDA WHEN 1 THEN 'A' ELSE 'B' END) DQ,"
               "   ROW_NUMBER() OVER (PARTITION BY I.ID_REGISTRO_ABATE, I.BANDA"
               "     ORDER BY I.ID_HISTORICO_ABERTURA_CAMARA_ITEM DESC) RN"
               "   FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" I"
               "   JOIN \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA\" H"
               "     ON H.ID_HISTORICO_ABERTURA_CAMARA = I.ID_HISTORICO_ABERTURA_CAMARA"
               "   WHERE I.ID_REGISTRO_ABATE IN (SELECT RID FROM recs) AND I.BANDA IN (1, 2)),"
               " en AS MATERIALIZED (SELECT * FROM \"VELTO_PEC.DESTINO_ABATE\" WHERE ATIVO = 1 AND "
               "TIPO_DESTINO = 'P'),"
               " conf AS MATERIALIZED (SELECT rd.RID, rd.B, en.ID_DESTINO_ABATE EID, en.PRIORIDADE PRI, "
               "en.SIGLA"
               "   FROM rd, en WHERE rd.RN = 1 AND rd.PH IS NOT NULL"
               "   AND (rd.DQ = 0 OR en.ACEITA_DESCLASSIFICADA = 1)"
               "   AND CASE WHEN rd.MAT THEN"
               "     (en.MINIMO_PH_MATURADO IS NOT NULL OR en.LIMITE_PH_MATURADO IS NOT NULL)"
               "     AND (en.MINIMO_PH_MATURADO IS NULL OR rd.PH >= en.MINIMO_PH_MATURADO - 1e-9)"
               "     AND (en.LIMITE_PH_MATURADO IS NULL OR rd.PH <= en.LIMITE_PH_MATURADO + 1e-9)"
               "   ELSE (en.MINIMO_PH IS NOT NULL OR en.LIMITE_PH IS NOT NULL)"
               "     AND (en.MINIMO_PH IS NULL OR rd.PH >= en.MINIMO_PH - 1e-9)"
               "     AND (en.LIMITE_PH IS NULL OR rd.PH <= en.LIMITE_PH + 1e-9) END),"
               " dest1 AS MATERIALIZED (SELECT RID, CASE B WHEN 1 THEN 'A' ELSE 'B' END MODO,"
               "   group_concat(SIGLA, ', ') TXT FROM (SELECT * FROM conf ORDER BY RID, B, PRI, SIGLA)"
               "   GROUP BY RID, B),"
               " dest2 AS MATERIALIZED (SELECT RID, 'AB' MODO, group_concat(SIGLA, ', ') TXT FROM"
               "   (SELECT c1.RID, c1.SIGLA FROM conf c1 JOIN conf c2 ON c2.RID = c1.RID AND c2.EID = c1.EID"
               "     AND c2.B = 2 WHERE c1.B = 1 ORDER BY c1.RID, c1.PRI, c1.SIGLA) GROUP BY RID),"
               " dest AS MATERIALIZED (SELECT * FROM dest1 UNION ALL SELECT * FROM dest2),"
               " an AS MATERIALIZED (SELECT DISTINCT A.ID_REGISTRO_ABATE RID, A.BANDA, A.CODIGO_ANOMALIA COD"
               "   FROM \"VELTO_PEC.HISTORICO_ANOMALIA\" A WHERE A.PONTO_CONTROLE = 'PH'"
               "   AND A.ID_REGISTRO_ABATE IN (SELECT RID FROM recs)),"
               " anom AS MATERIALIZED (SELECT RID, BANDA MODO, group_concat(COD, ',') TXT"
               "   FROM (SELECT * FROM an ORDER BY RID, BANDA, COD) GROUP BY RID, BANDA"
               "   UNION ALL SELECT RID, 'AB', group_concat(COD, ',') FROM"
               "   (SELECT DISTINCT RID, COD FROM an ORDER BY RID, COD) GROUP BY RID)"
               " SELECT I.ID_HISTORICO_ABERTURA_CAMARA, L.SEQUENCIA, R.SEQUENCIA_ABATE,"
               "   CASE I.BANDA WHEN 1 THEN 'A' ELSE 'B' END, I.VALOR_PH,"
               "   substr(CASE WHEN T.GRAXARIA = 1 THEN T.MOTIVO_DESCLASSIFICACAO ELSE dest.TXT END, 1, 100),"
               "   DA.SIGLA, substr(anom.TXT, 1, 40)"
               " FROM \"VELTO_PEC.HISTORICO_ABERTURA_CAMARA_ITEM\" I"
               " JOIN \"VELTO_PEC.REGISTRO_ABATE\" R ON R.ID_REGISTRO_ABATE = I.ID_REGISTRO_ABATE"
               " JOIN \"VELTO_PEC.PARAMETROS\" P ON P.CODIGO_EMPRESA = R.CODIGO_EMPRESA"
               " JOIN \"VELTO_PEC.LOTE_ABATE\" L ON L.ID_LOTE_ABATE = R.ID_LOTE_ABATE"
               " LEFT JOIN \"VELTO_PEC.DIA\" D ON D.ID_DIA = R.ID_DIA"
               " JOIN \"VELTO_PEC.DESTINO_ABATE\" DA ON DA.ID_DESTINO_ABATE = CASE I.BANDA"
               "   WHEN 1 THEN COALESCE(R.PROCEDENCIA_PH, L.ID_DESTINO_ABATE)"
               "   ELSE COALESCE(R.PROCEDENCIA_PH_B, R.PROCEDENCIA_PH, L.ID_DESTINO_ABATE) END"
               " JOIN \"VELTO_PEC.TIPIFICACAO_GADO\" T ON T.ID_TIPIFICACAO_GADO = R.ID_TIPIFICACAO"
               " LEFT JOIN dest ON dest.RID = R.ID_REGISTRO_ABATE AND dest.MODO = CASE"
               "   WHEN P.UTILIZA_DESCLASSIFICACAO_BANDA = 1 THEN CASE I.BANDA WHEN 1 THEN 'A' ELSE 'B' END"
               "   ELSE 'AB' END"
               " LEFT JOIN anom ON anom.RID = R.ID_REGISTRO_ABATE AND anom.MODO = CASE"
               "   WHEN P.UTILIZA_DESCLASSIFICACAO_BANDA = 1 THEN CASE I.BANDA WHEN 1 THEN 'A' ELSE 'B' END"
               "   ELSE 'AB' END"
               " WHERE I.ID_HISTORICO_ABERTURA_CAMARA IN (%1) AND I.BANDA IN (1, 2)")
        .arg(in);
}

QString rowKey(const QString &opening, const QString &lot, const QString &seq, const QString &band, double ph,
               const QString &status, const QString &sigla, const QString &anomalies)
{
    return QStringList{opening, lot, seq, band, QString::number(ph, 'f', 2), status, sigla, anomalies}.join(
        QChar(0x1f));
}

QString columnText(sqlite3_stmt *st, int col)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, col));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, col)) : QString();
}

struct HandWritten
{
    qint64 nanoseconds = 0;
    QStringList rows; // sorted, for the comparison with the statement's
};

// Plain SQLite on the same file, no extension, read only; prepared, stepped and read like the
// engine reads a statement's rows.
HandWritten runHandWritten(const QString &path, const QList<qint64> &openings)
{
    HandWritten out;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bench_report: %s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return out;
    }
    const QByteArray text = handWrittenItems(openings).toUtf8();
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bench_report: %s\n", sqlite3_errmsg(db));
    } else {
        while (sqlite3_step(st) == SQLITE_ROW)
            out.rows << rowKey(columnText(st, 0), columnText(st, 1), columnText(st, 2), columnText(st, 3),
                               sqlite3_column_double(st, 4), columnText(st, 5), columnText(st, 6),
                               columnText(st, 7));
    }
    sqlite3_finalize(st);
    out.nanoseconds = t.nsecsElapsed();
    sqlite3_close(db);
    std::sort(out.rows.begin(), out.rows.end());
    return out;
}

// The same columns from the product's item statement, for the check that both are one set.
QStringList statementRows(Query &items)
{
    QStringList rows;
    const auto text = [&](const char *name) { return items.FieldByName(QLatin1String(name)).AsString(); };
    for (items.First(); !items.Eof(); items.Next())
        rows << rowKey(text("ID_HISTORICO_ABERTURA_CAMARA"), text("LOTE"), text("SEQUENCIAL"), text("BANDA"),
                       items.FieldByName(QStringLiteral("VALOR_PH")).AsFloat(), text("STATUS"),
                       text("PROCEDENCIA"), text("ANOMALIAS"));
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Every text of the generated pages measured again with a cold cache and placed: what layout
// costs without bands, events or datasets.
qint64 layoutOnly(const r10::reportkit::Document &doc)
{
    QElapsedTimer t;
    t.start();
    r10::reportkit::TextMeasure measure;
    long long placed = 0;
    for (const auto &page : doc.pages)
        for (const auto &item : page.items)
            if (item.kind == r10::reportkit::ItemKind::Text)
                placed += item.x + measure.width(item.font, item.text);
    const qint64 ns = t.nsecsElapsed();
    return placed == -1 ? 0 : ns; // keeps the loop from being optimised away
}

// The generated pages' items written, page by page, into memory of their own, as generation must
// put them somewhere the painting finds them: what holding the pages costs before any of their
// content is worked out. Most of it, on a virtual machine, is the system mapping fresh memory in.
qint64 freshPages(const r10::reportkit::Document &doc)
{
    struct alignas(r10::reportkit::DisplayItem) Raw
    {
        unsigned char bytes[sizeof(r10::reportkit::DisplayItem)];
    };
    QElapsedTimer t;
    t.start();
    std::vector<std::vector<Raw>> pages;
    pages.reserve(doc.pages.size());
    unsigned char fill = 0;
    for (const auto &page : doc.pages) {
        std::vector<Raw> &items = pages.emplace_back();
        items.reserve(page.items.size());
        for (size_t i = 0; i < page.items.size(); ++i) {
            Raw raw;
            std::memset(raw.bytes, ++fill, sizeof raw.bytes);
            items.push_back(raw);
        }
    }
    const qint64 ns = t.nsecsElapsed();
    return pages.empty() || pages.front().empty() || pages.front().front().bytes[0] != 0 ? ns : ns + 1;
}

void startPdf(QPdfWriter &writer, const r10::reportkit::Document &doc)
{
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QSizeF(doc.pageWidth / 1000.0, doc.pageHeight / 1000.0),
                                 QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
}

// The report kit's painting of the generated pages into a PDF file, as a run writes it.
qint64 paintPdf(const r10::reportkit::Document &doc, const QString &file)
{
    QElapsedTimer t;
    t.start();
    QPdfWriter writer(file);
    startPdf(writer, doc);
    QPainter painter(&writer);
    r10::reportkit::GlyphTables glyphs; // kept from page to page, as the report keeps them
    bool first = true;
    for (const auto &page : doc.pages) {
        if (!first)
            writer.newPage();
        first = false;
        painter.save();
        r10::reportkit::scaleToDevice(painter, writer.logicalDpiX(), writer.logicalDpiY());
        r10::reportkit::paintDisplayPage(doc, page, painter, &glyphs);
        painter.restore();
    }
    painter.end();
    return t.nsecsElapsed();
}

// The same pages drawn the plainest way Qt can: one drawText per text, the same rects and lines.
qint64 bareReplay(const r10::reportkit::Document &doc, const QString &file)
{
    using r10::reportkit::ItemKind;
    QElapsedTimer t;
    t.start();
    QPdfWriter writer(file);
    startPdf(writer, doc);
    QPainter painter(&writer);
    bool first = true;
    for (const auto &page : doc.pages) {
        if (!first)
            writer.newPage();
        first = false;
        painter.save();
        r10::reportkit::scaleToDevice(painter, writer.logicalDpiX(), writer.logicalDpiY());
        r10::reportkit::FontSpec current;
        bool haveFont = false;
        for (const auto &item : page.items) {
            switch (item.kind) {
            case ItemKind::Text:
                if (!haveFont || !(*item.font == current)) {
                    current = item.font;
                    painter.setFont(r10::reportkit::layoutFont(current));
                    haveFont = true;
                }
                painter.setPen(item.color.value_or(QColor(Qt::black)));
                painter.drawText(QPointF(item.x, item.y + item.ascent), item.text);
                break;
            case ItemKind::Rect:
                painter.setPen(item.color ? QPen(*item.color, item.penWidth) : QPen(Qt::NoPen));
                painter.setBrush(item.fill ? QBrush(*item.fill) : QBrush(Qt::NoBrush));
                painter.drawRect(QRectF(item.x, item.y, item.w, item.h));
                break;
            case ItemKind::Line:
                painter.setPen(QPen(item.color.value_or(QColor(Qt::black)), item.penWidth));
                painter.drawLine(QPointF(item.x, item.y), QPointF(item.x + item.w, item.y + item.h));
                break;
            case ItemKind::Image:
                if (item.image >= 0 && item.image < static_cast<int>(doc.images.size()))
                    painter.drawImage(QRectF(item.x, item.y, item.w, item.h),
                                      doc.images[static_cast<size_t>(item.image)]);
                break;
            }
        }
        painter.restore();
    }
    painter.end();
    return t.nsecsElapsed();
}

double ratio(qint64 a, qint64 b)
{
    return b > 0 ? static_cast<double>(a) / static_cast<double>(b) : 0.0;
}

// The peak resident set of this process image alone: Linux carries ru_maxrss over fork and exec,
// so the parent's peak would show in every child's.
double ownPeakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return peakMiB();
}

// One output of the headless run, alone in this process: prints "cpu-ms wall-ms peak-MiB rows".
int oneOutput(const QString &kind, const QString &database, const QString &target)
{
    auto session = benchdemo::openSession(database);
    r10::reports::PedidoRelatorio pedido;
    pedido.dataAbate = kDay;
    (kind == QLatin1String("pdf")    ? pedido.arquivoPdf
     : kind == QLatin1String("csv")  ? pedido.arquivoCsv
     : kind == QLatin1String("xlsx") ? pedido.arquivoXlsx
                                     : pedido.arquivoDump) = target;
    QElapsedTimer t;
    t.start();
    r10::reports::ResultadoRelatorio r;
    const qint64 cpu = cpuOf([&] { r = r10::reports::GeraRelatorioArquivo(pedido, session->DBXConnection); });
    std::printf("%lld %lld %.1f %d\n", ms(cpu), static_cast<long long>(t.elapsed()), ownPeakMiB(),
                std::max(r.linhasCsv, r.linhasXlsx));
    return 0;
}

// The CSV, the workbook and the PDF of the 10,000-head day, each alone, best of three.
void outputsAlone(const QString &program, const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("demo-outputs.db"));
    benchdemo::makeDemoDay(path, 10000);
    struct Figures
    {
        long long cpu = 0, wall = 0;
        double mib = 0;
        int rows = 0;
        long long bytes = 0;
    };
    std::map<QString, Figures> best;
    for (int round = 0; round < 3; ++round) {
        for (const char *kind : {"csv", "xlsx", "pdf"}) {
            const QString target = dir.filePath(QStringLiteral("alone.") + QString::fromLatin1(kind));
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(program, {QStringLiteral("--one"), QString::fromLatin1(kind), path, target});
            child.waitForFinished(-1);
            const QStringList f =
                QString::fromLatin1(child.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
            if (child.exitCode() != 0 || f.size() != 4) {
                std::printf("%s: the run failed\n", kind);
                return;
            }
            Figures now{f[0].toLongLong(), f[1].toLongLong(), f[2].toDouble(), f[3].toInt(),
                        static_cast<long long>(QFileInfo(target).size())};
            Figures &b = best[QString::fromLatin1(kind)];
            if (round == 0 || now.cpu < b.cpu)
                b = Figures{now.cpu, now.wall, std::max(b.mib, now.mib), now.rows, now.bytes};
            else
                b.mib = std::max(b.mib, now.mib);
        }
    }
    std::printf(
        "\n10000 head, each output alone (best cpu of 3, the highest peak):\n%-5s %8s %8s %8s %7s %9s\n",
        "file", "cpu", "wall", "peak", "rows", "KiB");
    for (const auto &[kind, b] : best)
        std::printf("%-5s %6lldms %6lldms %6.1fMiB %7d %9lld\n", qPrintable(kind), b.cpu, b.wall, b.mib,
                    b.rows, b.bytes / 1024);
    const Figures &csv = best[QStringLiteral("csv")], &xlsx = best[QStringLiteral("xlsx")],
                  &pdf = best[QStringLiteral("pdf")];
    std::printf(
        "xlsx / csv cpu %.2fx (target <= 1.2x); xlsx peak %.1f MiB against the pdf's %.1f MiB (target: not "
        "above)\n",
        ratio(xlsx.cpu, csv.cpu), xlsx.mib, pdf.mib);
    // The limit of that ratio: the CSV's rows written by each writer alone.
    const benchxlsx::Floor floor = benchxlsx::measure(
        dir.filePath(QStringLiteral("alone.csv")), dir.path(),
        [](const std::function<void()> &work) { return static_cast<long long>(cpuOf(work)); });
    if (!floor.ok) {
        std::printf("the workbook library alone: the run failed\n");
        return;
    }
    const long long least = csv.cpu - floor.csvTextNs / 1000000 + floor.libraryNs / 1000000;
    std::printf(
        "limit: the same %d rows as CSV text %lldms, through the workbook library alone %lldms -> the "
        "workbook run takes at least %lldms, %.2fx the CSV run\n",
        floor.rows, ms(floor.csvTextNs), ms(floor.libraryNs), least, ratio(least, csv.cpu));
}

} // namespace

int main(int argc, char **argv)
{
    // Timed as the host runs the report: the product's figures, and the limits beside them.
    r10::host::keepFreedMemoryForReuse();
    benchdemo::preferOffscreen();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("--one"))
        return oneOutput(args[2], args[3], args[4]);
    QTemporaryDir dir;
    if (!benchdemo::useFolder(dir, "bench_report"))
        return 1;
    if (args.size() == 2 && args[1] == QLatin1String("--outputs")) {
        outputsAlone(app.applicationFilePath(), dir);
        return 0;
    }
    std::printf("%-6s %8s %8s %10s %7s %8s %7s %6s\n", "head", "halves", "floor", "generation", "ratio",
                "pdf", "pages", "MiB");
    for (const int head : {5000, 10000}) {
        const QString path = dir.filePath(QStringLiteral("demo-%1.db").arg(head));
        benchdemo::makeDemoDay(path, head);
        auto session = benchdemo::openSession(path);
        r10::data::Connection &c = *session->DBXConnection;

        r10::reports::TF_RMapaRegistroPHV6 window(nullptr, &c);
        window.FormShow(&window);
        window.cxDateEditDataAbate->setDate(kDay);
        const double line = window.DBLookupComboBoxLinha->KeyValue().toDouble();
        floorOf(c, line); // warms the statement cache as a second run of the window would find it
        Floor parts;
        const qint64 floorCpu = cpuOf([&] { parts = floorOf(c, line); });
        const qint64 floor = ms(parts.total());
        runHandWritten(path, parts.openings); // the same warm page cache for both
        const HandWritten hand = runHandWritten(path, parts.openings);

        QElapsedTimer t;
        t.start();
        const qint64 generationCpu = cpuOf([&] {
            window.PreparaRelatorio();
            window.ppRelatorio()->Generate();
        });
        const qint64 generationNs = t.nsecsElapsed();
        const qint64 generation = ms(generationNs);
        int halves = 0;
        for (int i = 1; i <= window.cds_Relatorio->RecordCount(); ++i) {
            window.cds_Relatorio->SetRecNo(i);
            halves += window.cds_RelatorioItem->RecordCount();
        }
        const int pages = window.ppRelatorio()->PageCount();
        t.restart();
        const qint64 pdfCpu = cpuOf(
            [&] { window.ppRelatorio()->WritePdf(dir.filePath(QStringLiteral("r-%1.pdf").arg(head))); });
        const qint64 pdf = t.elapsed();
        std::printf("%-6d %8d %6lldms %8lldms %7.2f %6lldms %7d %6.0f\n", head, halves,
                    static_cast<long long>(floor), static_cast<long long>(generation),
                    floor > 0 ? static_cast<double>(generation) / static_cast<double>(floor) : 0.0,
                    static_cast<long long>(pdf), pages, peakMiB());
        std::printf("       floor: master %lld, items %lld, keys 5/6 %lld, per opening: lots %lld, totals "
                    "%lld, legend %lld; grand totals and reasons %lld (ms)\n",
                    ms(parts.master), ms(parts.items), ms(parts.keys), ms(parts.lots), ms(parts.totals),
                    ms(parts.legend), ms(parts.grand));

        // The limits, over the pages just generated.
        const r10::reportkit::Document &doc = window.ppRelatorio()->Pages();
        long long texts = 0;
        for (const auto &page : doc.pages)
            texts +=
                static_cast<long long>(std::count_if(page.items.begin(), page.items.end(), [](const auto &i) {
                    return i.kind == r10::reportkit::ItemKind::Text;
                }));
        qint64 layout = 0;
        const qint64 layoutCpu = cpuOf([&] { layout = layoutOnly(doc); });
        long long items = 0;
        for (const auto &page : doc.pages)
            items += static_cast<long long>(page.items.size());
        const qint64 fresh = freshPages(doc);
        const QString ours = dir.filePath(QStringLiteral("ours-%1.pdf").arg(head));
        const QString bare = dir.filePath(QStringLiteral("bare-%1.pdf").arg(head));
        // Interleaved twice, the better of each kept: the machine's noise hits both alike.
        qint64 painting = 0, replay = 0, paintingCpu = 0, replayCpu = 0;
        for (int round = 0; round < 2; ++round) {
            qint64 wall = 0;
            const qint64 paintCpu = cpuOf([&] { wall = paintPdf(doc, ours); });
            painting = round == 0 ? wall : std::min(painting, wall);
            paintingCpu = round == 0 ? paintCpu : std::min(paintingCpu, paintCpu);
            const qint64 bareCpu = cpuOf([&] { wall = bareReplay(doc, bare); });
            replay = round == 0 ? wall : std::min(replay, wall);
            replayCpu = round == 0 ? bareCpu : std::min(replayCpu, bareCpu);
        }
        const qint64 layoutPart = generationNs - parts.total();
        std::printf("       limits: hand-written items query %lldms (%d rows, %s the statement's) -> "
                    "statements %.1fx\n",
                    ms(hand.nanoseconds), static_cast<int>(hand.rows.size()),
                    hand.rows == parts.itemRows ? "same as" : "DIFFERENT from",
                    ratio(parts.total(), hand.nanoseconds));
        std::printf("               layout-only pass over %lld texts %lldms -> generation less statements "
                    "%lldms, %.1fx\n",
                    texts, ms(layout), ms(layoutPart), ratio(layoutPart, layout));
        std::printf("               the same %lld items of %d bytes written into fresh page memory %lldms, "
                    "%.0f%% of generation less statements\n",
                    items, static_cast<int>(sizeof(r10::reportkit::DisplayItem)), ms(fresh),
                    100.0 * static_cast<double>(fresh) /
                        static_cast<double>(std::max<qint64>(layoutPart, 1)));
        std::printf("               bare QPdfWriter drawText replay %lldms -> our painting %lldms, %.2fx "
                    "(files %lld / %lld KiB)\n",
                    ms(replay), ms(painting), ratio(painting, replay),
                    static_cast<long long>(QFileInfo(ours).size() / 1024),
                    static_cast<long long>(QFileInfo(bare).size() / 1024));
        std::printf("       cpu time: floor %lldms, generation %lldms (%.2fx the floor), layout-only %lldms; "
                    "pdf %lldms; painting %lldms against the bare replay's %lldms, %.2fx\n",
                    ms(floorCpu), ms(generationCpu), ratio(generationCpu, floorCpu), ms(layoutCpu),
                    ms(pdfCpu), ms(paintingCpu), ms(replayCpu), ratio(paintingCpu, replayCpu));
    }
    std::printf("targets: statements <= 4x the hand-written query; generation <= 1.25x floor; painting <= "
                "0.6x the bare replay; peak not above today's; linear in halves\n");
    outputsAlone(app.applicationFilePath(), dir);
    return 0;
}
