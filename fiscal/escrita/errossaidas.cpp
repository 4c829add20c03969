/*
 * Builds a text list of likely problems in a sales or purchase book before its accounting
 * integration. ListarErrosSaidas walks the open book once, checking each record's code against
 * hcca and dcca and its participant and account against two more tables, and then runs two grouped
 * summaries over the company's file on a borrowed query. Lines are gathered in order into one
 * QStringList, while participants with account trouble go to a second list appended at the end.
 * The searches move the cursors of the tables they use, and one later step reads the record found.
 */
#include "fiscal/escrita/errossaidas.h"

#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/query.h"

#include <QScopeGuard>

namespace fiscal::escrita {

namespace cp = fiscal::campos;

namespace {

const QString &contaDoCliente()
{
    static const QString conta = QStringLiteral("CCC.CCC-C");
    return conta;
}

// Null or closed tables, an empty value and a failed search all count as not found. On success the
// table stays on the record found, which ListarErrosSaidas uses to read the account.
bool achaErros(platform::db::Dataset *d, const QString &campo, const QString &valor)
{
    if (!d || !d->isActive() || valor.isEmpty())
        return false;
    const auto r = d->locate(campo, {valor});
    return r && *r;
}

// Os resumos por consulta: as linhas de `sql`, cada uma passada a `linha`.
platform::Status resumoErros(platform::db::Query &q, const QString &pasta, const QString &sql,
                             const std::function<QString(platform::db::Query &)> &linha, QStringList &saida,
                             const QString &titulo)
{
    q.close();
    q.setDatabaseName(pasta);
    q.setSql(sql);
    q.clearParams();
    if (auto s = q.open(); !s)
        return s;
    if (auto s = q.first(); !s)
        return s;
    // The title, with a blank line on each side, appears only when the query returned rows.
    if (!q.isEmpty() && !q.eof())
        saida << QString() << titulo << QString();
    while (!q.isEmpty() && !q.eof()) {
        saida << linha(q);
        if (auto s = q.next(); !s)
            return s;
    }
    q.close();
    return {};
}

} // namespace

// The code must exist in hcca first; dcca is then searched for a line matching code, account and
// side together. A closed table gives false, which ListarErrosSaidas treats as a cash code.
bool CCA_A_Prazo(platform::db::Dataset &hcca, platform::db::Dataset &dcca, const QString &cca)
{
    if (!achaErros(&hcca, cp::CCA, cca) || !dcca.isActive())
        return false;
    return dcca.lookup(QStringList{cp::CCA, cp::CodCta, cp::DebCred}.join(u';'),
                       {cca, contaDoCliente(), QStringLiteral("D")}, cp::CCA)
        .isValid();
}

// Same two steps as CCA_A_Prazo, with the supplier account on the credit side.
bool CCA_A_PrazoEntradas(platform::db::Dataset &hcca, platform::db::Dataset &dcca, const QString &cca)
{
    if (!achaErros(&hcca, cp::CCA, cca) || !dcca.isActive())
        return false;
    return dcca.lookup(QStringList{cp::CCA, cp::CodCta, cp::DebCred}.join(u';'),
                       {cca, QStringLiteral("FFF.FFF-F"), QStringLiteral("C")}, cp::CCA)
        .isValid();
}

platform::Result<QStringList> ListarErrosSaidas(const TabelasErrosSaidas &t)
{
    const bool saidas = t.livro == Livro::Saidas;
    // The name is formed before the walk although only the summaries use it, so a bad code ends
    // the call without any list.
    const auto arquivo = tabelas::NomeArquivoEmpresa(saidas ? QStringLiteral("Said") : QStringLiteral("Entr"),
                                                     t.codigoEmpresa);
    if (!arquivo)
        return arquivo.error();
    // O que muda de um livro ao outro: a marca da integração à vista, o participante e a sua conta.
    const QString aVistaMarcado = saidas ? QStringLiteral("02") : QStringLiteral("01");
    const QString quem = saidas ? QStringLiteral("Cliente") : QStringLiteral("Fornecedor");
    const QString campoConta = saidas ? QString(cp::CodCtaClie) : QString(cp::CodCtaForn);
    const QString apelido = saidas ? QStringLiteral("SAID") : QStringLiteral("ENTR");
    QStringList l;
    // These two lines, title and blank, are present in every list; MensagemErrosSaidas counts on
    // them.
    l << (saidas ? QStringLiteral("REG. SAÍDAS") : QStringLiteral("REG. ENTRADAS"))
             + QStringLiteral(" - LISTAGEM DE ERROS POSSÍVEIS   -   Data: ")
             + t.agora.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("   Hora: ")
             + t.agora.time().toString(QStringLiteral("hh:mm:ss"))
      << QString();
    QStringList sintetica, cnpjsSinteticos;
    // The book is dereferenced at once and must be set. hcca, dcca, fornecedores and planoContas
    // may be null, which only makes their searches fail; a null consulta skips the summaries.
    platform::db::Dataset &s = *t.saidas;
    if (auto st = s.first(); !st)
        return st.error();
    while (!s.isEmpty() && !s.eof()) {
        const QString id = QStringLiteral("ID: ") + s.field(cp::ID).asString();
        const QString nota = s.field(cp::Nota).asString(), nome = s.field(cp::Razao_Social).asString();
        const QString cca = s.field(cp::CODCONTA).asString(), jub = s.field(cp::Jub).asString();
        const QString cnpj = s.field(cp::CGCCPF).asString();
        const QString nfNome = QStringLiteral(" - NF Nr.: ") + nota + QStringLiteral("  Nome: ") + nome;
        const auto proxima = [&s]() { return s.next(); };
        // Without a code the other checks are skipped. The record must be advanced before
        // continue, or the loop would never end.
        if (cca.isEmpty()) {
            l << id + QStringLiteral(" - CCA não informado") + nfNome;
            if (auto st = proxima(); !st)
                return st.error();
            continue;
        }
        const bool aPrazo = t.hcca && t.dcca
                            && (saidas ? CCA_A_Prazo(*t.hcca, *t.dcca, cca) : CCA_A_PrazoEntradas(*t.hcca, *t.dcca, cca));
        // For sales, mark "02" with a credit code gives the first message, and any other mark with
        // a code that is not on credit gives the second. An unregistered code is never on credit,
        // so without the mark it gets both the second message and the one below.
        if (jub == aVistaMarcado && aPrazo)
            l << id + QStringLiteral(" - CCA à prazo x Integração à vista marcada") + nfNome;
        if (jub != aVistaMarcado && !aPrazo)
            l << id + QStringLiteral(" - CCA à vista x Integração à vista NÃO marcada") + nfNome;
        if (!achaErros(t.hcca, cp::CCA, cca))
            l << id + QStringLiteral(" - CCA não cadastrado: ") + cca;
        // Nas saídas o CNPJ vazio encerra a linha; nas entradas é um fornecedor não cadastrado.
        if (!cnpj.isEmpty() || !saidas) {
            const QString cnpjNome = QStringLiteral(" - CNPJ/CPF: ") + cnpj + QStringLiteral(" - Nome: ") + nome;
            if (!achaErros(t.fornecedores, cp::CGC, cnpj)) {
                l << id + QStringLiteral(" - ") + quem + QStringLiteral(" não cadastrado") + cnpjNome;
            } else {
                const QString conta = t.fornecedores->field(campoConta).asString();
                const QString resumo = QStringLiteral("CNPJ/CPF: ") + cnpj + QStringLiteral(" - Nome: ") + nome;
                // The account must have nine characters, as in "123.456-7"; shorter or longer text
                // is reported as not informed. Records marked as cash skip the account checks.
                if (conta.size() != 9 && jub != aVistaMarcado) {
                    l << id + QStringLiteral(" - Conta Contábil ") + quem + QStringLiteral(" não informada no Cadastro do ")
                             + quem + cnpjNome;
                    // The closing list has one entry per CNPJ, shared by both kinds of account
                    // trouble, so only the first one met is kept there; the detailed list gets a
                    // line for each record.
                    if (!cnpjsSinteticos.contains(cnpj)) {
                        cnpjsSinteticos << cnpj;
                        sintetica << resumo + QStringLiteral(" - Conta Contábil não informada no cadastro de ")
                                         + (saidas ? QStringLiteral("Clientes") : QStringLiteral("Fornecedores"));
                    }
                } else if (jub != aVistaMarcado && !achaErros(t.planoContas, cp::CodCta, conta)) {
                    l << id + QStringLiteral(" - Conta Contábil ") + quem
                             + QStringLiteral(" não encontrada no Plano de Contas") + cnpjNome;
                    if (!cnpjsSinteticos.contains(cnpj)) {
                        cnpjsSinteticos << cnpj;
                        sintetica << resumo + QStringLiteral(" - Conta Contábil não encontrada no Plano de Contas");
                    }
                }
            }
        }
        if (auto st = proxima(); !st)
            return st.error();
    }
    if (t.consulta) {
        // A consulta é dividida com outras janelas: volta à sua pasta no fim.
        const QString pastaAnterior = t.consulta->databaseName();
        // The guard runs on each return below, errors included, and closes the query before
        // changing its folder.
        const auto restaurar = qScopeGuard([&t, pastaAnterior] {
            t.consulta->close();
            t.consulta->setDatabaseName(pastaAnterior);
        });
        const QString tabela = QStringLiteral(" FROM \"") + *arquivo + QStringLiteral("\" ") + apelido;
        const QString cca = apelido + u'.' + cp::CODCONTA, cfop = apelido + u'.' + cp::CFOP;
        if (auto st = resumoErros(
                *t.consulta, t.pastaExercicio,
                QStringLiteral("SELECT ") + cca + tabela + QStringLiteral(" GROUP BY ") + cca + QStringLiteral(" ORDER BY ") + cca,
                [](platform::db::Query &q) -> QString { return QStringLiteral("CCA: ") + q.field(0).asString(); }, l,
                QStringLiteral("RESUMO DOS CCAs UTILIZADOS - TODOS OS PERÍODOS"));
            !st)
            return st.error();
        if (auto st = resumoErros(
                *t.consulta, t.pastaExercicio,
                QStringLiteral("SELECT ") + cca + QStringLiteral(", ") + cfop + tabela + QStringLiteral(" GROUP BY ") + cca
                    + QStringLiteral(", ") + cfop + QStringLiteral(" ORDER BY ") + cca,
                [](platform::db::Query &q) -> QString {
                    return QStringLiteral("CCA: ") + q.field(0).asString() + QStringLiteral(" - CFOP: ")
                           + q.field(1).asString();
                },
                l, QStringLiteral("RESUMO DOS CCAs e CFOPs UTILIZADOS - TODOS OS PERÍODOS"));
            !st)
            return st.error();
    }
    if (!sintetica.isEmpty())
        l << QString()
          << (saidas ? QStringLiteral("LISTA SINTÉTICA DE CLIENTES COM CONTA CONTÁBIL EM BRANCO")
                     : QStringLiteral("LISTA SINTÉTICA DE FORNECEDORES COM CONTA CONTÁBIL EM BRANCO"))
          << sintetica;
    return l;
}

QString MensagemErrosSaidas(const QStringList &linhas)
{
    // Three lines or more mean that something followed the two opening ones, an error or a
    // summary.
    if (linhas.size() < 3)
        return QStringLiteral("Nenhum erro foi encontrado.");
    return QStringLiteral("Os erros foram listados na área de transferência. Abra\ro Bloco de Notas e pressione Ctrl+V "
                          "para visuáliza-los.");
}

} // namespace fiscal::escrita
