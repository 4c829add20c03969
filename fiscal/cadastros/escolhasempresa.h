// As escolhas prontas dos campos codificados do cadastro de empresas: cada diálogo
// de escolha com o seu quadro, as suas opções e os valores que cada opção grava; a
// tabela de faixas do Simples; a árvore dos anexos do Simples Nacional e o campo
// que cada contexto recebe. Tudo aqui é dado e regra, sem janela.
#pragma once

#include "platform/db/dataset.h"
#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace fiscal::cadastros {

/// Um campo da empresa e o texto que uma escolha grava nele (vazio limpa o campo).
struct ValorCampo {
    QString campo;
    QString valor;
};

/// Uma opção de um diálogo de escolha: a legenda do botão e o que grava.
struct OpcaoEscolha {
    QString legenda;
    std::vector<ValorCampo> valores;
};

/// Um diálogo de escolha: nome da classe, legenda do quadro, dica do quadro, rótulo
/// extra (vazio quando não há), opções e a opção marcada ao abrir.
struct DialogoEscolha {
    QString nome;
    QString quadro;
    QString dica;
    QString rotulo;
    std::vector<OpcaoEscolha> opcoes;
    int padrao = 0;
};

/// Os diálogos, pelo nome: "TPorte", "TAliqLP", "TAliqIRPJ", "TBCdaCS", "TAliqCS",
/// "TAliqCofins", "TAliqPIS", "TTipodeEmpresa", "TTipodeEstabelecimento",
/// "TRegimeICMS", "TTipoGIA" e "TTabelaSimples" (as 23 faixas). nullptr para outro.
const DialogoEscolha *DialogoPorNome(const QString &nome);
/// Todos os diálogos, na ordem acima.
const std::vector<DialogoEscolha> &DialogosEscolha();

/// Grava a opção `opcao` de `dialogo` na linha atual de `empresas`: põe em edição
/// quando está navegando e escreve os textos; não grava a linha (quem grava é o OK
/// ou o navegador do cadastro).
platform::Status AplicarEscolha(platform::db::Dataset &empresas, const DialogoEscolha &dialogo, int opcao);

/// Um anexo do Simples Nacional e as suas atividades (folhas da árvore).
struct AnexoSimples {
    QString titulo;
    QStringList atividades;
};
/// Os cinco anexos e as 31 atividades, na ordem da árvore.
const std::vector<AnexoSimples> &AnexosSimplesNacional();
/// Uma folha é reconhecida pelo terceiro caractere ".": dá os dois primeiros ("01"
/// a "05"); um anexo (ou outro texto) dá vazio.
QString CodigoAnexoDoNo(const QString &texto);

/// O conjunto e o campo que um contexto da árvore de anexos recebe.
struct DestinoAnexo {
    QString conjunto;  ///< "DM1.Empresas", "DM2.Saidas"...
    QString campo;
};
/// O destino de `contexto` ("CadastroEmpresas", "LanctoSaidas"...); nada para outro.
std::optional<DestinoAnexo> DestinoDoContexto(const QString &contexto);

/// As 27 unidades da federação como na lista da grade: "AC - Acre" ... "TO - Tocantins".
const QStringList &UnidadesFederacao();

} // namespace fiscal::cadastros
