// O código de serviço do dia, que o suporte do escritório informa para liberar as
// operações de manutenção perigosas (a recriação forçada de uma tabela, o console
// de consultas SQL), nos dois programas.
//
// Sem configuração, o código são cinco algarismos tirados da data pela regra fixa
// do programa. Um escritório pode trocar a regra por uma chave própria, guardada na
// configuração da máquina (a seção de suporte de cada programa, valor "ChaveSite"):
// o código passa a ser tirado de um HMAC-SHA256 da data sob essa chave, e quem não
// conhece a chave não o calcula. Cada uso é registrado.
#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

namespace common::tabelas {

/// Cinco algarismos pela regra fixa, para a data `dia`.
QString CodigoServicoRegraFixa(const QDate &dia);
/// Cinco algarismos do HMAC-SHA256 de "aaaa-mm-dd" sob `chave`.
QString CodigoServicoComChave(const QDate &dia, const QByteArray &chave);

/// O código do dia: com a chave configurada na seção `secaoSuporte` da configuração
/// da máquina, CodigoServicoComChave; senão, CodigoServicoRegraFixa.
QString CodigoServicoDoDia(QStringView secaoSuporte, const QDate &dia = QDate::currentDate());

/// Confere `digitado` contra o código do dia e registra o uso (data e hora, usuário do
/// sistema, `operacao`, aceito ou recusado; nunca o código) no arquivo
/// "suporte.log" da raiz de dados. True quando confere.
bool ConferirCodigoServico(QStringView secaoSuporte, const QString &digitado, const QString &operacao,
                           const QDate &dia = QDate::currentDate());

/// Arquivo em que os usos do código de serviço são registrados.
QString ArquivoRegistroSuporte();

} // namespace common::tabelas
