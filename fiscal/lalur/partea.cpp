// A parte A do LALUR: somas, lucro real e o texto do imposto de renda.
#include "fiscal/lalur/partea.h"

#include "common/regras/calendario.h"
#include "fiscal/lalur/valoreslalur.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"

namespace fiscal::lalur {

namespace cmp = fiscal::campos;

namespace {

const QString kReconhecemos = QStringLiteral("Reconhecemos a exatidão desta Demonstração.");

const common::tabelas::NomeCampo kTotais[] = {cmp::LucroPrejuizoLiqExerc2, cmp::TotalAdicoes2,   cmp::TotalExclusoes2,
                               cmp::SubTotal2,              cmp::TotalCompensacoes2, cmp::LucroRealPrejFiscComp2};
const common::tabelas::NomeCampo kTotaisGuardados[] = {cmp::LucroPrejuizoLiqExerc1, cmp::TotalAdicoes1, cmp::TotalExclusoes1,
                                        cmp::SubTotal1, cmp::TotalCompensacoes1, cmp::LucroRealPrejFiscComp1};

QString campoHistorico(int i) { return QString(cmp::Historico) + QString::number(i + 1); }

std::array<Currency *, 6> totais(Demonstracao &d)
{
    return {&d.LucroPrejuizoLiqExerc, &d.TotalAdicoes, &d.TotalExclusoes, &d.SubTotal, &d.TotalCompensacoes,
            &d.LucroReal};
}

std::optional<Currency> numero(const QString &texto) { return Currency::parse(texto.trimmed().toStdString()); }

} // namespace

Currency SomaAjustes(const std::vector<Ajuste> &ajustes, ColunaAjuste coluna)
{
    Currency soma;
    for (const Ajuste &a : ajustes)
        soma += coluna == ColunaAjuste::Adicoes ? a.Adicoes
                : coluna == ColunaAjuste::Exclusoes ? a.Exclusoes
                                                     : a.Compensacoes;
    return soma;
}

void RecalcularLucroReal(Demonstracao &d)
{
    d.SubTotal = d.LucroPrejuizoLiqExerc + d.TotalAdicoes - d.TotalExclusoes;
    d.LucroReal = d.SubTotal - d.TotalCompensacoes;
}

QString MensagemPercentualInvalido() { return QStringLiteral("Percentual inválido. Não use caracteres especiais."); }

QString MensagemValorMinimoInvalido()
{
    return QStringLiteral("Valor mínimo p/ cálculo do adicional de IR inválido.\r           Não use caracteres especiais.");
}

std::optional<int> MesDoisDigitos(const QString &texto)
{
    bool ok = false;
    const int mes = texto.toInt(&ok);
    if (!ok || texto.size() != 2 || mes < 1 || mes > 12)
        return std::nullopt;
    return mes;
}

Result<ImpostoRenda> CalcularImpostoRenda(Currency lucroReal, const DadosImpostoRenda &dados)
{
    const auto aliquota = numero(dados.aliquotaIR.isEmpty() ? QStringLiteral("0") : dados.aliquotaIR);
    const auto aliquotaAdicional = numero(dados.aliquotaAdicional);
    const auto limite = numero(dados.valorMinimoAdicional);
    if (!aliquota || !aliquotaAdicional)
        return platform::makeError(MensagemPercentualInvalido());
    if (!limite)
        return platform::makeError(MensagemValorMinimoInvalido());
    if (lucroReal.raw() != 0 && dados.ufirAtual <= 0)
        return platform::makeError(MensagemUfirNaoPreenchida(QStringLiteral("Ufir p/Conversão")));

    ImpostoRenda r;
    if (lucroReal.raw() != 0)
        r.ufir = Currency::fromRaw(DividirArredondando(lucroReal.raw(), dados.ufirAtual));
    if (lucroReal.raw() > 0)
        r.imposto = Percentual(lucroReal, *aliquota);
    const Currency excedente = lucroReal - *limite;
    if (excedente.raw() > 0)
        r.adicional = Percentual(excedente, *aliquotaAdicional);

    const QString lr = ValorContabil(lucroReal);
    const QString conversao = lr + QStringLiteral(" ÷ ") + QString::number(dados.ufirAtual) + QStringLiteral(",0000 = ")
                              + NumeroGeral(r.ufir) + QStringLiteral(" UFIR");
    const QString ultimoDia = comum::UltimoDiaMes(dados.mes + u'/' + QString::number(dados.exercicio).right(2));
    const QString local = dados.municipio.trimmed() + QStringLiteral(", ") + ultimoDia + QStringLiteral(" de ")
                          + comum::MesPorExtenso(dados.mes) + QStringLiteral(" de ") + QString::number(dados.exercicio)
                          + u'.';
    const auto escrever = [&r](int linha, const QString &texto) { r.linhas[static_cast<size_t>(linha - 1)] = texto; };
    // O bloco final: o reconhecimento, o local e a data, e as assinaturas, a partir da linha `inicio`.
    const auto assinaturas = [&](int inicio) {
        escrever(inicio, kReconhecemos);
        escrever(inicio + 1, local);
        escrever(inicio + 5, dados.contato.trimmed());
        escrever(inicio + 6, QStringLiteral("Titular/Sócio Gerente"));
        escrever(inicio + 10, dados.contabilista.trimmed());
        escrever(inicio + 11, QStringLiteral("Contabilista - CRC nº: ") + dados.crc.trimmed());
    };
    if (lucroReal.raw() < 0) {
        escrever(1, QStringLiteral("Prejuízo Fiscal em UFIR:"));
        escrever(2, conversao);
        assinaturas(4);
    } else if (lucroReal.raw() > 0) {
        escrever(1, QStringLiteral("Lucro Real em UFIR:"));
        escrever(2, conversao);
        escrever(4, QStringLiteral("Cálculo do Imposto:"));
        escrever(5, lr + QStringLiteral(" x ") + dados.aliquotaIR.trimmed() + QStringLiteral("% = ")
                        + ValorContabil(r.imposto));
        if (r.adicional.raw() > 0) {
            escrever(7, QStringLiteral("Cálculo do Adicional:"));
            escrever(8, lr + QStringLiteral(" - ") + dados.valorMinimoAdicional.trimmed() + QStringLiteral(" = ")
                            + ValorContabil(excedente));
            escrever(9, ValorContabil(excedente) + QStringLiteral(" x ") + dados.aliquotaAdicional.trimmed()
                            + QStringLiteral("% = ") + ValorContabil(r.adicional));
            assinaturas(11);
        } else {
            assinaturas(7);
        }
    } else {
        assinaturas(1);
    }
    return r;
}

Result<std::vector<Ajuste>> LerAjustes(platform::db::Dataset &ajustes)
{
    std::vector<Ajuste> lista;
    for (auto s = ajustes.first(); !ajustes.eof(); s = ajustes.next()) {
        if (!s)
            return s.error();
        if (ajustes.isEmpty())
            break;
        Ajuste a;
        a.Data = ajustes.field(QString(cmp::Data)).asDate();
        a.Historico = ajustes.field(QString(cmp::Historico)).asString();
        a.Complemento = ajustes.field(QString(cmp::Complemento)).asString();
        a.Adicoes = ajustes.field(QString(cmp::Adicoes_SemAcento)).asCurrency();
        a.Exclusoes = ajustes.field(QString(cmp::Exclusoes)).asCurrency();
        a.Compensacoes = ajustes.field(QString(cmp::Compensacoes_SemAcento)).asCurrency();
        lista.push_back(std::move(a));
    }
    return lista;
}

Result<bool> AbrirMesDemonstracao(platform::db::Dataset &demonstracoes, const QString &mes)
{
    auto achou = demonstracoes.locate(QString(cmp::Mes_SemAcento), {mes});
    if (!achou)
        return achou.error();
    if (*achou)
        return false;
    if (auto s = demonstracoes.append(); !s)
        return s.error();
    demonstracoes.field(QString(cmp::Mes_SemAcento)).setAsString(mes);
    for (const common::tabelas::NomeCampo *lista : {kTotais, kTotaisGuardados})
        for (int i = 0; i < 6; ++i)
            demonstracoes.field(QString(lista[i])).setAsCurrency(Currency());
    if (auto s = demonstracoes.post(); !s)
        return s.error();
    return true;
}

Demonstracao LerDemonstracao(platform::db::Dataset &demonstracoes)
{
    Demonstracao d;
    d.Mes = demonstracoes.field(QString(cmp::Mes_SemAcento)).asString();
    const auto valores = totais(d);
    for (int i = 0; i < 6; ++i)
        *valores[static_cast<size_t>(i)] = demonstracoes.field(QString(kTotais[i])).asCurrency();
    for (int i = 0; i < kLinhasInformacao; ++i)
        d.Historico[static_cast<size_t>(i)] = demonstracoes.field(campoHistorico(i)).asString();
    return d;
}

Status GravarDemonstracao(platform::db::Dataset &demonstracoes, const Demonstracao &d)
{
    if (!demonstracoes.isEditing())
        if (auto s = demonstracoes.edit(); !s)
            return s;
    Demonstracao copia = d;
    const auto valores = totais(copia);
    for (int i = 0; i < 6; ++i)
        demonstracoes.field(QString(kTotais[i])).setAsCurrency(valores[static_cast<size_t>(i)]->roundedHalfUp(2));
    for (int i = 0; i < kLinhasInformacao; ++i)
        demonstracoes.field(campoHistorico(i)).setAsString(d.Historico[static_cast<size_t>(i)]);
    return demonstracoes.post();
}

} // namespace fiscal::lalur
