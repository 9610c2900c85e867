/*
 * Turns constant tables of column, service field and JSON kind into the eight field maps that the
 * rest of the program reads through global pointers. BuildFieldMaps() walks kTables, copies each
 * row into a heap-allocated entry and publishes each finished map in its variable;
 * ReleaseFieldMaps() undoes this. The maps are handed out as const, so readers can search them by
 * column or walk them by index but not change them. The variables own the maps, and a pointer
 * taken from one goes stale at the next build or release.
 */
#include "fieldmaps/MapeamentoDadosParaJSON.h"

#include "errors/Errors.h"

#include <array>
#include <iterator>

namespace r10::fieldmaps {

const TMapeamentoDados *MapeamentoEscalaAbate = nullptr;
const TMapeamentoDados *MapeamentoNotaFiscalProdutor = nullptr;
const TMapeamentoDados *MapeamentoAnimalAbatido = nullptr;
const TMapeamentoDados *MapeamentoPesoCarcacaLote = nullptr;
const TMapeamentoDados *MapeamentoPesoCarcaca = nullptr;
const TMapeamentoDados *MapeamentoCarcacaLote = nullptr;
const TMapeamentoDados *MapeamentoFornecedorSequencia = nullptr;
const TMapeamentoDados *MapeamentoLadoCarcaca = nullptr;

// The explicit loop fixes the order, since std::vector does not promise in which order it destroys
// its elements.
TMapeamentoDados::~TMapeamentoDados()
{
    // Entries go first to last, the order the service's export expects them released in.
    for (auto &item : m_items)
        item.second.reset();
}

// Takes ownership and appends without looking for the key, so duplicates are kept. The entry must
// not be null, because Items() dereferences it unchecked.
void TMapeamentoDados::Add(const QString &key, std::unique_ptr<TDeDadosParaJSON> entry)
{
    m_items.emplace_back(key, std::move(entry));
}

// Must run before the casts to size_t, where -1 would become a huge index. With three entries, 0
// to 2 pass while -1 and 3 throw.
void TMapeamentoDados::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw Error(QStringLiteral("List index out of bounds (%1)").arg(index));
}

const QString &TMapeamentoDados::Keys(int index) const
{
    CheckIndex(index);
    return m_items[static_cast<size_t>(index)].first;
}

const TDeDadosParaJSON &TMapeamentoDados::Items(int index) const
{
    CheckIndex(index);
    return *m_items[static_cast<size_t>(index)].second;
}

// A linear search, so with repeated keys only the first can be found. In MapeamentoEscalaAbate a
// single blank gives 6, the faz_num_lar_lau row; the other blank rows are reached by index alone.
int TMapeamentoDados::IndexOf(const QString &key) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_items[static_cast<size_t>(i)].first.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The entry still belongs to the map; the caller must not delete it or keep it past the map's
// life.
const TDeDadosParaJSON *TMapeamentoDados::Find(const QString &key) const
{
    const int i = IndexOf(key);
    return i < 0 ? nullptr : m_items[static_cast<size_t>(i)].second.get();
}

