// As regras do cadastro de funcionários que não dependem da janela: o mês da
// contribuição sindical pela admissão, a carteira de oito algarismos, os totais dos
// vales, o próximo código, o código repetido na empresa, a cópia de um funcionário,
// a importação das verbas do conjunto padrão 1, a cópia dos vales para todos e a
// lista dos PIS repetidos em todas as empresas.
#pragma once

#include "common/interacao/interacao.h"
#include "platform/errors/result.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform::db {
class Dataset;
class Table;
}

namespace folha::dados {
class TDM1;
class TDM2;
}

namespace folha::funcionarios {

/// "Mês Contrib. Sindical" pela admissão: até 31 de março, "03/" + o ano de dois
/// algarismos; depois, o mês seguinte à admissão ("05/10" para 01/04/2010); em
/// dezembro, "01/" + o ano seguinte. Vazio sem data e para a admissão desde
/// 11/11/2017, quando a contribuição passou a depender da autorização do empregado.
QString MesContribSindical(const QDate &admissao);

/// A carteira de oito algarismos: a carteira com zeros à esquerda até oito
/// caracteres (uma mais longa fica como está).
QString Ctps2DaCarteira(const QString &carteira);

/// Os totais do vale transporte na linha em edição: quantidades e valores vazios
/// viram 0; valor por dia = passagens por dia × preço; valor por mês = dias × valor
/// por dia (cada um só com os dois fatores maiores que zero).
void TotaisValeTransporte(platform::db::Dataset &func);
/// O total do vale refeição: quantidade por mês × valor unitário.
void TotalValeRefeicao(platform::db::Dataset &func);

/// O código proposto depois de `ultimo`: + 1 com zeros à esquerda até quatro
/// caracteres; o próprio `ultimo` quando não é número.
QString ProximoCodigoFuncionario(const QString &ultimo);

/// A empresa `empresa` já tem um funcionário de código `codigo` (lido por um cursor
/// próprio sobre o arquivo de `func`, sem filtro).
platform::Result<bool> CodigoFuncionarioEmUso(const platform::db::Table &func, const QString &empresa,
                                              const QString &codigo);

QString MensagemCodigoFuncionarioJaExiste();

/// "Copiar o cadastro do funcionário atual": todos os campos do funcionário atual,
/// menos `ID` e a foto, numa linha nova com o código `novoCodigo`, gravada (o módulo
/// de dados lhe dá as verbas do conjunto padrão). Recusa um código que a empresa já
/// tem com "O novo código informado já existe no cadastro".
platform::Status CopiarFuncionario(dados::TDM2 &dm2, const QString &novoCodigo);
QString MensagemNovoCodigoJaExiste();

/// Troca as verbas fixas do funcionário atual pelas do conjunto padrão número 1, na
/// ordem do conjunto; com `todos`, de cada funcionário da empresa, do primeiro ao
/// último (e volta ao que era o atual).
platform::Status ImportarVerbasPadrao(dados::TDM2 &dm2, bool todos);

/// "Excluir V. Duplicadas": em cada funcionário da empresa, as verbas fixas repetidas
/// (a mesma verba logo depois dela, na ordem do código) saem; volta ao funcionário atual.
platform::Status ExcluirVerbasRepetidas(dados::TDM2 &dm2);

enum class Vale { Transporte, Refeicao };
/// Grava os totais do vale no funcionário atual e copia os valores do vale para
/// todos os outros funcionários da empresa; volta ao primeiro funcionário.
platform::Status CopiarValeParaTodos(dados::TDM2 &dm2, Vale vale);

/// O PIS/PASEP (ou NIT) tem onze algarismos e o último confere pelo módulo 11 com os
/// pesos 3 2 9 8 7 6 5 4 3 2 (resto 0 ou 1 dá dígito 0). A pontuação não conta.
bool PISValido(const QString &pis);

/// A mensagem do documento recusado ao deixar o campo, ou vazio quando ele vale ou
/// está em branco: o CPF pelos dígitos verificadores, o PIS pelo seu dígito.
QString RecusaCPF(const QString &cpf);
QString RecusaPIS(const QString &pis);

/// A mensagem da demissão anterior à admissão, ou vazio quando as datas estão em
/// ordem (ou falta uma delas).
QString RecusaDemissao(const QDate &admissao, const QDate &demissao);

/// "Listar PIS duplicados": as linhas do texto para a área de transferência, ou uma
/// lista vazia sem PIS repetido. Uma só passada pelo arquivo de todas as empresas,
/// agrupada na memória: nenhum PIS vira texto de consulta. O PIS vazio conta como um
/// número ("Campo PIS em branco: ").
platform::Result<QStringList> ListarPISDuplicados(const platform::db::Table &func);

/// O histórico de salários e os afastamentos seguem o funcionário atual (empresa e
/// código): as janelas do cadastro, o reajuste e a janela de afastamentos mostram e
/// gravam só as linhas dele.
platform::Status LigarHistoricosAoFuncionario(dados::TDM1 &dm1, dados::TDM2 &dm2);

/// Os funcionários de todas as empresas aparecem no cadastro: sem o filtro das
/// situações enquanto a janela está aberta; de volta com ele no fechamento.
platform::Status TirarFiltroSituacao(platform::db::Table &func);
platform::Status RestaurarFiltroSituacao(platform::db::Table &func);

} // namespace folha::funcionarios
