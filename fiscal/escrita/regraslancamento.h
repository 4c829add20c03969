// As regras de um lançamento dos livros de entradas e saídas que não dependem de
// tabela: a conferência do dia/mês e da emissão, o número da nota e o próximo
// número, a forma do CNPJ/CPF, as alíquotas digitadas, a composição das colunas
// fiscais a partir do valor contábil, a conferência do total da nota e a do RCPE,
// e o filtro das linhas da mesma nota.
#pragma once

#include "platform/plain/currency.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace fiscal::escrita {

using Moeda = platform::text::Currency;

/// O que a conferência de um campo diz ao sair dele: as mensagens, na ordem em que
/// são mostradas, e o que acontece com o foco.
struct Checagem {
    QStringList mensagens;
    /// O foco fica no campo e os passos seguintes não rodam.
    bool recusa = false;
    /// O foco volta ao campo, mas os passos seguintes rodam.
    bool voltaFoco = false;
    bool aceita() const { return !recusa; }
};

/// Textos das mensagens, que as janelas e os testes dividem.
namespace mensagens {
QString DataNaoPreenchida();
QString DiaMesCincoCaracteres();
QString DiaComCaracteresInvalidos();
QString AnoComCaracteresInvalidos();
QString DiaInvalido();
QString MesInvalido();
QString SeparadorDiaMes();
QString EspecieNaoCadastrada();
QString CfopInexistente();
QString CfopInvalidoContinua();
QString CaractereInvalidoContinua();
QString IcmsIncorretoSaidas();
QString IpiIncorretoSaidas();
QString IcmsIncorretoEntradas();
QString IpiIncorretoEntradas();
QString DesejaGravar();
QString TotaisRcpeNaoConferem();
QString CnpjEmBranco();
QString AnexoDevolucao();
QString CfopInvalidoEntradas();
QString DiferencialInvalido();
QString NumeroNaoNumerico();
/// A saída de número (ou fim da faixa) não numérico não se grava.
QString NotaNaoNumerica(const QString &nota);
} // namespace mensagens

/// True para um número inteiro: um sinal opcional e algarismos, sem espaços.
bool EhInteiro(const QString &texto);
/// Um número como o usuário o digita ("7,5", "1.234,56", "12"); nada quando não é.
std::optional<double> LerNumero(const QString &texto);

/// "Dia / Mês" ao sair: vazio, tamanho, dia e mês numéricos, faixas e a barra,
/// nesta ordem; toda recusa fica no campo.
Checagem ConferirDiaMes(const QString &diaMes);
/// "Emissão" ao sair (entradas): os passos do dia/mês sem o separador; tamanho e
/// faixas só voltam o foco, dia e mês não numéricos ficam no campo.
Checagem ConferirEmissao(const QString &emissao);
/// A emissão de um dia posterior à entrada no mesmo mês é do mês anterior
/// (10/05 com emissão 20/05 dá 20/04; 10/01 com 20/01 dá 20/12). Devolve a
/// emissão como deve ficar.
QString AjustarEmissao(const QString &diaMes, const QString &emissao);

/// O número da nota com zeros à esquerda até seis caracteres ("123" dá "000123",
/// vazio dá "000000"); com seis ou mais fica como está.
QString CompletarNota(const QString &nota);
/// O número seguinte ao da nota (ou ao do fim da faixa, quando preenchido), com os
/// zeros do número anterior até seis caracteres ("000123" dá "000124", "999" dá
/// "1000"). Um número que não é só de algarismos não tem seguinte: nada.
std::optional<QString> ProximoNumero(const QString &nota, const QString &notaA);

/// O CNPJ/CPF digitado na forma do cadastro: 11 caracteres dão "999.999.999-99",
/// 14 cujo quarto não é "." dão "99.999.999/9999-99"; o resto fica como está.
QString FormatarCnpjCpf(const QString &texto);

/// O que a alíquota digitada pede antes do cálculo do imposto.
enum class Aliquota { Aceita, Perguntar };
/// Alíquota do ICMS nas saídas: inteira, ou com vírgula como primeiro caractere
/// fora do número, é aceita; outro caractere pede a pergunta. Vazia é aceita.
Aliquota ConferirAliquotaIcmsSaida(const QString &texto);
/// Alíquota do IPI (e do ICMS nas entradas): só inteira é aceita sem pergunta.
Aliquota ConferirAliquotaInteira(const QString &texto);

/// Base reduzida: valor − valor / 100 × percentual, arredondada a centavos.
Moeda BaseReduzida(Moeda valor, double percentual);
/// O resto do valor contábil que não é base: a diferença em centavos inteiros.
Moeda Remanescente(Moeda valorContabil, Moeda base);
/// O imposto de uma base e uma alíquota: base / 100 × alíquota, a quatro casas.
Moeda ValorImposto(Moeda base, double aliquota);
/// O diferencial de alíquotas de uma base: base / 100 × alíquota, arredondado a
/// centavos (1.000,00 a 5 dá 50,00; 333,33 a 7 dá 23,33).
Moeda ValorDiferencial(Moeda base, double aliquota);

/// A alíquota do ICMS de uma saída, depois da base: no Simples Estadual a da
/// empresa; CFOP iniciado por 5, a alíquota interna da empresa (18 sem ela); por 6,
/// 12; outros ficam com `atual`.
struct EmpresaAliquotas {
    bool simplesEstadual = false;
    double aliquotaSimplesEstadual = 0;
    std::optional<double> aliquotaInterna;
};
double AliquotaIcmsSaida(const QString &cfop, const EmpresaAliquotas &empresa, double atual);

/// Os valores da linha que a conferência da gravação soma.
struct ValoresNota {
    Moeda valorContabil, baseIcms, isentoIcms, outrasIcms;
    Moeda baseIpi, ipi, isentoIpi, outrasIpi;
    Moeda icmsSt, ipiNaoAproveitavel;
};
/// Base + isentas + outras + IPI + ICMS ST + IPI não aproveitável igual ao valor
/// contábil (comparados em centavos).
bool IcmsConfere(const ValoresNota &v);
/// Base do IPI + IPI + isentas + outras + ICMS ST + IPI não aproveitável igual ao
/// valor contábil.
bool IpiConfere(const ValoresNota &v);

/// Um valor como os rótulos o mostram: "0.00" com vírgula ("1000,00").
QString FormatarDuasCasas(Moeda valor);
/// Um valor como as somas o mostram: vírgula decimal sem casas fixas ("1234,5", "0").
QString FormatarSemCasas(Moeda valor);

/// A conferência do RCPE: a dica quando o total dos itens não confere com o valor
/// contábil menos o ICMS ST e o IPI não aproveitável; nada quando confere.
std::optional<QString> ConferirTotaisRcpe(Moeda totalRcpe, Moeda valorContabil, Moeda icmsSt,
                                          Moeda ipiNaoAproveitavel);

/// Um texto entre apóstrofos para um filtro do conjunto de dados: os apóstrofos do
/// valor são dobrados, para que o valor nunca saia do literal.
QString LiteralFiltro(const QString &valor);

} // namespace fiscal::escrita
