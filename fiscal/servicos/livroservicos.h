// O livro de registro de prestação de serviços (SERV<código>.DB): as conferências
// do lançamento (dia/mês, número da nota, alíquota do ISS), a composição dos valores
// do ISS, o próximo número de nota, a exclusão por mês e a listagem dos erros
// possíveis da integração contábil. Nada aqui pergunta ao usuário: quem chama
// mostra as mensagens e faz as perguntas.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace platform::db {
class Dataset;
}

namespace fiscal::servicos {

using platform::text::Currency;

/// As mensagens da recusa de "Dia/Mês", na ordem em que aparecem (um texto vazio dá
/// duas); vazia quando o texto é aceito.
QStringList RecusasDiaMes(const QString &diaMes);
/// A data "DD/MM" no ano `exercicio`; inválida quando o dia não existe no mês (31/04).
QDate DataDoDiaMes(const QString &diaMes, const QString &exercicio);
/// "Data inválida: <DD/MM/AAAA>" para um dia que não existe no mês.
QString RecusaDataInexistente(const QString &diaMes, const QString &exercicio);

/// O número da nota com zeros à esquerda até 6 caracteres (os maiores ficam).
QString NumeroNotaComZeros(const QString &nota);
/// O número da próxima nota: o último número deste documento (`notaA` quando
/// preenchido, senão `nota`) mais 1, com zeros até o tamanho dele ("000123" →
/// "000124", "999" → "1000"). Um número que não é só de algarismos não tem próximo:
/// vazio.
QString ProximoNumeroNota(const QString &nota, const QString &notaA);

/// O texto da alíquota ("5", "2,5") como número; nada quando não é um número.
std::optional<Currency> AliquotaIss(const QString &texto);
/// A alíquota digitada que para num caractere que não é "," ("5a", "2.5") pede
/// confirmação; vazia e números inteiros ou com vírgula passam.
bool AliquotaPedeConfirmacao(const QString &texto);
/// ISS = base / 100 × alíquota, arredondado ao centavo (metade para o par).
Currency CalcularIss(Currency base, Currency aliquota);

/// A alíquota que o campo mostra ao entrar: a da linha quando já tem uma (uma
/// linha alterada não perde a sua); vazia, a da empresa quando não é zero, senão a
/// última usada ("5" quando nunca houve).
QString AliquotaProposta(const QString &daLinha, double daEmpresa, const QString &ultimaUsada);

/// Os valores que compõem o lançamento.
struct ValoresServico {
    Currency valorContabil, base, isentas, atividadeMista, subempreitada;
};
/// Valor Contábil = base + isentas + atividade mista + subempreitada.
bool LancamentoIssCorreto(const ValoresServico &v);

/// A recusa do mês da exclusão ("O mês deve ser informado com dois dígitos.", "O mês
/// deve estar compreendido entre 01 e 12."); vazia quando serve.
QString RecusaMesExclusao(const QString &mes);
/// Exclui as linhas cujo "Dia / Mês" termina no mês. Devolve quantas saíram.
platform::Result<int> ExcluirLancamentosDoMes(platform::db::Dataset &servicos, const QString &mes);

/// O CCA existe e uma das suas linhas debita a conta do cliente ("CCC.CCC-C").
platform::Result<bool> CcaAPrazo(platform::db::Dataset &hcca, platform::db::Dataset &dcca, const QString &cca);

/// As tabelas que a listagem de erros lê.
struct TabelasVerificacao {
    platform::db::Dataset *servicos = nullptr;
    platform::db::Dataset *hcca = nullptr;
    platform::db::Dataset *dcca = nullptr;
    platform::db::Dataset *fornecedores = nullptr;
    platform::db::Dataset *planoContas = nullptr;
};
/// O texto da listagem "REG. SERVIÇOS - LISTAGEM DE ERROS POSSÍVEIS" de `agora`.
platform::Result<QString> ListarErrosPossiveis(const TabelasVerificacao &t, const QDateTime &agora);

} // namespace fiscal::servicos
