// Desfazimento dos lançamentos automáticos.
#include "fiscal/contabil/desfazer.h"
#include "fiscal/tabelas/campos.h"

#include "fiscal/contabil/gravacaodiario.h"
#include "fiscal/regras/camposregras.h"

#include <QHash>
#include <QSet>

namespace fiscal::contabil {

namespace cp = fiscal::campos;
using platform::Status;
using platform::db::Dataset;

const std::vector<CodigoOperacao> &CodigosDesfazimento()
{
    static const std::vector<CodigoOperacao> codigos = {
        {u"01", u"Registros feitos manualmente pelo usuário (Cód. 01)"},
        {u"02", u"Contabilização Automática de Pagamentos (Cód. 02)"},
        {u"03", u"Encargos de Depreciação/Amortização/Exaustão (Cód. 03)"},
        {u"04", u"Correção Monetária (Cód. 04)"},
        {u"05", u"Correção Monetária da Parte B do Lalur (Cód. 05)"},
        {u"06", u"Provisões da Área Fiscal (Cód. 06)"},
        {u"07", u"Integração do Departamento Pessoal (Cód. 07)"},
        {u"09", u"Encerramento das contas p/ apuração do resultado (Cód. 09)"},
        {u"12", u"Integração da Escrita Fiscal (Cód. 12)"},
        {u"15", u"Integração de títulos baixados no Contas a Receber (15)"},
        {u"16", u"Integração de títulos baixados no Contas a Pagar (16)"},
        {u"17", u"Integração de títulos em aberto no Contas a Receber (17)"},
        {u"18", u"Integração de títulos em aberto no Contas a Pagar (18)"},
    };
    return codigos;
}

Status DesfazerLancamentos(dados::TDM2 &dm2, common::Interacao &ui, const QStringList &codigos, const QDate &inicio,
                           const QDate &fim, const std::function<void(const QString &codigo)> &aoCodigo)
{
    if (codigos.isEmpty()) {
        ui.mostrar(common::Interacao::Tipo::Informacao, QStringLiteral("Nenhum código de lançamento foi marcado."));
        return {};
    }
    if (!ui.simCancelar(QStringLiteral("Confirma a exclusão dos lançamentos automáticos dos códigos ")
                        + codigos.join(QStringLiteral(", ")) + QStringLiteral(" de ") + inicio.toString(u"dd/MM/yyyy")
                        + QStringLiteral(" a ") + fim.toString(u"dd/MM/yyyy") + QStringLiteral("?")))
        return {};
    ui.ampulheta(true);
    GravacaoDiario gravacao(dm2);
    Status s = gravacao.status();
    Dataset &lote = dm2.LotD;
    Dataset &linha = dm2.Diario;
    // Primeiro se escolhem todas as linhas que saem, e só depois se apagam: apagar uma
    // linha soma o lote de novo, e a gravação do lote leva a data dele às linhas que
    // ficam, o que mudaria a escolha das seguintes. Sai a linha de um dos códigos cujo
    // lote é do período ou cuja própria data é do período.
    struct Alvo {
        QVariant chave;
        bool noPeriodo = false;
        QHash<QString, QSet<qint64>> linhas;  // por código
    };
    std::vector<Alvo> alvos;
    const auto periodo = [&](const QDate &d) { return d >= inicio && d <= fim; };
    if (s && lote.isEditing())
        s = lote.cancel();
    if (s && linha.isEditing())
        s = linha.cancel();
    if (s)
        s = lote.first();
    while (s && !lote.eof()) {
        Alvo alvo{lote.field(cp::Lote).value(), periodo(lote.field(cp::Data).asDate()), {}};
        for (s = linha.first(); s && !linha.eof(); s = linha.next()) {
            const QString codigo = regras::Texto(linha, cp::CodOperacao);
            if (codigos.contains(codigo) && (alvo.noPeriodo || periodo(linha.field(cp::Data).asDate())))
                alvo.linhas[codigo].insert(linha.bookmark().rowId);
        }
        if (s && (alvo.noPeriodo || !alvo.linhas.isEmpty()))
            alvos.push_back(std::move(alvo));
        if (s)
            s = lote.next();
    }
    // Um código de cada vez, na ordem pedida: os lotes do período e os de fora com
    // linhas dele.
    for (const QString &codigo : codigos) {
        if (!s)
            break;
        if (aoCodigo)
            aoCodigo(codigo);
        std::vector<const Alvo *> doCodigo;
        for (const Alvo &alvo : alvos)
            if (alvo.noPeriodo || alvo.linhas.contains(codigo))
                doCodigo.push_back(&alvo);
        ui.andamento(0, static_cast<int>(doCodigo.size()));
        for (size_t i = 0; s && i < doCodigo.size(); ++i) {
            const Alvo &alvo = *doCodigo[i];
            auto achou = lote.locate(cp::Lote, {alvo.chave});
            if (!achou) {
                s = achou.error();
                break;
            }
            // Um lote que um código anterior deixou sem linhas já saiu.
            if (*achou) {
                const QSet<qint64> saem = alvo.linhas.value(codigo);
                if (!saem.isEmpty())
                    s = ApagarLinhasDoLote(dm2, [&saem](Dataset &l) { return saem.contains(l.bookmark().rowId); });
                // O lote do período que fica sem linhas sai também (também o que nunca teve).
                if (s && alvo.noPeriodo && linha.isEmpty())
                    s = lote.deleteRecord();
            }
            ui.andamento(static_cast<int>(i) + 1, static_cast<int>(doCodigo.size()));
        }
    }
    if (s)
        s = gravacao.confirmar();
    if (aoCodigo)
        aoCodigo(QString());
    ui.andamento(0, 0);
    ui.ampulheta(false);
    if (!s)
        return s;
    ui.mostrar(common::Interacao::Tipo::Informacao,
               QStringLiteral("Desfazimento de lançamentos automáticos realizado com sucesso."));
    return {};
}

} // namespace fiscal::contabil
