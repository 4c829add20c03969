// Terceiro módulo de dados do programa fiscal: os complementos dos documentos dos
// livros e do estoque pedidos pelo arquivo do SPED, os equipamentos dos postos de
// combustível (tanques, bombas, lacres, bicos) e o livro de movimentação de
// combustíveis (LMC). Cada complemento repete a chave do seu documento; as linhas
// novas recebem essa chave do mestre, e as regras mantêm uma linha por documento
// onde só cabe uma, apagam em cascata os equipamentos e calculam o volume vendido.
#pragma once

#include "fiscal/dados/tdm2.h"
#include "fiscal/regras/ambienteregras.h"
#include "fiscal/regras/regrascomplementos.h"
#include "platform/db/table.h"

#include <functional>
#include <memory>
#include <vector>

namespace fiscal::dados {

class TDM3 {
public:
    TDM3(regras::AmbienteRegras ambiente, TDM2 &dm2, platform::db::Session *sessao = nullptr);
    ~TDM3();
    TDM3(const TDM3 &) = delete;
    TDM3 &operator=(const TDM3 &) = delete;

    Table TbNFRf, TbPCRf, TbDORf, TbCFRf, TbOpIm, TbNFTb, TbSdCb, TbOpMd, TbOpAF, TbOpVc, TbCCRC, TbCCAC, TbCCAR;
    Table TbTnqu, TbBomb, TbLacr, TbBico;
    Table TbLMC1, TbLMC2, TbLMC3, TbLMC4, TbLMC5, TbLMC_ImprLivro;

    const std::vector<TDM2::Registro> &Tabelas() const { return m_tabelas; }
    std::vector<Dataset *> Conjuntos();

    /// Liga os tanques à empresa do primeiro módulo.
    void LigarPrimeiroModulo(Dataset *empresas);
    /// Liga um complemento de documento ao livro de entradas, saídas ou serviços
    /// (fechado antes, como os comandos dos livros fazem).
    void DefinirLivro(Table &complemento, Table &livro);
    /// Aponta as tabelas de empresa para os arquivos de `codigo`, sem abrir.
    Status ApontarEmpresa(const QString &pastaExercicio, const QString &pastaDados, const QString &codigo);

    std::function<Status(Table &tabela, const QString &catalogo)> VerificarAlteracoesEstrutura;
    void InstalarErrosGravacao(tabelas::ErrosGravacao &erros);

private:
    void ligarEventos();
    /// "E", "S" ou "R" conforme o livro mestre do complemento.
    QString tipoDoLivro(const Dataset *mestre) const;

    regras::AmbienteRegras m_ambiente;
    TDM2 &m_dm2;
    /// As linhas de complementos digitadas para a nota nova, até ela ser gravada; os
    /// eventos dos livros (do segundo módulo, que pode durar mais) a compartilham.
    std::shared_ptr<regras::ComplementosDeNotaNova> m_complementosNovos =
        std::make_shared<regras::ComplementosDeNotaNova>();
    std::vector<TDM2::Registro> m_tabelas;
};

} // namespace fiscal::dados
