// O estado do programa fiscal que toda janela lê da janela principal: pastas de
// dados e do exercício, exercício atual, legenda do último comando, datas dos
// relatórios, módulo ativo e as demais variáveis que a janela principal publica.
// Não tem janela: a janela principal mostra este estado e os comandos o mudam.
//
// As pastas ficam na forma do Windows ("C:\Jub\DuroDazu\Dados\2010"), como os
// outros módulos as montam e comparam; platform::settings::Paths::nativePath()
// as leva para a pasta desta máquina.
#pragma once

#include <utility>

#include "fiscal/shell/arvoremenu.h"
#include "platform/errors/result.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace platform::settings {
class RegistryIni;
}

namespace fiscal::shell {

/// Os dados do escritório (cadastro do contabilista) que a janela principal usa.
struct DadosEscritorio {
    QString razaoSocial;
    QString endereco;
    QString numero;
    QString cidade;
    QString estado;  ///< UF do escritório: decide os itens por estado
};

/// Campo alterado pela atualização de estrutura (preenchido por quem a faz).
struct TAlteracaoCampo {
    QString nome;
    int tipo = 0;
    int subtipo = 0;
    int tamanho = 0;
    int precisao = 0;
};

class EstadoPrincipal {
public:
    /// Estado de criação da janela principal: lê da configuração do usuário o
    /// exercício (padrão "2004"), o mês do balancete (padrão "12"), as datas de
    /// impressão (padrão 01/01 e 31/01 do ano de `hoje`), a opção da cópia do
    /// caminho do menu e a de mostrar notícias. `pastaDados` e `pastaDadosDP` são as
    /// pastas dos aliases de dados (forma do Windows).
    static EstadoPrincipal criar(const platform::settings::RegistryIni &configuracao, const QString &pastaDados,
                                 const QString &pastaDadosDP, const QDateTime &agora);

    /// Muda o exercício atual e o que dele deriva (pastas, exercício anterior, máscara
    /// do CFOP); não toca em pastas nem na configuração.
    void definirExercicio(int ano);
    /// O mês de hoje (`DataCalendario`) no exercício aberto: o primeiro e o último dia,
    /// o período que as janelas de período propõem quando nada do exercício foi escolhido.
    std::pair<QDate, QDate> MesAtualDoExercicio() const;

    /// Grava o que a saída do programa guarda: mês do balancete e datas de impressão
    /// (e, quando dados, o código da última empresa e a identificação do escritório).
    platform::Status gravarNaSaida(platform::settings::RegistryIni &configuracao, const QString &codigoEmpresaAtual,
                                   const DadosEscritorio &escritorio) const;

    /// Troca de módulo por um clique no item `clicado` ("Escrita &Fiscal" ou
    /// "&Contabilidade"): com o item já marcado passa ao outro; sem, marca-o. Cada
    /// clique muda o módulo quando o item clicado é o marcado.
    void alternarModulo(Modulo clicado);

    // Pastas e exercício.
    QString PastaDados;
    QString PastaDadosDP;
    QString ExercicioAtual;
    QString PastaExercicio;
    QString ExercicioAnterior;
    QString PastaExercicioAnterior;
    QString MascaraCfop;  ///< máscara do campo "CFOP" dos livros no exercício atual

    // Menus e comandos.
    QString MenuClicado;
    bool MostrarDscrMenuShift = false;
    bool ModoPesquisaMenu = false;
    bool SenhaMenuInformada = false;
    bool NoticiasExibidas = false;
    bool MostrarNoticias = false;  ///< marca do item "Mostrar notícias ao iniciar"
    Modulo ModuloAtivo = Modulo::EscritaFiscal;
    QString EstadoEscritorio;  ///< UF do escritório, lida ao mostrar a janela: decide os itens por estado

    // Relatórios e balanço.
    bool ApurarSaldoCompleto = true;
    QString MesBalancete;  ///< o último mês da contabilização automática (e dos balancetes)
    QString MesInformado;  ///< o último mês da parte A do LALUR, proposto na vez seguinte
    QDate DtInicImpressao;
    QDate DtFinlImpressao;
    bool ImpressaoCancelada = false;
    QString TipoRltrJpg;
    QString NomeRltrJpg;
    QString NomeEscritorio;
    QDateTime DataCalendario;

    // Resultados das pesquisas.
    QString CodMunPesquisado;
    QString NomeMunPesquisado;
    QString CodPaisPesquisado;
    QString NomePaisPesquisado;
    QString CodNatPesquisado;
    QString CodInfCPesquisado;
    QString CFOPPesquisado;
    QString CodECFPesquisado;
    QString CodAjustePesquisado;
    QString CampoPesquisaItem;

    // Caixa de entrada compartilhada.
    QString TituloInputBox;
    QString PerguntaInputBox;
    QString RespostaInputBox;
    bool InputBoxData = false;
    bool InputBoxConfirmada = false;

    // Manutenção de tabelas.
    QString TabelaARestaurar;
    TAlteracaoCampo AlteracaoCampo;
};

/// Máscara do campo "CFOP" dos livros para o exercício: "9.99;1;_" até 2002 (CFOP
/// com ponto), nenhuma de 2003 em diante.
QString MascaraCfopDoExercicio(int ano);

/// Uma pasta (forma do Windows) mais "\" mais `nome`.
QString JuntarPasta(const QString &pasta, const QString &nome);

} // namespace fiscal::shell
