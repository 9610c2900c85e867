#pragma once

#include "fieldmaps/DeDadosParaJSON.h"

#include <memory>
#include <utility>
#include <vector>

namespace r10::fieldmaps {

// An ordered list of (dataset column, entry) pairs. Keys are not unique and the list is
// never sorted: a search compares without regard to case and the first match wins.
class TMapeamentoDados
{
public:
    TMapeamentoDados() = default;
    TMapeamentoDados(const TMapeamentoDados &) = delete;
    TMapeamentoDados &operator=(const TMapeamentoDados &) = delete;
    ~TMapeamentoDados();

    void Add(const QString &key, std::unique_ptr<TDeDadosParaJSON> entry);

    int Count() const { return static_cast<int>(m_items.size()); }
    const QString &Keys(int index) const;                   // throws r10::Error out of range
    const TDeDadosParaJSON &Items(int index) const;         // throws r10::Error out of range
    int IndexOf(const QString &key) const;                  // -1 when absent
    const TDeDadosParaJSON *Find(const QString &key) const; // nullptr when absent

private:
    void CheckIndex(int index) const;

    std::vector<std::pair<QString, std::unique_ptr<TDeDadosParaJSON>>> m_items;
};

// The eight maps, built when the library loads and freed when it unloads; null outside that span.
extern const TMapeamentoDados *MapeamentoEscalaAbate;
extern const TMapeamentoDados *MapeamentoNotaFiscalProdutor;
extern const TMapeamentoDados *MapeamentoAnimalAbatido;
extern const TMapeamentoDados *MapeamentoPesoCarcacaLote;
extern const TMapeamentoDados *MapeamentoPesoCarcaca;
extern const TMapeamentoDados *MapeamentoCarcacaLote;
extern const TMapeamentoDados *MapeamentoFornecedorSequencia;
extern const TMapeamentoDados *MapeamentoLadoCarcaca;

// Builds every map in its fixed order (a second call rebuilds them from scratch).
void BuildFieldMaps();
// Frees every map and its entries and clears the variables; safe when nothing is built.
void ReleaseFieldMaps();
// The eight variables, in build order (null entries when released).
std::vector<const TMapeamentoDados *> AllFieldMaps();

} // namespace r10::fieldmaps
