/*
 * Fills a filter memo with values chosen in a search dialog, and lets a handler see or swallow key
 * presses on a widget. Each picker first hands the memo's current text to MontaFiltro under its
 * own key, then passes its statement to one shared routine. That routine opens the dialog and
 * appends the choice to the memo. Key rows therefore exist before the statement runs.
 */
#include "reports/R10Pickers.h"

#include "framework/HandlerGuard.h"
#include "framework/Messages.h"
#include "lookup/C_PesquisaGlobal7Report.h"
#include "reports/R10Filtros.h"
#include "reports/R10Statements.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace r10::reports {

namespace {

// Lists the statement in multi-choice mode; the chosen values end up on the memo, which then
// takes the focus and refreshes its "all" label. A cancel leaves the memo as it was.
void abreEAcrescenta(const SeletorMemo &s, const QStringList &sql)
{
    s.dialogo.parametrosPesquisa.Sql = sql.join(QLatin1Char('\n'));
    s.dialogo.parametrosPesquisa.utilizaMultiplasSelecao = true;
    const std::unique_ptr<QStringList> escolhidos = s.dialogo.Open();
    if (!escolhidos)
        return;
    // setPlainText replaces the whole document, which resets the cursor and the undo history, so
    // the cursor is moved to the end afterwards.
    s.memo.setPlainText(AcrescentaLinhas(s.memo.toPlainText(), *escolhidos));
    s.memo.moveCursor(QTextCursor::End);
    s.memo.setFocus(Qt::OtherFocusReason);
    if (s.saidaMemo)
        s.saidaMemo();
}

class FiltroTecla : public QObject
{
public:
    FiltroTecla(QWidget *widget, std::function<void(int &, Qt::KeyboardModifiers)> onKeyDown)
        : QObject(widget), m_onKeyDown(std::move(onKeyDown))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || watched != parent())
            return QObject::eventFilter(watched, event);
        auto *tecla = static_cast<QKeyEvent *>(event);
        int key = tecla->key();
        framework::guarded([&] { m_onKeyDown(key, tecla->modifiers()); });
        if (key == 0) {
            event->accept();
            return true;
        }
        // The widget still handles the key as pressed: a handler that changes it to another
        // non-zero code alters only the local copy.
        return false;
    }

private:
    std::function<void(int &, Qt::KeyboardModifiers)> m_onKeyDown;
};

} // namespace

bool DataAbateInformada(const QDate &data)
{
    // Day zero is 30 December 1899, so 31 December 1899 is the first date accepted.
    return data.isValid() && data > QDate(1899, 12, 30);
}

QString AcrescentaLinhas(const QString &texto, const QStringList &valores)
{
    QString resultado = texto;
    for (const QString &valor : valores) {
        // "A" with B and C gives three lines; an empty text gets no leading break.
        if (!resultado.isEmpty() && !resultado.endsWith(QLatin1Char('\n')))
            resultado += QLatin1Char('\n');
        resultado += valor;
    }
    return resultado;
}

void EscolheDestinos(const SeletorMemo &s)
{
    MontaFiltro(s.conexao, 3, s.memo.toPlainText(), TipoFiltro::Texto);
    abreEAcrescenta(s, sql::PesquisaDestino());
}

void EscolheLotes(const SeletorMemo &s, qint64 codigoEmpresa, const QDate &dataAbate)
{
    // Checked before MontaFiltro, so a missing date leaves the key rows untouched.
    if (!DataAbateInformada(dataAbate)) {
        framework::messages().warning(kInformeDataAbateLote);
        return;
    }
    MontaFiltro(s.conexao, 4, s.memo.toPlainText(), TipoFiltro::Inteiro);
    abreEAcrescenta(s, sql::PesquisaLote(codigoEmpresa, dataAbate));
}

void EscolheCamaras(const SeletorMemo &s, qint64 codigoEmpresa, const QDate &dataAbate)
{
    MontaFiltro(s.conexao, 1, s.memo.toPlainText(), TipoFiltro::Inteiro);
    // Without a date the statement still runs: no chamber was opened on day zero.
    abreEAcrescenta(s, sql::PesquisaCamara(codigoEmpresa, dataAbate));
}

void AoPressionarTecla(QWidget *widget, std::function<void(int &Key, Qt::KeyboardModifiers Shift)> onKeyDown)
{
    widget->installEventFilter(new FiltroTecla(widget, std::move(onKeyDown)));
}

} // namespace r10::reports
