// O fechamento mensal: receita bruta, devoluções, serviços, anexos do Simples
// Nacional, receita e folha dos últimos doze meses, e compras.
#include "fiscal/apuracao/fechamento.h"

#include "fiscal/apuracao/mesescontrole.h"
#include "fiscal/dados/tdm2.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "common/tabelas/camposfolha.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace fiscal::apuracao {

using platform::Result;

namespace {

// O anexo ("01" a "05") como índice 0..4, ou -1.
int indiceAnexo(const QString &anexo)
{
    bool ok = false;
    const int n = anexo.size() == 2 ? anexo.toInt(&ok) : 0;
    return ok && n >= 1 && n <= 5 ? n - 1 : -1;
}

// As doze competências ("MM/AA") antes do mês `mes` do ano `ano`, da mais antiga à mais nova.
QStringList competenciasAnteriores(int ano, int mes)
{
    QStringList r;
    QDate d(ano, mes, 1);
    for (int i = 0; i < 12; ++i) {
        d = d.addMonths(-1);
        r.prepend(d.toString(QStringLiteral("MM/yy")));
    }
    return r;
}

} // namespace

QSet<QString> FechamentoMensal::lista(platform::db::Table *tabela) const
{
    // Cada código conta uma vez, ainda que esteja em dois campos da lista.
    QSet<QString> codigos;
    if (!tabela || !tabela->isActive() || tabela->isEmpty())
        return codigos;
    for (int n = 1; n <= 10; ++n) {
        const QString c = tabela->field(QStringLiteral("Código %1").arg(n)).asString().trimmed();
        if (!c.isEmpty())
            codigos.insert(c);
    }
    return codigos;
}

Status FechamentoMensal::ReceitaBruta()
{
    return novoCfop() ? receitaNovoCfop() : receitaListas();
}

Status FechamentoMensal::receitaNovoCfop()
{
    TotaisFechamento &t = m_totais;
    t.receita = t.devolucoes = t.servicos = {};
    t.anexos = {};
    t.receita12Meses = t.folha12Meses = t.relacaoFolha = {};
    for (const GrupoLivro &g : m_saidas) {
        const auto m = m_cfop.constFind(g.cfop);
        if (m == m_cfop.constEnd() || !m->faturamento)
            continue;
        t.receita += g.valor;
        if (const int a = indiceAnexo(g.anexo); a >= 0)
            t.anexos[size_t(a)] += g.valor;
    }
    for (const GrupoLivro &g : m_entradas) {
        const auto m = m_cfop.constFind(g.cfop);
        if (m == m_cfop.constEnd() || !m->devolucaoFaturamento)
            continue;
        t.devolucoes += g.valor;
        if (const int a = indiceAnexo(g.anexo); a >= 0)
            t.anexos[size_t(a)] -= g.valor;
    }
    for (const GrupoLivro &g : m_servicos) {
        t.servicos += g.valor;
        if (const int a = indiceAnexo(g.anexo); a >= 0)
            t.anexos[size_t(a)] += g.valor;
    }
    if (Status s = receita12Meses(); !s)
        return s;
    if (t.anexos[4] > Currency())
        if (Status s = folha12Meses(); !s)
            return s;
    const bool simplesNacional = QDate(m_p.exercicio.toInt(), m_p.mes, 1) >= QDate(2007, 7, 1);
    const auto ouZero = [&](Currency v) { return simplesNacional ? v : Currency(); };
    return GravarMes(m_c.dm2->Receitas, m_p.mes,
                     {{fiscal::campos::Receita_Bruta, t.receita},
                      {fiscal::campos::Devolucoes, t.devolucoes},
                      {fiscal::campos::ReceitaServicos, t.servicos},
                      {fiscal::campos::FatAnexoI, ouZero(t.anexos[0])},
                      {fiscal::campos::FatAnexoII, ouZero(t.anexos[1])},
                      {fiscal::campos::FatAnexoIII, ouZero(t.anexos[2])},
                      {fiscal::campos::FatAnexoIV, ouZero(t.anexos[3])},
                      {fiscal::campos::FatAnexoV, ouZero(t.anexos[4])},
                      {fiscal::campos::FatUltm12, ouZero(t.receita12Meses)},
                      {fiscal::campos::TotalFolhaUltm12, ouZero(t.folha12Meses)},
                      {fiscal::campos::RelacaoFolhaFat, ouZero(t.relacaoFolha)}});
}

