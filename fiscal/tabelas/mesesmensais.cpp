// Preparação das doze linhas de mês das tabelas mensais, sem perder valores.
#include "fiscal/tabelas/mesesmensais.h"

#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/table.h"
#include "platform/db/transaction.h"

#include <set>
#include <vector>

namespace fiscal::tabelas {

using platform::Result;
using platform::Status;

namespace {

constexpr TabelaMensal kTabelasMensais[] = {
    {"CriaCampoReceita", "Rece", false},
    {"CriaCampoCompras", "Comp", false},
    {"CriaCampoSimples", "Simp", false},
    {"CriaCampoSimplesEstadual", "SiPa", true},
    {"CriaCampoIcmsOutrasInformacoes", "IcmO", true},
    {"CriaCampoIRPJ", "IRPJ", false},
    {"CriaCampoCSSL", "CSSL", false},
    {"CriaCampoCofins", "Cofi", false},
    {"CriaCampoPIS", "PIS", false},
    {"CriaCampoCIPI", "CIPI", false},
    {"CriaCampoCICMS", "CICM", false},
    {"CriaCampoRIPI", "RIPI", false},
    {"CriaCampoRICMS", "RICM", false},
};

QString textoMes(int mes)
{
    return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
}

} // namespace

std::span<const TabelaMensal> TabelasMensais()
{
    return kTabelasMensais;
}

const TabelaMensal *TabelaMensalDaOperacao(const QString &operacao)
{
    for (const TabelaMensal &t : kTabelasMensais)
        if (operacao == QLatin1String(t.operacao))
            return &t;
    return nullptr;
}

Result<MesesAjustados> GarantirDozeMeses(platform::db::Table &tabela, const TabelaMensal &mensal,
                                         const QString &pastaExercicio, const QString &codigoEmpresa)
{
    if (!CodigoEmpresaValido(codigoEmpresa))
        return platform::makeError(QStringLiteral("Código de empresa inválido: ") + codigoEmpresa);
    auto arquivo = NomeArquivoEmpresa(QString::fromLatin1(mensal.prefixo), codigoEmpresa);
    if (!arquivo)
        return arquivo.error();
    tabela.close();
    tabela.setDatabaseName(pastaExercicio);
    tabela.setTableName(*arquivo);
    if (mensal.limparIndice)
        if (Status s = tabela.setIndexName(QString()); !s)
            return s.error();
    // Aberta agora, a tabela já está na primeira linha.
    if (Status s = tabela.open(); !s)
        return s.error();
    MesesAjustados ajuste;
    if (tabela.recordCount() == 12)
        return ajuste;

    const QString campoMes = fiscal::campos::Mes;
    if (!tabela.findField(campoMes))
        return platform::makeError(QStringLiteral("A tabela não tem o campo Mês."), tabela.tableName());
    platform::db::Transaction transacao(tabela);
    if (!transacao.status())
        return transacao.status().error();
    // Primeiro se marcam as linhas a mais; depois se excluem, uma a uma.
    std::set<int> presentes;
    std::vector<platform::db::Bookmark> excluir;
    while (!tabela.eof()) {
        const QString mes = tabela.field(campoMes).asString().trimmed();
        bool ok = false;
        const int numero = mes.size() == 2 ? mes.toInt(&ok) : 0;
        if (!(ok && numero >= 1 && numero <= 12 && presentes.insert(numero).second))
            excluir.push_back(tabela.bookmark());
        if (Status s = tabela.next(); !s)
            return s.error();
    }
    for (const platform::db::Bookmark &b : excluir) {
        if (Status s = tabela.gotoBookmark(b); !s)
            return s.error();
        if (Status s = tabela.deleteRecord(); !s)
            return s.error();
        ++ajuste.excluidos;
    }
    for (int mes = 1; mes <= 12; ++mes) {
        if (presentes.count(mes))
            continue;
        if (Status s = tabela.append(); !s)
            return s.error();
        if (!tabela.field(campoMes).setValue(textoMes(mes)))
            return tabela.lastError();
        if (Status s = tabela.post(); !s)
            return s.error();
        ++ajuste.incluidos;
    }
    if (Status s = transacao.commit(); !s)
        return s.error();
    if (ajuste.incluidos == 0)
        if (Status s = tabela.first(); !s)
            return s.error();
    return ajuste;
}

} // namespace fiscal::tabelas
