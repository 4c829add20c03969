// Utilidades da janela principal da folha que não dependem de janelas: as linhas da
// listagem das opções do menu (um nível por coluna), o texto da cópia de uma grade
// para a área de transferência e a identificação do escritório gravada na saída.
#pragma once

#include "folha/shell/menufolha.h"
#include "platform/db/dataset.h"
#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace platform::settings {
class RegistryIni;
}

namespace folha::shell {

/// Uma linha da listagem: só um dos três textos é preenchido.
struct LinhaListagemMenuFolha {
    QString Texto1;
    QString Texto2;
    QString Texto3;
};

/// Os menus do topo, os seus itens e os itens dos submenus, sem "&", na ordem; os
/// separadores como "-"; os itens ocultos e um quarto nível ficam de fora.
std::vector<LinhaListagemMenuFolha> LinhasListagemMenu(const MenuFolha &menu);

/// As linhas do conjunto, da primeira à última, com os textos dos `campos` separados
/// por tabulação e cada linha terminada por CR LF; a linha atual volta no fim.
platform::Result<QString> CopiarDBGrid(platform::db::Dataset &dados, const QStringList &campos);

/// O escritório como o cadastro do contabilista o guarda.
struct DadosEscritorio {
    QString razaoSocial;
    QString endereco;
    QString numero;
    QString cidade;
    QString estado;
    QString cgcCei;
};

/// O documento do escritório sem pontuação, brancos e sinais (". ; : / - _ + = , < > !
/// & # \ | ( )"), como os programas de fora o leem.
QString DocChave(const QString &cgcCei);

/// Grava na seção "Identif" da configuração o nome, o endereço completo ("Endereço,
/// Número"), "Cidade, Estado" e o documento do escritório (DocChave), para os
/// programas de fora.
platform::Status GravarIdentificacaoEscritorio(platform::settings::RegistryIni &configuracao,
                                               const DadosEscritorio &escritorio);

} // namespace folha::shell