Status FechamentoMensal::receitaListas()
{
    TotaisFechamento &t = m_totais;
    t.receita = t.devolucoes = t.servicos = {};
    const QSet<QString> fat = lista(m_c.cfopFat), fatD = lista(m_c.cfopFatD);
    for (const GrupoLivro &g : m_saidas)
        if (fat.contains(g.cfop))
            t.receita += g.valor;
    for (const GrupoLivro &g : m_entradas)
        if (fatD.contains(g.cfop))
            t.devolucoes += g.valor;
    for (const GrupoLivro &g : m_servicos)
        t.servicos += g.valor;
    return GravarMes(m_c.dm2->Receitas, m_p.mes,
                     {{fiscal::campos::Receita_Bruta, t.receita},
                      {fiscal::campos::Devolucoes, t.devolucoes},
                      {fiscal::campos::ReceitaServicos, t.servicos},
                      {fiscal::campos::FatAnexoI, {}},
                      {fiscal::campos::FatAnexoII, {}},
                      {fiscal::campos::FatAnexoIII, {}},
                      {fiscal::campos::FatAnexoIV, {}},
                      {fiscal::campos::FatAnexoV, {}}});
}

Status FechamentoMensal::receita12Meses()
{
    Currency f12;
    const QString base = fiscal::campos::Base_de_Calculo;
    auto atual = MesesControle::Ler(m_c.dm2->Receitas, {base});
    if (!atual)
        return atual.error();
    for (int m = 1; m < m_p.mes; ++m)
        f12 += atual->valor(m, base);
    // Os meses do exercício anterior, só desta empresa e só quando a tabela existe.
    if (!m_p.pastaExercicioAnterior.isEmpty()) {
        auto arquivo = tabelas::NomeArquivoEmpresa(QStringLiteral("Rece"), m_codigo);
        if (!arquivo)
            return arquivo.error();
        platform::db::Table anterior(m_c.sessao);
        anterior.setDatabaseName(m_p.pastaExercicioAnterior);
        anterior.setTableName(*arquivo);
        if (anterior.exists() && anterior.open().ok()) {
            if (anterior.first().ok())
                while (!anterior.eof()) {
                    bool ok = false;
                    const int m = anterior.field(fiscal::campos::Mes).asString().trimmed().toInt(&ok);
                    if (ok && m >= m_p.mes && m <= 12)
                        f12 += anterior.field(base).asCurrency();
                    if (!anterior.next().ok())
                        break;
                }
            anterior.close();
        }
    }
    m_totais.receita12Meses = f12;
    return {};
}

