#pragma once

#include <QDate>
#include <QString>

namespace r10::reports {

// The slaughter dates the report takes, in the window's date box and in every run without it.
// Every slaughter the host can have recorded lies in this range, and it keeps four-digit years
// (the two-digit years of the format settings read as 1950-2049, inside it). A date outside is a
// typing error, refused with this range in its message; the box's own default (14/09/1752 to
// 31/12/9999) would let a headless date be moved into it without a word.
inline QDate DataAbateMinima()
{
    return QDate(1900, 1, 1);
}

inline QDate DataAbateMaxima()
{
    return QDate(2099, 12, 31);
}

inline bool DataAbateAceita(const QDate &data)
{
    return data.isValid() && data >= DataAbateMinima() && data <= DataAbateMaxima();
}

// "01/01/1900 a 31/12/2099", for messages.
inline QString FaixaDataAbate()
{
    return DataAbateMinima().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") +
           DataAbateMaxima().toString(QStringLiteral("dd/MM/yyyy"));
}

// The refusal of a slaughter date outside the range, as typed or asked for.
inline QString MensagemDataAbateForaDaFaixa(const QString &data)
{
    return QStringLiteral("Data do Abate %1 fora do intervalo aceito: %2.").arg(data, FaixaDataAbate());
}

} // namespace r10::reports
