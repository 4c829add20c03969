// A partida do programa da folha antes de qualquer janela: nome da sessão, pasta
// de trabalho Temp, os apelidos das pastas de instalação e de dados, as pastas que
// a manutenção das tabelas usa, o primeiro argumento e os formatos brasileiros.
//
// A sessão de dados não tem senha: as tabelas ficam protegidas pelas permissões
// da pasta de dados, nunca por um segredo escrito no programa.
#pragma once

#include "common/backup/trocaarquivos.h"
#include "folha/tabelas/criacaotabelas.h"
#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

namespace platform::db {
class Session;
}

namespace folha::shell {

/// Nome da sessão de banco de dados do programa da folha.
inline constexpr char16_t kNomeSessao[] = u"DPPrinc";
/// Título da aplicação (também o da janela minimizada).
inline constexpr char16_t kTituloAplicacao[] = u"Departamento Pessoal";
/// Nome do programa (soquete da cópia única, configuração).
inline constexpr char16_t kNomePrograma[] = u"folha";
/// A versão do programa (a que a partida grava para o atualizador e a janela
/// "Sobre" mostra) e a data dela.
inline constexpr char16_t kVersaoFolha[] = u"2010.10";
inline constexpr char16_t kDataVersaoFolha[] = u"27/09/2010";
/// Argumento de partida que abre a integração contábil.
inline constexpr char16_t kParametroIntegracao[] = u"ItgrCtbl";

inline constexpr char16_t kApelidoInstalacao[] = u"JubFolha1";
inline constexpr char16_t kApelidoDados[] = u"JubFolha2";

/// Pasta de trabalho do programa (forma do Windows).
QString PastaTemp();
/// Cria a pasta de trabalho com as pastas que faltam.
platform::Status CriarPastaTemp();

/// As pastas da folha na forma do Windows: instalação ("C:\Jub\Vezav") e dados
/// (unidade UnidadeDados de HKLM\Software\Vorn\VornEscrita, "C:" quando vazia, +
/// "\Jub\Vezav\Dados").
struct PastasWindows {
    QString instalacao;
    QString dados;
};
PastasWindows PastasDoRegistro();

/// Registra na sessão os apelidos que ela ainda não conhece (JubFolha1, JubFolha2)
/// e devolve as pastas de cada um (forma do Windows); um apelido já conhecido fica
/// como está.
PastasWindows RegistrarAliases(platform::db::Session &sessao);

/// A pasta de dados da folha (forma do Windows), "C:\Jub\Vezav\Dados" sem apelido.
QString DiretorioDados(const PastasWindows &pastas);
/// A pasta de dados do programa fiscal (o programa da folha não cria esse apelido).
QString DiretorioDadosEF();

/// A restauração de backup que parou no meio da troca dos arquivos (programa morto,
/// falta de energia) é concluída ou desfeita antes que alguma tabela abra: o
/// registro dela fica na pasta de dados (DiretorioDados), que a restauração usa.
common::backup::RetomadaNaPartida RetomarRestauracaoInterrompida(const PastasWindows &pastas);

/// A pasta fixa das tabelas de trabalho da GRRF (forma do Windows), "C:\Jub\Vezav\Dados"
/// qualquer que seja a pasta de dados configurada.
QString PastaFixaGrrf();

/// As pastas das tabelas como caminhos desta máquina. A pasta das tabelas de
/// trabalho da GRRF é a pasta fixa, na unidade C: mesmo com os dados noutra.
platform::Result<tabelas::PastasFolha> PastasDasTabelas(const PastasWindows &pastas);

/// Formatos brasileiros para todo o programa.
void AplicarFormatosBrasileiros();

/// O primeiro argumento da linha de comando (sem o nome do programa); vazio quando não há.
QString ParametroInicialDe(const QStringList &argumentos);

/// A mensagem de erro de configuração mostrada quando a partida falha na camada de dados.
QString MensagemErroConfiguracao(const QString &mensagemBanco);

} // namespace folha::shell