Status FechamentoMensal::folha12Meses()
{
    TotaisFechamento &t = m_totais;
    t.folha12Meses = t.relacaoFolha = {};
    const QString dp = m_c.empresas->field(fiscal::campos::CodEmpresaDP).asString().trimmed();
    if (dp.isEmpty()) {
        m_achados.push_back(common::Achado::informacao(
            QStringLiteral("Código da empresa no VornFolha não\npreenchido no cadastro da empresa.")));
        m_achados.back().impede = false;
        return {};
    }
    const QString erroFech = QStringLiteral("Erro ao abrir a tabela Fech do VornFolha da empresa atual.\nEntre no "
                                            "VornFolha e execute a reindexação de tabelas por\n                      "
                                            "empresa.");
    auto arquivo = tabelas::NomeArquivoEmpresa(QStringLiteral("Fech"), dp);
    if (!arquivo)
        return platform::makeError(erroFech, QStringLiteral("CodEmpresaDP ") + dp);
    const QString pastaEmpresa = QDir(m_p.pastaFolha).filePath(dp);
    {
        platform::db::Table fech(m_c.sessao);
        fech.setDatabaseName(pastaEmpresa);
        fech.setTableName(*arquivo);
        if (!fech.exists()) {
            m_achados.push_back(
                common::Achado::informacao(QStringLiteral("Tabela não existente para esta empresa no VornFolha.")));
            m_achados.back().impede = false;
            return {};
        }
    }
    const QStringList competencias = competenciasAnteriores(m_p.exercicio.toInt(), m_p.mes);
    Currency p12;
    {
        platform::db::Query q(m_c.sessao);
        q.setDatabaseName(pastaEmpresa);
        q.setSql(QStringLiteral("SELECT F.Competencia, SUM(F.\"BC FGTS\") AS A, SUM(F.\"Valor FGTS\") AS B, "
                                "SUM(F.\"13º Salário 1ª Parcela\") AS C, SUM(F.\"FGTS s/ 13º Sal. 1ª Parc.\") AS D, "
                                "SUM(F.\"13º Salário 2ª Parcela\") AS E, SUM(F.\"FGTS s/ 13º Sal. 2ª Parc.\") AS G FROM \"") +
                 *arquivo + QStringLiteral("\" F GROUP BY F.Competencia"));
        if (!q.open().ok())
            return platform::makeError(erroFech, *arquivo);
        while (!q.eof()) {
            if (competencias.contains(q.field(0).asString().trimmed()))
                for (int i = 1; i <= 6; ++i)
                    p12 += q.field(i).asCurrency();
            if (Status s = q.next(); !s)
                return s;
        }
    }
    // Pró-labore e autônomos da empresa, nas tabelas da pasta da folha.
    const auto somarFolha = [&](const QString &sql) -> Status {
        platform::db::Query q(m_c.sessao);
        q.setDatabaseName(m_p.pastaFolha);
        q.setSql(sql);
        q.setParam(QStringLiteral("Empresa"), dp);
        if (Status s = q.open(); !s)
            return s;
        while (!q.eof()) {
            if (competencias.contains(q.field(0).asString().trimmed()))
                for (int i = 1; i < q.fieldCount(); ++i)
                    if (!q.field(i).isNull() && q.field(i).asCurrency() > Currency())
                        p12 += q.field(i).asCurrency();
            if (Status s = q.next(); !s)
                return s;
        }
        return {};
    };
    if (Status s = somarFolha(QStringLiteral("SELECT P.Competencia, SUM(P.\"Valor Bruto\") AS ValorBruto, SUM(P.FGTS) AS Fgts "
                                             "FROM \"FolhProl.db\" P WHERE P.\"Codigo da empresa\" = :Empresa "
                                             "GROUP BY P.Competencia"));
        !s)
        return s;
    if (Status s = somarFolha(QStringLiteral("SELECT S.Competencia, SUM(S.\"Serviços\") AS ValorBruto "
                                             "FROM \"FolhServ.db\" S WHERE S.\"Codigo da empresa\" = :Empresa "
                                             "GROUP BY S.Competencia"));
        !s)
        return s;
    t.folha12Meses = p12;
    if (p12 > Currency() && t.receita12Meses > Currency())
        t.relacaoFolha = Currency::fromDouble(p12.toDouble() / t.receita12Meses.toDouble() * 100.0);
    return {};
}

Status FechamentoMensal::Compras()
{
    TotaisFechamento &t = m_totais;
    t.compras = t.devolucoesCompras = {};
    if (novoCfop()) {
        for (const GrupoLivro &g : m_entradas)
            if (const auto m = m_cfop.constFind(g.cfop); m != m_cfop.constEnd() && m->compra)
                t.compras += g.valor;
        for (const GrupoLivro &g : m_saidas)
            if (const auto m = m_cfop.constFind(g.cfop); m != m_cfop.constEnd() && m->devolucaoCompra)
                t.devolucoesCompras += g.valor;
    } else {
        const QSet<QString> comp = lista(m_c.cfopComp), comD = lista(m_c.cfopComD);
        for (const GrupoLivro &g : m_entradas)
            if (comp.contains(g.cfop))
                t.compras += g.valor;
        for (const GrupoLivro &g : m_saidas)
            if (comD.contains(g.cfop))
                t.devolucoesCompras += g.valor;
    }
    return GravarMes(m_c.dm2->Compras, m_p.mes,
                     {{fiscal::campos::Compras, t.compras}, {fiscal::campos::Devolucoes, t.devolucoesCompras}});
}

} // namespace fiscal::apuracao
