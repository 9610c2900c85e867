#pragma once

#include "reportkit/PdfInfo.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace r10::data {
class Connection;
}

namespace r10::reports {

// A report produced without showing the window: the filter values a user would enter and
// where the pages go. Lists hold one value per entry, as the memos hold one per line.
struct PedidoRelatorio
{
    QDate dataAbate;
    std::optional<double> idLinhaProducao; // none: the window's default line
    int situacao = 2;                      // 0 Conforme, 1 Não Conforme, 2 Todas
    QStringList habilitacoes;
    QStringList lotes;
    QStringList camaras;
    int assinatura = 0; // 0 Supervisor de Qualidade, 1 Responsável do Setor
    QString arquivoPdf;
    reportkit::PdfForm formaPdf = reportkit::PdfForm::ArchiveA1b;
    QString arquivoDump; // the JSON page dump
    QString arquivoPng;  // page 1 as a picture, 150 dots per inch
    QString arquivoCsv;  // one row per printed half carcass, for programs
    QString arquivoXlsx; // the same rows as a workbook with typed cells, for people
};

struct ResultadoRelatorio
{
    bool semDados = false; // the date has no opening; mensagem says so
    QString mensagem;
    int paginas = 0;   // 0 when no page output was asked
    int linhasCsv = 0; // half carcasses written to the CSV file
    int linhasXlsx = 0; // and to the workbook
};

// Prepares the same run and report as the window's preview, without a widget, and writes the
// outputs asked for. Errors (bad filter values, database, files) leave as r10::Error.
ResultadoRelatorio GeraRelatorioArquivo(const PedidoRelatorio &pedido,
                                        data::Connection *connection = nullptr);

} // namespace r10::reports
