#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;
class QPlainTextEdit;
class QWidget;

namespace r10::data {
class Connection;
}
namespace r10::lookup {
class TF_PesquisaGlobal7Report;
}

namespace r10::reports {

// What every value picker works on: the session connection, the library's multi-choice
// dialog, the memo the chosen values go to and the memo's exit handler.
struct SeletorMemo
{
    data::Connection &conexao;
    lookup::TF_PesquisaGlobal7Report &dialogo;
    QPlainTextEdit &memo;
    std::function<void()> saidaMemo;
};

// The lot picker's warning when no slaughter date was entered.
inline const QString kInformeDataAbateLote =
    QStringLiteral("Atenção! Informe a Data do Abate antes de informar o Lote. ");

// Enablement codes: key 3 gets the memo's non-blank lines as text, then the dialog lists the
// destinations not under it.
void EscolheDestinos(const SeletorMemo &s);

// Lot numbers of the company's lots slaughtered on the date. Without a date it only warns.
// A line that is not an integer raises, leaving the key rows inserted before it.
void EscolheLotes(const SeletorMemo &s, qint64 codigoEmpresa, const QDate &dataAbate);

// Chamber codes of the company's cooling chambers opened on the date; runs without a date too
// (then nothing matches). A line that is not an integer raises like the lot picker.
void EscolheCamaras(const SeletorMemo &s, qint64 codigoEmpresa, const QDate &dataAbate);

// The platform keeps "no date" as day zero or earlier; only later days count as entered.
bool DataAbateInformada(const QDate &data);

// The memo text with each value added as a line of its own at the end, as the memo's line
// list adds them: a final line break already opens the line for the first value.
QString AcrescentaLinhas(const QString &texto, const QStringList &valores);

// Calls onKeyDown with the key code (Qt::Key_*) and modifiers of every key pressed in the
// widget, before the widget handles it; a handler that sets the key to 0 consumes it. The
// watcher is a child of the widget.
void AoPressionarTecla(QWidget *widget, std::function<void(int &Key, Qt::KeyboardModifiers Shift)> onKeyDown);

} // namespace r10::reports
