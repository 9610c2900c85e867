#pragma once

#include <QString>

namespace r10::fieldmaps {

// The kind of JSON value the traceability service expects for a field. The ordinals are
// part of the service contract, so the order never changes.
enum class TJSONTipoCampo
{
    tpString,
    tpNumeric,
    tpInteger,
    tpBoolean,
    tpDate,
    tpDateTime,
    tpMoney
};

// One entry of a field map: which dataset column feeds which field of the service's record.
class TDeDadosParaJSON
{
public:
    TDeDadosParaJSON(QString ANomeColunaDataSet, QString ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon);

    const QString &NomeColunaDataSet() const { return FNomeColunaDataSet; }
    void SetNomeColunaDataSet(const QString &value);
    const QString &NomeColunaAPI() const { return FNomeColunaAPI; }
    void SetNomeColunaAPI(const QString &value);
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void SetTipoDoCampoJSON(TJSONTipoCampo value);

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

} // namespace r10::fieldmaps
