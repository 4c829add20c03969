// O estado do programa da folha que toda janela lê da janela principal: pastas de
// dados, competência atual e as competências padrão do 13º, a legenda do último
// comando, as marcas de fixar empresa e competência e as preferências que os
// comandos consultam. Não tem janela: a janela principal mostra este estado e os
// comandos o mudam.
//
// A competência atual é da estação (não do usuário nem da empresa): fica no arquivo
// VornComp.txt da pasta do Windows da raiz de dados, uma linha "MM/AA".
#pragma once

#include "platform/errors/result.h"

#include <QDateTime>
#include <QString>

namespace platform::settings {
class RegistryIni;
}

namespace folha::shell {

/// Chave da configuração do usuário do programa da folha.
inline constexpr char16_t kChaveConfiguracao[] = u"Software\\Vorn\\DP\\Configuracao";
/// Chave lida pelo atualizador.
inline constexpr char16_t kChaveAtualizador[] = u"Software\\Vorn\\Atualizador\\Configuracao";

/// As competências padrão das duas parcelas do 13º.
struct Competencias13 {
    QString parcela1;
    QString parcela2;
};
/// De 10 de fevereiro (0h) em diante, "11/AA" e "12/AA" do ano de `agora`; antes,
/// do ano de 365 dias atrás.
Competencias13 Competencias13De(const QDateTime &agora);

/// O caminho do arquivo da competência da estação.
platform::Result<QString> CaminhoVornComp();
/// Lê a primeira linha do arquivo; sem arquivo, cria-o com "11/" + o ano de `hoje`
/// em dois dígitos e devolve esse texto.
platform::Result<QString> LerOuCriarVornComp(const QString &caminho, const QDate &hoje);
/// Regrava o arquivo com a competência (uma linha terminada em CR LF).
platform::Status GravarVornComp(const QString &caminho, const QString &competencia);

class EstadoFolha {
public:
    /// O estado da criação da janela principal: preferências do usuário, pastas
    /// (forma do Windows), competência da estação e as do 13º.
    static EstadoFolha criar(const platform::settings::RegistryIni &configuracao, const QString &pastaDados,
                             const QString &pastaDadosEF, const QString &competenciaAtual, const QDateTime &agora);

    QString PastaDados;
    QString PastaDadosEF;
    QString CompetenciaAtual;
    QString Competencia13Parcela1;
    QString Competencia13Parcela2;
    QString ExemploCompetencia;
    QString MenuClicado;
    QString NomeEscritorio;
    QString TipoRltrJpg;
    QString NomeRltrJpg;
    bool MostrarDscrMenuShift = false;
    bool PesquisandoMenu = false;
    bool FiltrarEmpresasInativas = false;
    bool NoticiasExibidas = false;
    bool MostrarNoticias = false;
    bool SenhaMenuConferida = false;
    bool PastaPrivada = false;  ///< preferência Outros1/PrivateDir
    /// "FIXAR EMPRESA (Ctrl+E)": o seletor confirma a empresa atual sozinho.
    bool FixarEmpresa = false;
    /// "FIXAR COMPETÊNCIA (Ctrl+T)": os comandos não perguntam a competência.
    bool FixarCompetencia = false;
};

} // namespace folha::shell
