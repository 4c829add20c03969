#include "fiscal/servicos/livroservicos.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/text/brdate.h"

#include <QDateTime>
#include <QSet>

#include <map>
#include <set>

namespace fiscal::servicos {

namespace c = fiscal::campos;
using platform::Result;
using platform::Status;
using platform::db::Dataset;

namespace {

QString nomeServ(const char *campo) { return QString::fromUtf8(campo); }
QString textoServ(Dataset &ds, const char *campo) { return ds.field(nomeServ(campo)).asString(); }

bool soAlgarismos(QStringView t)
{
    if (t.isEmpty())
        return false;
    for (const QChar ch : t)
        if (ch < u'0' || ch > u'9')
            return false;
    return true;
}

} // namespace

QStringList RecusasDiaMes(const QString &diaMes)
{
    QStringList r;
    if (diaMes.isEmpty())
        r << QStringLiteral("Data de entrada de mercadoria/serviço não preenchida.");
    if (diaMes.size() != 5) {
        r << QStringLiteral("Este campo deve ter 5 caracteres no formato Dia/Mês:\r        Exemplo:  31/01  (31 de Janeiro)");
        return r;
    }
    const QStringView dia = QStringView(diaMes).mid(0, 2);
    const QStringView mes = QStringView(diaMes).mid(3, 2);
    if (!soAlgarismos(dia))
        return {QStringLiteral("Dia com caracteres inválidos")};
    if (!soAlgarismos(mes))
        return {QStringLiteral("Ano com caracteres inválidos")};
    if (const int d = dia.toInt(); d < 1 || d > 31)
        return {QStringLiteral("          Dia inválido.          ")};
    if (const int m = mes.toInt(); m < 1 || m > 12)
        return {QStringLiteral("          Mês inválido.          ")};
    if (diaMes.at(2) != u'/')
        return {QStringLiteral("O separador de Dia e Mês deve ser uma barra.\r              Exemplo:  31/12               ")};
    return {};
}

QDate DataDoDiaMes(const QString &diaMes, const QString &exercicio)
{
    return platform::text::BrDate::parseDate(QString(diaMes + u'/' + exercicio));
}

QString RecusaDataInexistente(const QString &diaMes, const QString &exercicio)
{
    return QStringLiteral("Data inválida: ") + diaMes + u'/' + exercicio;
}

QString NumeroNotaComZeros(const QString &nota) { return nota.rightJustified(6, u'0'); }

QString ProximoNumeroNota(const QString &nota, const QString &notaA)
{
    const QString ultimo = notaA.trimmed().isEmpty() ? nota.trimmed() : notaA.trimmed();
    if (!soAlgarismos(ultimo) || ultimo.size() > 18)
        return {};
    const qint64 proximo = ultimo.toLongLong() + 1;
    return QString::number(proximo).rightJustified(int(ultimo.size()), u'0');
}

std::optional<Currency> AliquotaIss(const QString &texto)
{
    const QByteArray t = texto.trimmed().toUtf8();
    if (t.isEmpty())
        return std::nullopt;
    return Currency::parse(std::string_view(t.constData(), size_t(t.size())));
}

bool AliquotaPedeConfirmacao(const QString &texto)
{
    for (const QChar ch : texto) {
        if (ch >= u'0' && ch <= u'9')
            continue;
        return ch != u',';
    }
    return false;
}

Currency CalcularIss(Currency base, Currency aliquota)
{
    // base e alíquota têm quatro casas; o produto, oito; / 100 da porcentagem.
    const __int128 produto = static_cast<__int128>(base.raw()) * aliquota.raw();
    const __int128 divisor = static_cast<__int128>(Currency::kScale) * 100;
    // Quatro casas primeiro (metade para longe do zero), depois o centavo.
    __int128 q = produto / divisor;
    const __int128 resto = produto % divisor;
    if (resto * 2 >= divisor)
        ++q;
    else if (resto * 2 <= -divisor)
        --q;
    return Currency::fromRaw(static_cast<std::int64_t>(q)).roundedHalfEven(2);
}

QString AliquotaProposta(const QString &daLinha, double daEmpresa, const QString &ultimaUsada)
{
    if (!daLinha.trimmed().isEmpty() && daLinha.trimmed() != u"0")
        return daLinha;
    if (daEmpresa != 0)
        return QString::number(daEmpresa, 'g', 6).replace(u'.', u',');
    return ultimaUsada.trimmed().isEmpty() ? QStringLiteral("5") : ultimaUsada;
}

bool LancamentoIssCorreto(const ValoresServico &v)
{
    return v.valorContabil == v.base + v.isentas + v.atividadeMista + v.subempreitada;
}

QString RecusaMesExclusao(const QString &mes)
{
    if (mes.size() != 2)
        return QStringLiteral("O mês deve ser informado com dois dígitos.");
    const int m = soAlgarismos(mes) ? mes.toInt() : 0;
    if (m < 1 || m > 12)
        return QStringLiteral("O mês deve estar compreendido entre 01 e 12.");
    return {};
}

Result<int> ExcluirLancamentosDoMes(Dataset &servicos, const QString &mes)
{
    int excluidos = 0;
    if (Status s = servicos.first(); !s)
        return s.error();
    while (!servicos.eof() && !servicos.isEmpty()) {
        if (textoServ(servicos, c::Dia_Mes).mid(3, 2) == mes) {
            if (Status s = servicos.deleteRecord(); !s)
                return s.error();
            ++excluidos;
        } else if (Status s = servicos.next(); !s) {
            return s.error();
        }
    }
    return excluidos;
}

Result<bool> CcaAPrazo(Dataset &hcca, Dataset &dcca, const QString &cca)
{
    auto existe = hcca.locate(nomeServ(c::CCA), {cca});
    if (!existe)
        return existe.error();
    if (!*existe)
        return false;
    auto debito = dcca.locate(nomeServ(c::CCA) + u';' + nomeServ(c::CodCta) + u';' + nomeServ(c::DebCred),
                              {cca, QStringLiteral("CCC.CCC-C"), QStringLiteral("D")});
    if (!debito)
        return debito.error();
    return *debito;
}

Result<QString> ListarErrosPossiveis(const TabelasVerificacao &t, const QDateTime &agora)
{
    Dataset &serv = *t.servicos;
    QStringList linhas;
    linhas << QStringLiteral("REG. SERVIÇOS - LISTAGEM DE ERROS POSSÍVEIS   -   Data: ")
                  + platform::text::BrDate::formatDate(agora.date()) + QStringLiteral("   Hora: ")
                  + agora.time().toString(QStringLiteral("HH:mm:ss"))
           << QString();
    QStringList resumo;
    QSet<QString> resumidos;
    std::set<QString> ccas;
    if (Status s = serv.first(); !s)
        return s.error();
    bool houveLinha = false;
    while (!serv.eof() && !serv.isEmpty()) {
        houveLinha = true;
        const QString id = textoServ(serv, c::ID);
        const QString nota = textoServ(serv, c::Nota);
        const QString nome = textoServ(serv, c::Razao_Social);
        const QString cgc = textoServ(serv, c::CGCCPF);
        const QString cca = textoServ(serv, c::CODCONTA);
        const bool aVista = textoServ(serv, c::Jub) == u"03";
        ccas.insert(cca);
        const auto proxima = [&]() -> Status { return serv.next(); };
        if (cca.isEmpty()) {
            linhas << QStringLiteral("ID: ") + id + QStringLiteral(" - CCA não informado - NF Nr.: ") + nota
                          + QStringLiteral("  Nome: ") + nome;
            if (Status s = proxima(); !s)
                return s.error();
            continue;
        }
        auto aPrazo = CcaAPrazo(*t.hcca, *t.dcca, cca);
        if (!aPrazo)
            return aPrazo.error();
        if (aVista && *aPrazo)
            linhas << QStringLiteral("ID: ") + id + QStringLiteral(" - CCA à prazo x Integração à vista marcada - NF Nr.: ")
                          + nota + QStringLiteral("  Nome: ") + nome;
        if (!aVista && !*aPrazo)
            linhas << QStringLiteral("ID: ") + id
                          + QStringLiteral(" - CCA à vista x Integração à vista NÃO marcada - NF Nr.: ") + nota
                          + QStringLiteral("  Nome: ") + nome;
        auto cadastrado = t.hcca->locate(nomeServ(c::CCA), {cca});
        if (!cadastrado)
            return cadastrado.error();
        if (!*cadastrado)
            linhas << QStringLiteral("ID: ") + id + QStringLiteral(" - CCA não cadastrado: ") + cca;
        if (!cgc.isEmpty()) {
            auto cliente = t.fornecedores->locate(nomeServ(c::CGC), {cgc});
            if (!cliente)
                return cliente.error();
            if (!*cliente) {
                linhas << QStringLiteral("ID: ") + id + QStringLiteral(" - Cliente não cadastrado - CNPJ/CPF: ") + cgc
                              + QStringLiteral(" - Nome: ") + nome;
            } else {
                const QString conta = t.fornecedores->field(nomeServ(c::CodCtaClie)).asString();
                if (conta.size() != 9 && !aVista) {
                    linhas << QStringLiteral("ID: ") + id + QStringLiteral(" - Conta Contábil Cliente ")
                                  + QStringLiteral("não informada no Cadastro do Cliente - CNPJ/CPF: ") + cgc
                                  + QStringLiteral(" - Nome: ") + nome;
                    if (!resumidos.contains(cgc)) {
                        resumidos.insert(cgc);
                        resumo << QStringLiteral("CNPJ/CPF: ") + cgc + QStringLiteral(" - Nome: ") + nome
                                      + QStringLiteral(" - Conta Contábil não informada no cadastro de CLIENTES");
                    }
                } else if (!aVista && t.planoContas) {
                    auto achada = t.planoContas->locate(nomeServ(c::CodCta), {conta});
                    if (!achada)
                        return achada.error();
                    if (!*achada) {
                        linhas << QStringLiteral("ID: ") + id + QStringLiteral(" - Conta Contábil Cliente ")
                                      + QStringLiteral("não encontrada no Plano de Contas - CNPJ/CPF: ") + cgc
                                      + QStringLiteral(" - Nome: ") + nome;
                        if (!resumidos.contains(cgc)) {
                            resumidos.insert(cgc);
                            resumo << QStringLiteral("CNPJ/CPF: ") + cgc + QStringLiteral(" - Nome: ") + nome
                                          + QStringLiteral(" - Conta Contábil não encontrada no Plano de Contas");
                        }
                    }
                }
            }
        }
        if (Status s = proxima(); !s)
            return s.error();
    }
    // O resumo dos CCAs usados, em ordem (a soma por CCA que a consulta do livro fazia).
    if (houveLinha) {
        linhas << QString() << QStringLiteral("RESUMO DOS CCAs UTILIZADOS - TODOS OS PERÍODOS") << QString();
        for (const QString &cca : ccas)
            linhas << QStringLiteral("CCA: ") + cca;
    }
    if (!resumo.isEmpty())
        linhas << QString() << QStringLiteral("LISTA SINTÉTICA DE CLIENTES COM CONTA CONTÁBIL EM BRANCO") << resumo;
    return linhas.join(QStringLiteral("\r\n"));
}

} // namespace fiscal::servicos
