// O que as regras de gravação das tabelas de empresa precisam de fora do seu próprio
// módulo: os avisos ao usuário, o exercício atual, as tabelas do primeiro módulo de
// dados (empresa atual, fornecedores, unidades de medida, modelos de nota), as
// preferências, a memória do emissor de cupom na configuração e quais janelas estão
// abertas. A janela principal preenche tudo; os testes preenchem o que usam.
#pragma once

#include "common/interacao/interacao.h"

#include <QString>

#include <functional>

namespace platform::db {
class Dataset;
class Table;
} // namespace platform::db

namespace fiscal::regras {

struct AmbienteRegras {
    /// Com quem as regras falam (nulo: ninguém; as perguntas valem Não).
    common::Interacao *avisos = nullptr;
    /// Ano do exercício atual, como texto de quatro algarismos ("2010").
    std::function<QString()> exercicioAtual;

    /// Cadastro de empresas, na empresa atual.
    platform::db::Dataset *empresas = nullptr;
    /// Cadastro de fornecedores (busca pelo campo CGC), no fornecedor atual.
    platform::db::Dataset *fornecedores = nullptr;
    /// Conversões de unidades de medida (UnddMdda, UnddMddaAltv, FtorCnvs).
    platform::db::Dataset *unidadesMedida = nullptr;
    /// Modelos de documento fiscal (Especie, Modelo).
    platform::db::Dataset *modelosNota = nullptr;
    /// A linha de preferências do programa (SETUP.db).
    platform::db::Dataset *preferencias = nullptr;

    /// Configuração do programa: valor de `chave` na seção `secao` (vazio se não há).
    std::function<QString(const QString &secao, const QString &chave)> lerConfiguracao;
    std::function<void(const QString &secao, const QString &chave, const QString &valor)> gravarConfiguracao;

    /// Janelas cuja existência muda as regras.
    std::function<bool()> janelaCupomAberta;     ///< lançamento das reduções do emissor de cupom
    std::function<bool()> janelaSintegraAberta;  ///< geração do arquivo do SINTEGRA
    std::function<bool()> janelaPostosAberta;    ///< tabelas dos postos de combustível
    /// Põe o foco no campo `campo` do registro `detalhe` ("19", "04"...) da janela dos
    /// postos, quando ele pode recebê-lo.
    std::function<void(const QString &detalhe, const QString &campo)> focarCampoPosto;
    /// Abre o cadastro de fornecedores, modal, com `cnpj` no campo de busca.
    std::function<void(const QString &cnpj)> cadastrarFornecedor;

    // Atalhos com valores vazios quando a parte não foi ligada.
    QString exercicio() const { return exercicioAtual ? exercicioAtual() : QString(); }
    bool cupomAberta() const { return janelaCupomAberta && janelaCupomAberta(); }
    bool sintegraAberta() const { return janelaSintegraAberta && janelaSintegraAberta(); }
    bool postosAberta() const { return janelaPostosAberta && janelaPostosAberta(); }
    /// Texto do campo `campo` da empresa atual (vazio sem empresa).
    QString empresa(const QString &campo) const;
    /// Texto do campo `campo` das preferências.
    QString preferencia(const QString &campo) const;
    void informar(const QString &texto) const;
    void erro(const QString &texto) const;
};

} // namespace fiscal::regras
