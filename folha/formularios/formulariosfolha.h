// Os formulários de empregados impressos da folha: o pedido de saldo de FGTS (duas
// vias numa página), o quadro de horários (dos maiores ou dos menores de idade), a
// ficha de registro de empregado e a folha individual de ponto do mês. Os dados da
// empresa e dos empregados são lidos dos cadastros para valores em memória e as
// páginas são montadas pela camada de relatórios; as janelas só mostram a prévia.
#pragma once

#include "platform/report/page.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform::db {
class Dataset;
}

namespace folha::formularios {

/// Uma linha de cadastro lida como textos, pelo nome do campo (datas dd/mm/aaaa).
struct Registro {
    QHash<QString, QString> valores;
    QDate nascimento;  ///< empregados: a data de nascimento
    QString operator[](const QString &campo) const { return valores.value(campo); }
};

/// A linha atual de um cadastro.
Registro LerRegistro(platform::db::Dataset &tabela);
/// Todas as linhas de um cadastro, da primeira à última (a linha atual volta).
std::vector<Registro> LerRegistros(platform::db::Dataset &tabela);

/// A identificação do pedido de saldo: "CEI: " + CEI quando a inscrição é "2",
/// senão o CNPJ formatado.
QString IdentificacaoPedido(const Registro &empresa);
/// A identificação do quadro de horários e da folha de ponto: o CNPJ formatado, ou
/// o CEI quando não há CNPJ.
QString IdentificacaoQuadro(const Registro &empresa);
/// A identificação da ficha de registro: "CNPJ: " + CNPJ quando a inscrição começa
/// por "1", "CEI: " + CEI quando é "2", vazia nos outros casos.
QString IdentificacaoFicha(const Registro &empresa);

/// A idade em anos completos pelo calendário (o aniversário do ano já passou ou não).
int IdadeEmAnos(const QDate &nascimento, const QDate &hoje);
/// O empregado entra no quadro dos maiores (18 anos completos) ou no dos menores;
/// sem data de nascimento, entra nos dois.
bool ListadoNoQuadro(const Registro &funcionario, bool menores, const QDate &hoje);

/// Os 31 rótulos dos dias da folha de ponto da competência "MM/AA" ("01/11" ...),
/// vazios depois do último dia do mês.
QStringList RotulosDias(const QString &competencia);

/// O número da ficha de registro: o código da ficha do empregado, ou o seu código
/// quando a ficha não tem código próprio.
QString NumeroFicha(const Registro &funcionario);
/// Um valor em reais lido do cadastro ("2500,5") com milhar e centavos ("2.500,50").
QString SalarioImpresso(const QString &valor);

/// "Forma Remuneração: " pelo tipo de salário ("1- Mensal" ... "5- Diário").
QString FormaRemuneracao(const QString &tipoSalario);

/// O pedido de saldo de FGTS do empregado: duas vias iguais numa página.
platform::report::Document PedidoSaldoFgts(const Registro &empresa, const Registro &funcionario,
                                           const QDateTime &agora);

/// O quadro de horários dos empregados da competência: os maiores de idade, ou os
/// menores com `menores`.
platform::report::Document QuadroHorarios(const Registro &empresa, const std::vector<Registro> &funcionarios,
                                          const QString &competencia, bool menores, const QDate &hoje,
                                          const QDateTime &agora);

/// As fichas de registro, uma por empregado em atividade (situação "01"); sem
/// nenhum, uma página em branco.
platform::report::Document FichasRegistro(const Registro &empresa, const std::vector<Registro> &funcionarios,
                                          const QDateTime &agora);

/// A folha individual de ponto da competência, uma página por empregado.
platform::report::Document FolhaIndividualPonto(const Registro &empresa, const std::vector<Registro> &funcionarios,
                                                const QString &competencia, const QDateTime &agora);

} // namespace folha::formularios
