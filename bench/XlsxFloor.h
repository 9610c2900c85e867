#pragma once

// The least a workbook run can cost beyond a CSV run of the same rows. The CSV file of the run is
// read back into the run's typed cells; then, each alone, the same cells are written as CSV text
// (the CSV run's own writing) and through the workbook library as the run writes them (the
// workbook run's writing), sheet closed and zipped. Everything else the two runs share; so the
// workbook run takes at least the CSV run less the first plus the second.
#include "reports/R10Planilha.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <clocale>
#include <functional>
#include <string>
#include <vector>
#include <xlsxwriter.h>

namespace benchxlsx {

using r10::reports::CelulaPlanilha;
using r10::reports::ColunasPlanilha;
using r10::reports::TipoCelula;

struct Floor
{
    int rows = 0;
    long long csvTextNs = 0; // the cells as CSV text, written to a file
    long long libraryNs = 0; // the cells through the workbook library, closed
    bool ok = false;
};

// One CSV line as the run writes it (";" between fields, quotes doubled inside quotes).
inline QStringList splitCsvLine(const QString &line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"'))
                field += c, ++i;
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                field += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(';')) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

inline std::vector<std::vector<CelulaPlanilha>> readCells(const QString &csvPath)
{
    std::vector<std::vector<CelulaPlanilha>> rows;
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (!lines.isEmpty())
        lines.removeFirst(); // the header
    const auto &columns = ColunasPlanilha();
    for (const QString &line : lines) {
        const QStringList fields = splitCsvLine(line);
        std::vector<CelulaPlanilha> row(columns.size());
        for (size_t i = 0; i < columns.size() && i < static_cast<size_t>(fields.size()); ++i) {
            const QString &f = fields[static_cast<qsizetype>(i)];
            CelulaPlanilha &c = row[i];
            c.nula = f.isEmpty();
            switch (columns[i].tipo) {
            case TipoCelula::Data:
                c.momento = QDate::fromString(f, QStringLiteral("dd/MM/yyyy")).startOfDay();
                break;
            case TipoCelula::Momento:
                c.momento = QDateTime::fromString(f, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
                break;
            case TipoCelula::Decimal:
                c.numero = QString(f).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
                break;
            case TipoCelula::Texto:
                c.texto = f;
                break;
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

inline void writeCsvText(const std::vector<std::vector<CelulaPlanilha>> &rows, const QString &path)
{
    const auto &columns = ColunasPlanilha();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    for (const auto &row : rows) {
        QString line;
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                line += QLatin1Char(';');
            line += r10::reports::campoCsv(r10::reports::TextoDaCelula(row[i], columns[i].tipo));
        }
        line += QLatin1String("\r\n");
        file.write(line.toUtf8());
    }
}

// As the run writes the readings' sheet: constant memory, text cells as "@", dates as dates.
inline bool writeWorkbook(const std::vector<std::vector<CelulaPlanilha>> &rows, const QString &path,
                          const QString &scratch)
{
    const std::string previous =
        std::setlocale(LC_NUMERIC, nullptr) ? std::setlocale(LC_NUMERIC, nullptr) : "C";
    std::setlocale(LC_NUMERIC, "C");
    const QByteArray tmpdir = QFile::encodeName(scratch);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(tmpdir.constData());
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!book)
        return false;
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Leituras");
    lxw_format *text = workbook_add_format(book), *date = workbook_add_format(book),
               *moment = workbook_add_format(book), *ph = workbook_add_format(book);
    format_set_num_format(text, "@");
    format_set_num_format(date, "dd/mm/yyyy");
    format_set_num_format(moment, "dd/mm/yyyy hh:mm:ss");
    format_set_num_format(ph, "0.00");
    const auto &columns = ColunasPlanilha();
    lxw_row_t r = 0;
    for (const auto &row : rows) {
        ++r;
        for (size_t i = 0; i < row.size(); ++i) {
            const CelulaPlanilha &c = row[i];
            if (c.nula)
                continue;
            const auto col = static_cast<lxw_col_t>(i);
            switch (columns[i].tipo) {
            case TipoCelula::Texto:
                worksheet_write_string(sheet, r, col, c.texto.toUtf8().constData(), text);
                break;
            case TipoCelula::Decimal:
                worksheet_write_number(sheet, r, col, c.numero, ph);
                break;
            case TipoCelula::Data:
            case TipoCelula::Momento: {
                const QDate d = c.momento.date();
                const QTime t = c.momento.time();
                lxw_datetime dt{d.year(), d.month(),  d.day(),
                                t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
                worksheet_write_datetime(sheet, r, col, &dt,
                                         columns[i].tipo == TipoCelula::Data ? date : moment);
                break;
            }
            }
        }
    }
    const bool ok = workbook_close(book) == LXW_NO_ERROR;
    std::setlocale(LC_NUMERIC, previous.c_str());
    return ok;
}

// cpuOf times a piece of work in processor nanoseconds.
inline Floor measure(const QString &csvPath, const QString &scratch,
                     const std::function<long long(const std::function<void()> &)> &cpuOf)
{
    Floor f;
    const auto rows = readCells(csvPath);
    f.rows = static_cast<int>(rows.size());
    if (rows.empty())
        return f;
    const QString csvOut = QDir(scratch).filePath(QStringLiteral("floor.csv"));
    const QString xlsxOut = QDir(scratch).filePath(QStringLiteral("floor.xlsx"));
    bool written = false;
    for (int round = 0; round < 3; ++round) { // best of three, each
        const long long csv = cpuOf([&] { writeCsvText(rows, csvOut); });
        const long long lib = cpuOf([&] { written = writeWorkbook(rows, xlsxOut, scratch); });
        f.csvTextNs = round == 0 ? csv : std::min(f.csvTextNs, csv);
        f.libraryNs = round == 0 ? lib : std::min(f.libraryNs, lib);
    }
    f.ok = written;
    return f;
}

} // namespace benchxlsx
