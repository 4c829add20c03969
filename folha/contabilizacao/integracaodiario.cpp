// Integração dos lotes da folha no diário do fiscal.
#include "folha/contabilizacao/integracaodiario.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/contabilizacao/conferenciadiario.h"
#include "folha/contabilizacao/parametrosintegracao.h"
#include "folha/shell/competencia.h"
#include "platform/db/transactiongroup.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/text/brdate.h"

#include <QDir>

#include <algorithm>

namespace folha::contabilizacao {

namespace cf = folha::campos;
using platform::Status;

namespace {

int anoCompetencia(const QString &c) { return shell::AnoCom4Digitos(c).toInt() * 100 + c.left(2).toInt(); }

// Só recusa a competência cujos lotes estão no diário agora (os excluídos no fiscal
// podem voltar; uma competência anterior à última integrada também entra) e a empresa
// do fiscal cujo plano de contas não tem as contas dos lotes.
Status ConferirDiarioAntesDeIntegrar(const ContextoIntegracaoDiario &c, const DiarioFiscal &diario,
                                     platform::db::Table &diar, const std::vector<LoteFolha> &lotes,
                                     common::Interacao &ui)
{
    const auto jaLancados = LotesJaNoDiario(diar, lotes);
    if (!jaLancados)
        return jaLancados.error();
    if (jaLancados->lotes > 0)
        return Recusar(ui, QStringLiteral("A competência %1 já foi integrada: %2 dos %3 lotes já estão no diário do "
                                          "VornContábil.\rOs lotes não foram lançados de novo. Para integrar a "
                                          "competência outra vez, desfaça antes a integração anterior no "
                                          "VornContábil: \"Desfazer lançamentos automáticos\", \"Integração do "
                                          "Departamento Pessoal (Cód. 07)\", de %4 a %5.")
                               .arg(c.competencia)
                               .arg(jaLancados->lotes)
                               .arg(lotes.size())
                               .arg(platform::text::BrDate::formatDate(jaLancados->inicio),
                                    platform::text::BrDate::formatDate(jaLancados->fim)));
    const QString codigo = c.empresa->field(cf::CodgEmprVNEF).asString().trimmed();
    const auto plano = common::tabelas::NomeArquivoEmpresa(u"Cont", codigo);
    if (!plano)
        return Recusar(ui, plano.error().message);
    const auto fora = ContasForaDoPlano(*c.sessao, diario.pasta, *plano, lotes);
    if (!fora)
        return fora.error();
    if (!fora->isEmpty())
        return Recusar(ui, QStringLiteral("O plano de contas da empresa %1 no VornContábil não tem as contas que a "
                                          "configuração da integração usa:\r%2\rNada foi lançado.")
                               .arg(codigo, fora->join(QStringLiteral(", "))));
    return {};
}

} // namespace

bool CompetenciaPosterior(const QString &a, const QString &b, bool ouIgual)
{
    if (!CompetenciaCompleta(a) || !CompetenciaCompleta(b))
        return false;
    return ouIgual ? anoCompetencia(a) >= anoCompetencia(b) : anoCompetencia(a) > anoCompetencia(b);
}

platform::Result<DiarioFiscal> LocalizarDiarioFiscal(platform::db::Dataset &empresa, const QString &pastaFiscal)
{
    const QString codigo = empresa.field(cf::CodgEmprVNEF).asString().trimmed();
    const auto lotes = common::tabelas::NomeArquivoEmpresa(u"LotD", codigo);
    if (!lotes)
        return lotes.error();
    const auto linhas = common::tabelas::NomeArquivoEmpresa(u"Diar", codigo);
    if (!linhas)
        return linhas.error();
    const QDate provisao = empresa.field(cf::ItgrDtPrvsFolha).asDate();
    if (!provisao.isValid())
        return platform::Error{QStringLiteral("Data de provisão da folha não informada.")};
    return DiarioFiscal{QDir(pastaFiscal).filePath(QString::number(provisao.year())), *lotes, *linhas};
}

QString MensagemIntegracaoSemLotes(const QStringList &faltam)
{
    return QStringLiteral("Integração realizada sem os lotes abaixo, que a folha da competência ainda não permite "
                          "montar:\r\r")
           + faltam.join(QStringLiteral("\r"))
           + QStringLiteral("\r\rFeito o que falta, desfaça os lançamentos da competência no VornContábil e integre de "
                            "novo.");
}

Status IntegrarNoDiario(const ContextoIntegracaoDiario &c, const std::vector<LoteFolha> &lotes, common::Interacao &ui,
                        const QStringList &faltam)
{
    platform::db::Table &empresa = *c.empresa;
    if (lotes.empty())
        return Recusar(ui, QStringLiteral("Primeiramente, faça a validação dos dados."));
    const QString codigo = empresa.field(cf::CodgEmprVNEF).asString().trimmed();
    if (codigo.isEmpty())
        return Recusar(ui, QStringLiteral("Código da empresa no VornContábil não informado."));
    if (!CompetenciaCompleta(c.competencia))
        return Recusar(ui, QStringLiteral("Competência inválida: ") + c.competencia);
    if (Status s = ConferirEmpresaFiscal(*c.sessao, c.pastaFiscal, empresa, codigo, QStringLiteral("VornContábil"), ui);
        !s)
        return s;
    const auto diario = LocalizarDiarioFiscal(empresa, c.pastaFiscal);
    if (!diario)
        return Recusar(ui, diario.error().message);
    platform::db::Table lotd(c.sessao), diar(c.sessao);
    lotd.setDatabaseName(diario->pasta);
    lotd.setTableName(diario->lotes);
    diar.setDatabaseName(diario->pasta);
    diar.setTableName(diario->linhas);
    if (!lotd.exists() || !diar.exists())
        return Recusar(ui, QStringLiteral("Primeiramente, crie as tabelas da empresa no VornContábil."));
    common::Ampulheta ampulheta(ui);
    for (platform::db::Table *t : {&lotd, &diar})
        if (Status s = t->open(); !s)
            return s;
    if (Status s = ConferirDiarioAntesDeIntegrar(c, *diario, diar, lotes, ui); !s)
        return s;

    // Os três arquivos reservados antes de ler o maior número de lote.
    platform::db::TransactionGroup grupo;
    for (platform::db::Table *t : {&lotd, &diar, &empresa})
        if (Status s = grupo.add(t->connection()); !s)
            return s;
    if (Status s = lotd.refresh(); !s)
        return s;
    qint64 numero = 0;
    for (Status s = lotd.first(); !lotd.eof(); s = lotd.next()) {
        if (!s)
            return s;
        numero = std::max(numero, lotd.field(cf::CodigoRelatorioGerencial).asInteger());
    }
    // Na ordem dos lotes locais: data, depois a ordem de criação.
    std::vector<const LoteFolha *> ordem;
    for (const LoteFolha &l : lotes)
        ordem.push_back(&l);
    std::stable_sort(ordem.begin(), ordem.end(), [](const LoteFolha *a, const LoteFolha *b) { return a->data < b->data; });

    const auto falhou = [&](const Status &s) {
        grupo.rollback();
        for (platform::db::Table *t : {&lotd, &diar})
            if (t->isEditing())
                platform::logFailure(t->cancel(), u"Integração contábil: cancela a linha");
        if (empresa.isEditing())
            platform::logFailure(empresa.cancel(), u"Integração contábil: cancela a empresa");
        platform::logFailure(empresa.refresh(), u"Integração contábil: relê a empresa");
        return s;
    };
    const QStringList camposHist = {cf::Hist1, cf::Hist2, cf::Hist3, cf::Hist4, cf::Hist5};
    for (const LoteFolha *l : ordem) {
        if (Status s = lotd.append(); !s)
            return falhou(s);
        lotd.field(cf::Data).setAsDate(l->data);
        for (int i = 0; i < camposHist.size(); ++i)
            lotd.field(camposHist[i]).setAsString(l->historico.value(i));
        lotd.field(cf::TotalDebitos).setAsCurrency(l->valor);
        lotd.field(cf::TotalCreditos).setAsCurrency(l->valor);
        lotd.field(cf::Situacao_SemAcento).setAsString(QStringLiteral("CORRETO"));
        lotd.field(cf::Formula).setAsInteger(1);
        lotd.field(cf::CodigoRelatorioGerencial).setAsInteger(++numero);
        if (Status s = lotd.post(); !s)
            return falhou(s);
        const QVariant lote = lotd.field(cf::Lote).value();
        for (const bool debito : {true, false}) {
            if (Status s = diar.append(); !s)
                return falhou(s);
            diar.field(cf::Data).setAsDate(l->data);
            diar.field(cf::Lote).setValue(lote);
            diar.field(cf::CodCta).setAsString(debito ? l->debito : l->credito);
            diar.field(cf::DebCred).setAsString(debito ? QStringLiteral("D") : QStringLiteral("C"));
            diar.field(cf::ValorDeb).setAsCurrency(debito ? l->valor : Currency());
            diar.field(cf::ValorCred).setAsCurrency(debito ? Currency() : l->valor);
            for (const NomeCampo &n : {cf::LalurValorCorrigir, cf::LalurCoeficiente, cf::LalurSaldo})
                diar.field(n).setAsInteger(0);
            diar.field(cf::CodOperacao).setAsString(QStringLiteral("07"));
            diar.field(cf::Usuario).setAsString(QStringLiteral("Sistema"));
            diar.field(cf::DataLancto).setAsDate(c.agora.date());
            diar.field(cf::HoraLancto).setAsTime(c.agora.time());
            for (int i = 0; i < camposHist.size(); ++i)
                diar.field(camposHist[i]).setAsString(i == 0 ? l->observacao(debito) : l->historico.value(i));
            // O centro de custo do funcionário vai com a linha de débito.
            if (debito)
                diar.field(cf::CodgCentroCusto).setAsString(l->centroCusto);
            if (Status s = diar.post(); !s)
                return falhou(s);
        }
    }
    if (!empresa.isEditing())
        if (Status s = empresa.edit(); !s)
            return falhou(s);
    empresa.field(cf::ItgrUltmComp).setAsString(c.competencia);
    if (Status s = empresa.post(); !s)
        return falhou(s);
    if (Status s = grupo.commit(); !s)
        return falhou(s);
    if (faltam.isEmpty())
        ui.informar(QStringLiteral("Integração realizada com sucesso!"));
    else
        ui.mostrar(common::Interacao::Tipo::Aviso, MensagemIntegracaoSemLotes(faltam));
    return {};
}

} // namespace folha::contabilizacao
