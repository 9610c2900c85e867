#include "R10RelatorioArquivo.h"

#include "R10Controls.h"
#include "R10Planilha.h"
#include "RMapaRegistroPHV6.h"
#include "data/Errors.h"
#include "data/Formatting.h"
#include "reportkit/JsonDump.h"

#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>

namespace r10::reports {

namespace {

void escreveDump(const QString &arquivo, const reportkit::Document &paginas)
{
    QFile file(arquivo);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !reportkit::writeJson(paginas, file) ||
        !file.flush())
        throw IOError(QStringLiteral("Cannot write '%1': %2").arg(arquivo, file.errorString()));
}

void salvaPrimeiraPagina(const reportkit::TppReport &report, const QString &arquivo)
{
    constexpr double kPontosPorMicrometro = 150.0 / 25400.0;
    QImage imagem(qRound(report.PageWidth() * kPontosPorMicrometro),
                  qRound(report.PageHeight() * kPontosPorMicrometro), QImage::Format_RGB32);
    imagem.fill(Qt::white);
    {
        QPainter painter(&imagem);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kPontosPorMicrometro, kPontosPorMicrometro);
        report.paintPage(1, painter);
    }
    if (!imagem.save(arquivo, "PNG"))
        throw IOError(QStringLiteral("Cannot write '%1'").arg(arquivo));
}

} // namespace

ResultadoRelatorio GeraRelatorioArquivo(const PedidoRelatorio &pedido, data::Connection *connection)
{
    if (!pedido.dataAbate.isValid())
        throw Error(QStringLiteral("Informe a Data do Abate."));
    if (pedido.situacao < 0 || pedido.situacao > 2)
        throw Error(QStringLiteral("Situação inválida: %1 (0, 1 ou 2).").arg(pedido.situacao));
    if (pedido.assinatura < 0 || pedido.assinatura > 1)
        throw Error(QStringLiteral("Assinatura inválida: %1 (0 ou 1).").arg(pedido.assinatura));

    TF_RMapaRegistroPHV6 janela(nullptr, connection);
    janela.FormShow(&janela);
    if (pedido.idLinhaProducao) {
        janela.DBLookupComboBoxLinha->SetKeyValue(*pedido.idLinhaProducao);
        if (janela.DBLookupComboBoxLinha->currentIndex() < 0)
            throw Error(QStringLiteral("Linha de produção %1 não encontrada.")
                            .arg(data::floatToStr(*pedido.idLinhaProducao)));
        // As if the line had been picked from the drop-down list.
        janela.DBLookupComboBoxLinhaCloseUp(janela.DBLookupComboBoxLinha);
    }
    janela.cxDateEditDataAbate->setDate(pedido.dataAbate);
    janela.rgSituacao->SetItemIndex(pedido.situacao);
    janela.rgAssinatura->SetItemIndex(pedido.assinatura);
    janela.edtDestinos->setPlainText(pedido.habilitacoes.join(QLatin1Char('\n')));
    janela.edtLote->setPlainText(pedido.lotes.join(QLatin1Char('\n')));
    janela.edtCamara->setPlainText(pedido.camaras.join(QLatin1Char('\n')));

    ResultadoRelatorio resultado;
    if (!janela.PreparaRelatorio()) {
        resultado.semDados = true;
        resultado.mensagem = kNenhumMapeamento;
        return resultado;
    }
    if (!pedido.arquivoCsv.isEmpty())
        resultado.linhasCsv = EscrevePlanilhaCsv(janela, pedido.arquivoCsv);
    if (pedido.arquivoPdf.isEmpty() && pedido.arquivoDump.isEmpty() && pedido.arquivoPng.isEmpty())
        return resultado; // the spreadsheet alone needs no pages
    reportkit::TppReport &report = *janela.ppRelatorio();
    // One generation serves both outputs: the dump reads the pages the PDF was painted from.
    if (!pedido.arquivoPdf.isEmpty())
        report.WritePdf(pedido.arquivoPdf);
    else
        report.Generate();
    if (!pedido.arquivoDump.isEmpty())
        escreveDump(pedido.arquivoDump, report.Pages());
    if (!pedido.arquivoPng.isEmpty())
        salvaPrimeiraPagina(report, pedido.arquivoPng);
    resultado.paginas = report.PageCount();
    return resultado;
}

} // namespace r10::reports
