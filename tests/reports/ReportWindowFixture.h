#pragma once

#include "CorpusFixture.h"
#include "CorpusSupport.h"
#include "session/GlobalLibrary.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace r10::reports {
class TF_RMapaRegistroPHV6;
}

namespace reportwin {

// The texts of one generated page, in display-list order.
using PageTexts = QStringList;

// Every page's texts from a JSON page dump.
std::vector<PageTexts> pagesOf(const QByteArray &json);

// How many pages carry the text exactly.
int pagesWith(const std::vector<PageTexts> &pages, const QString &text);

// One hand-made plant and the plug-in's session on it for a whole suite; each test gets a
// fresh report window on the session's connection, with today's defaults applied.
class ReportWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static r10::data::Connection &conexao();
    static corpus::RawDb &raw();
    static QString dbPath();
    // The key-table rows of one key as "NUMERO|CARACTER", sorted.
    static QStringList chave(int k);

    // Puts the window on the plant's slaughter date with these filters.
    void filtra(int situacao, const QString &camaras = {}, const QString &lotes = {},
                const QString &destinos = {});
    // The master rows' opening ids, in the order fetched.
    QList<qint64> aberturas() const;
    // The items of the current master row as "SEQUENCIAL-BANDA", in the order shown.
    QStringList itensDaAbertura() const;
    // Generates the report and returns its pages; the print date is pinned.
    std::vector<PageTexts> gera();

    std::unique_ptr<r10::reports::TF_RMapaRegistroPHV6> janela;
};

} // namespace reportwin
