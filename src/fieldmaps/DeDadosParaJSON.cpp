/*
 * Stores one column-to-field pairing and its JSON kind exactly as given, with no check on the
 * names.
 */
#include "fieldmaps/DeDadosParaJSON.h"

namespace r10::fieldmaps {

TDeDadosParaJSON::TDeDadosParaJSON(QString ANomeColunaDataSet, QString ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(std::move(ANomeColunaDataSet)), FNomeColunaAPI(std::move(ANomeColunaAPI)),
      FTipoDoCampoJSON(ATipoDoCampoJSon)
{
}

// A TMapeamentoDados keeps its own copy of the key, so a change here does not alter what Find()
// matches.
void TDeDadosParaJSON::SetNomeColunaDataSet(const QString &value)
{
    FNomeColunaDataSet = value;
}

void TDeDadosParaJSON::SetNomeColunaAPI(const QString &value)
{
    FNomeColunaAPI = value;
}

void TDeDadosParaJSON::SetTipoDoCampoJSON(TJSONTipoCampo value)
{
    FTipoDoCampoJSON = value;
}

} // namespace r10::fieldmaps