namespace {

using enum TJSONTipoCampo;

// Holds plain literals and an enum, so the tables need no QString until BuildFieldMaps() converts
// them.
struct Row
{
    const char *column; // one blank where the service's field has no dataset column
    const char *api;
    TJSONTipoCampo type;
};

const Row kMapeamentoEscalaAbate[] = {
    {"NUMERO_ORDEM_PRODUCAO", "nr_op", tpString},
    {"DATA_ABATE", "dt_abate", tpDate},
    {"CNPJ_FRIGORIFICO", "cnpj_emp_destino", tpString},
    {"PROPRIEDADE_RURAL", "faz_nome", tpString},
    {"NUMERO_CAR", "faz_num_car", tpString},
    {"INCRA", "faz_num_incra", tpString},
    {" ", "faz_num_lar_lau", tpString},
    {" ", "faz_num_licenca_ambiental", tpString},
    {" ", "faz_num_licenca_operacao", tpString},
    {"NIRF", "faz_num_nirf", tpString},
    {" ", "faz_num_sisbov", tpString},
    {"PROPRIEDADE_ENDERECO", "faz_endereco", tpString},
    {"PROPRIEDADE_CIDADE", "faz_cidade", tpString},
    {"PROPRIEDADE_ESTADO", "faz_estado", tpString},
    {"PROPRIEDADE_CEP", "faz_cep", tpString},
    {"ID_LOTE_ECOTRACE", "nr_lote_abate", tpString},
    {"SEQUENCIA", "nr_escala_abate", tpString},
    {"SEQUENCIA_INICIAL_LOTE", "nr_seq_abate", tpString},
    {"CURRAIS", "nr_currais", tpString},
    {"SIGLA", "mercado", tpString},
    {"QUANTIDADE", "qtde", tpInteger},
    {"ESPECIE", "tipo_animal", tpString},
    {"GTAS", "gtas", tpString},
    {"NOME_PRODUTOR", "prod_nome_razaosocial", tpString},
    {"CNPJ_PROPRIEDADE", "prod_cpf_cnpj", tpString},
    {"INSCRICAO_PRODUTOR", "prod_num_ie", tpString},
    {"NUMERO_RG", "prod_rg", tpString},
    {"RG_ORGAO_EMISSOR", "prod_rg_orgaoemissor", tpString},
    {"DATA_NASCIMENTO_FORNECEDOR", "prod_dt_nascimento", tpDate},
    {"ENDERECO", "prod_endereco", tpString},
    {"CIDADE", "prod_cidade", tpString},
    {"UF", "prod_estado", tpString},
    {"CEP", "prod_cep", tpString},
    {"E_MAIL", "prod_email", tpString},
    {" ", "dt_alteracao_escala", tpDate},
    {"NUMERO_MONITORAMENTO_TAC", "id_monitoramento", tpString},
};

const Row kMapeamentoNotaFiscalProdutor[] = {
    {"CHAVE_ACESSO", "chave", tpString},
    {"NUMERO_NOTA_FISCAL_PRODUTOR", "numero", tpString},
    {"SERIE", "serie", tpString},
};

// The kind cannot be told from the column's name: among the id_ rows id_destino_mercado is
// tpNumeric, id_empresa_abate is tpString and the others are tpInteger.
const Row kMapeamentoAnimalAbatido[] = {
    {"id_acabamento", "in_id_acabamento", tpInteger},
    {"id_conformacao", "in_id_conformacao", tpInteger},
    {"id_contusao", "in_flag_contusao", tpInteger},
    {"data_abate", "in_dt_abate", tpDate},
    {"id_destino_abate", "in_id_destino_abate", tpInteger},
    {"id_destino_mercado", "in_id_destino_mercado", tpNumeric},
    {"st_genero_animal", "in_st_genero_animal", tpString},
    {"st_forn_cpf_cnpj", "in_st_forn_cpf_cnpj", tpString},
    {"id_escala_abate", "in_nr_escala_abate", tpInteger},
    {"id_empresa_abate", "in_id_empresa_abate", tpString},
    {"st_forn_ie", "in_st_forn_ie", tpString},
    {"id_status_integracao", "in_id_status_integracao", tpInteger},
    {"nr_banda", "in_nr_banda", tpInteger},
    {"id_maturidade", "in_id_maturidade", tpInteger},
    {"nr_lote_abate", "in_nr_lote_abate", tpString},
    {"id_raca", "in_id_raca", tpInteger},
    {"nr_sequencial", "in_nr_sequencial", tpInteger},
    {"nr_sequencial_final", "in_nr_sequencial_final", tpInteger},
    {"st_sisbov", "in_st_sisbov", tpString},
    {"st_chip", "in_st_chip", tpString},
    {"peso", "in_peso", tpNumeric},
    {"in_dif", "in_dif", tpString},
    {"cod_barra_ind", "in_cod_barra_ind", tpString},
};

// This table and the next two feed the same in_ fields: here with weight and lot, then without the
// lot, then without the weight. Renaming a shared field touches all three.
const Row kMapeamentoPesoCarcacaLote[] = {
    {"DATA_ABATE", "in_dt_abate", tpDate},
    {"SEQUENCIA", "in_nr_sequencial", tpInteger},
    {"CARCACA", "in_nr_banda", tpInteger},
    {"PESO", "in_peso", tpNumeric},
    {"ID_LOTE_ECOTRACE", "in_nr_lote_abate", tpString},
};

const Row kMapeamentoPesoCarcaca[] = {
    {"DATA_ABATE", "in_dt_abate", tpDate},
    {"SEQUENCIA", "in_nr_sequencial", tpInteger},
    {"CARCACA", "in_nr_banda", tpInteger},
    {"PESO", "in_peso", tpNumeric},
};

const Row kMapeamentoCarcacaLote[] = {
    {"DATA_ABATE", "in_dt_abate", tpDate},
    {"SEQUENCIA", "in_nr_sequencial", tpInteger},
    {"CARCACA", "in_nr_banda", tpInteger},
    {"ID_LOTE_ECOTRACE", "in_nr_lote_abate", tpString},
};

// Service names are not simply the column with a prefix: forn_nfs feeds v_forn_nfes and
// id_escala_abate feeds v_nr_escala_abate.
const Row kMapeamentoFornecedorSequencia[] = {
    {"data_abate", "v_dt_abate", tpDate},
    {"st_forn_cpf_cnpj", "v_forn_cpf_cnpj", tpString},
    {"st_forn_ie", "v_forn_ie", tpString},
    {"forn_nfs", "v_forn_nfes", tpString},
    {"nr_lote_abate", "v_nr_lote_abate", tpString},
    {"nr_sequencial", "v_nr_sequencial", tpInteger},
    {"nr_sequencial_final", "v_nr_sequencial_final", tpInteger},
    {"id_escala_abate", "v_nr_escala_abate", tpInteger},
};

const Row kMapeamentoLadoCarcaca[] = {
    {"dt_abate", "in_dt_abate", tpDate},
    {"nr_sequencial", "in_nr_sequencial", tpInteger},
    {"nr_lote_abate", "in_nr_lote_abate", tpString},
    {"nr_lado", "in_nr_lado", tpInteger},
};

// Ties a global variable to its rows. It holds the variable's address so that the loops below can
// set and clear it; end points one past the last row.
struct Table
{
    const TMapeamentoDados **variable;
    const Row *begin;
    const Row *end;
};

// The order here is the order of building, freeing and listing. A new map needs a line here and a
// larger size; a size beyond the lines given would leave null variable addresses for the loops to
// dereference.
const std::array<Table, 8> kTables = {{
    {&MapeamentoEscalaAbate, std::begin(kMapeamentoEscalaAbate), std::end(kMapeamentoEscalaAbate)},
    {&MapeamentoNotaFiscalProdutor, std::begin(kMapeamentoNotaFiscalProdutor),
     std::end(kMapeamentoNotaFiscalProdutor)},
    {&MapeamentoAnimalAbatido, std::begin(kMapeamentoAnimalAbatido), std::end(kMapeamentoAnimalAbatido)},
    {&MapeamentoPesoCarcacaLote, std::begin(kMapeamentoPesoCarcacaLote),
     std::end(kMapeamentoPesoCarcacaLote)},
    {&MapeamentoPesoCarcaca, std::begin(kMapeamentoPesoCarcaca), std::end(kMapeamentoPesoCarcaca)},
    {&MapeamentoCarcacaLote, std::begin(kMapeamentoCarcacaLote), std::end(kMapeamentoCarcacaLote)},
    {&MapeamentoFornecedorSequencia, std::begin(kMapeamentoFornecedorSequencia),
     std::end(kMapeamentoFornecedorSequencia)},
    {&MapeamentoLadoCarcaca, std::begin(kMapeamentoLadoCarcaca), std::end(kMapeamentoLadoCarcaca)},
}};

} // namespace

void BuildFieldMaps()
{
    // Without this a second build would overwrite the variables and leak the maps they own.
    ReleaseFieldMaps();
    for (const Table &table : kTables) {
        // The unique_ptr holds the map until it is full, so an exception while adding rows frees
        // it and its variable stays null.
        auto map = std::make_unique<TMapeamentoDados>();
        for (const Row *row = table.begin; row != table.end; ++row) {
            const QString column = QString::fromUtf8(row->column);
            // The column goes in twice, as the search key and as the entry's own dataset column.
            map->Add(column,
                     std::make_unique<TDeDadosParaJSON>(column, QString::fromUtf8(row->api), row->type));
        }
        *table.variable = map.release();
    }
}

// Deleting null does nothing, and clearing each variable afterwards keeps a second call from
// freeing a map twice.
void ReleaseFieldMaps()
{
    for (const Table &table : kTables) {
        delete *table.variable;
        *table.variable = nullptr;
    }
}

// Copies the pointers as they stand now; the result does not follow a later build or release.
std::vector<const TMapeamentoDados *> AllFieldMaps()
{
    std::vector<const TMapeamentoDados *> maps;
    for (const Table &table : kTables)
        maps.push_back(*table.variable);
    return maps;
}

} // namespace r10::fieldmaps
