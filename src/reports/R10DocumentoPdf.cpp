/*
 * Builds the document properties for a run's PDF from the filters, the filter lists and the master
 * dataset. The lists and the master are filled by PreparaRelatorio, so a call before it gives
 * empty texts in the subject. ppRelatorioBeforePrint stores the result in the report as generation
 * starts.
 */
#include "reports/R10DocumentoPdf.h"

#include "data/ClientDataSet.h"
#include "data/Connection.h"
#include "reports/R10Execucao.h"
#include "reports/R10Produto.h"

namespace r10::reports {

namespace {

// A viewer shows the subject on one line; the page header has the whole list.
constexpr qsizetype kListaMaisLonga = 300;

QString listaCurta(const QString &lista)
{
    // Up to 300 characters pass unchanged. A longer list is cut at the last ", " starting at or
    // before position 300, so no item is split; with no such separator it is cut at 300 exactly.
    // The ending adds three characters.
    if (lista.size() <= kListaMaisLonga)
        return lista;
    const qsizetype corte = lista.lastIndexOf(QStringLiteral(", "), kListaMaisLonga);
    return lista.left(corte > 0 ? corte : kListaMaisLonga) + QStringLiteral(", …");
}

// The master's value as the page header prints it; empty before a preparation.
QString doMestre(const R10Execucao &execucao, const QString &campo)
{
    const data::ClientDataSet &mestre = *execucao.cds_Relatorio;
    if (!mestre.Active() || mestre.IsEmpty())
        return {};
    const data::Field *field = mestre.FindField(campo);
    return field ? field->AsString() : QString();
}

} // namespace

reportkit::PdfDocumentInfo DocumentoPdf(const R10Execucao &execucao)
{
    // Starts from a copy of the report's own properties, so those not set below keep their values.
    reportkit::PdfDocumentInfo info = execucao.ppRelatorio()->PdfInfo;
    info.title = QStringLiteral("R10 - Registro de pH em Meias Carcaças - ") +
                 execucao.Filtros.dataAbate.toString(QStringLiteral("dd/MM/yyyy"));
    info.subject =
        QStringList{QStringLiteral("Linha Produção: ") +
                        doMestre(execucao, QStringLiteral("DESCRICAO_LINHA")),
                    QStringLiteral("Habilitação: ") + listaCurta(execucao.listaProcedenciaFiltro),
                    QStringLiteral("Lote: ") + listaCurta(execucao.listaLoteFiltro),
                    QStringLiteral("Câmara: ") + listaCurta(execucao.listaCamaraFiltro),
                    QStringLiteral("Situação: ") + doMestre(execucao, QStringLiteral("SITUACAO_FILTRO"))}
            .join(QStringLiteral("; "));
    info.author = execucao.conexao().Params().Value(QStringLiteral("User_Name"));
    info.creator = ProdutoVersao();
    return info;
}

} // namespace r10::reports
