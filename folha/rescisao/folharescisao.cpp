// A folha de rescisão sem janela.
#include "folha/rescisao/folharescisao.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/calculo/numeroscalculo.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"

namespace folha::rescisao {

namespace cf = folha::campos;
using platform::db::Dataset;

namespace {

QString textoResc(Dataset &t, const QString &campo)
{
    if (!t.isActive() || t.isEmpty())
        return {};
    platform::db::Field *f = t.findField(campo);
    return f ? f->asString() : QString();
}

QDate dataResc(Dataset &t, const QString &campo)
{
    if (!t.isActive() || t.isEmpty())
        return {};
    platform::db::Field *f = t.findField(campo);
    return f && !f->isNull() ? f->asDate() : QDate();
}

Status emEdicao(Table &t)
{
    return t.isEditing() ? Status() : t.edit();
}

QString filtroCompetencia(const QString &competencia)
{
    // A competência foi conferida antes: só algarismos e a barra entram no filtro.
    return QStringLiteral("(%1 = '%2')").arg(cf::Competencia_SemAcento, competencia);
}

} // namespace

const std::vector<CausaRescisao> &CausasRescisao()
{
    static const std::vector<CausaRescisao> causas = {
        {u"10", u"10  - C/ Justa Causa Empregador", u"C/ Justa Causa Empregador", u"32", u"H"},
        {u"11", u"11  - S/ Justa Causa Empregador", u"S/ Justa Causa Empregador", u"31", u"I1"},
        {u"12", u"12  - Contrato de Trabalho", u"Contrato de Trabalho", u"45", u"I3"},
        {u"20", u"20  - C/ Justa Causa Empregado", u"C/ Justa Causa Empregado", u"40", u"L"},
        {u"21", u"21  - S/ Justa Causa Empregado", u"S/ Justa Causa Empregado", u"40", u"L"},
        {u"30", u"30  - Transf. c/ ônus (mesma empresa)", u"Transf. c/ ônus (mesma empresa)", u"80", u"N2"},
        {u"31", u"31  - Transf. s/ ônus (mesma empresa)", u"Transf. s/ ônus (mesma empresa)", u"80", u"N1"},
        {u"40", u"40  - Mudança regime trabalhista", u"Mudança regime trabalhista", u"45", u"M"},
        {u"50", u"50  - Reforma militar p/ reserva", u"Reforma militar p/ reserva", u"45", u"L"},
        {u"60", u"60  - Falecimento", u"Falecimento", u"60", u"S2"},
        {u"71", u"71  - Aposent. p/ tempo de serv. c/ resc.", u"Aposent. p/ tempo de serv. c/ resc.", u"50", u"U1"},
        {u"72", u"72  - Aposentadoria por idade", u"Aposentadoria por idade", u"50", u"U1"},
        {u"73", u"73  - Aposent. por invalidez (A.T.)", u"Aposentadoria por invalidez (A.T.)", u"50", u"U3"},
        {u"74", u"74  - Aposent. por invalidez (A. D.)", u"Aposentadoria por invalidez (A.D.)", u"50", u"U3"},
        {u"75", u"75  - Aposent. compulsória", u"Aposentadoria compulsória", u"50", u"U1"},
        {u"90", u"90  - Outros casos", u"Outros casos", u"31", u"L"},
    };
    return causas;
}

const CausaRescisao *CausaDoCampo(const QString &causaRescisao)
{
    const QString codigo = causaRescisao.left(2);
    for (const CausaRescisao &c : CausasRescisao())
        if (codigo == QString::fromUtf16(c.codigo))
            return &c;
    return nullptr;
}

QString TextoDaCausa(const QString &causaRescisao)
{
    const CausaRescisao *c = CausaDoCampo(causaRescisao);
    return c ? QString::fromUtf16(c->texto) : QString();
}

SaldoSalario CalcularSaldoSalario(const QDate &aviso, const QDate &afastamento, bool teveFolhaMesAnterior)
{
    SaldoSalario s;
    s.imprimirDataAviso = aviso != afastamento;
    const bool mesmoMes = aviso.isValid() && afastamento.isValid() && aviso.year() == afastamento.year()
                          && aviso.month() == afastamento.month();
    if (s.imprimirDataAviso && mesmoMes) {
        s.calcularSaldoSalario = false;
        s.diasSaldoSalario = {};
        s.avisoTrintaDias = true;
        return s;
    }
    s.calcularSaldoSalario = true;
    s.avisoTrintaDias = !teveFolhaMesAnterior;
    // Os dias do mês até a data (o dia do mês), no máximo 30.
    const QDate &data = teveFolhaMesAnterior ? afastamento : aviso;
    const int dias = data.isValid() ? std::min(data.day(), 30) : 0;
    s.diasSaldoSalario = calculo::Moeda::fromUnits(dias);
    return s;
}

QString CompetenciaDaData(const QDate &data)
{
    return data.isValid() ? data.toString(QStringLiteral("MM/yy")) : QString();
}

QString CompetenciaAnterior(const QString &competencia)
{
    if (!calculo::CompetenciaValida(competencia))
        return {};
    int mes = competencia.left(2).toInt();
    int ano = competencia.mid(3, 2).toInt();
    if (--mes == 0) {
        mes = 12;
        ano = (ano + 99) % 100;
    }
    return QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano, 2, 10, QLatin1Char('0'));
}

platform::Result<bool> TeveFolhaSalariosNaCompetencia(platform::db::Session &sessao, const QString &pastaEmpresa,
                                                      const QString &codigoEmpresa, const QString &funcionario,
                                                      const QString &competencia)
{
    auto arquivo = common::tabelas::NomeArquivoEmpresa(u"PAGA", codigoEmpresa);
    if (!arquivo)
        return arquivo.error();
    platform::db::Query q(&sessao);
    q.setDatabaseName(pastaEmpresa);
    q.setSql(QStringLiteral("SELECT COUNT(*) Linhas FROM \"") + *arquivo + QStringLiteral("\" P WHERE P.\"")
             + cf::Codigo_do_funcionario_SemAcento + QStringLiteral("\" = :Funcionario AND P.\"")
             + cf::Competencia_SemAcento + QStringLiteral("\" = :CompetenciaFolha"));
    q.setParam(QStringLiteral("Funcionario"), funcionario);
    q.setParam(QStringLiteral("CompetenciaFolha"), competencia);
    if (Status s = q.open(); !s)
        return s.error();
    return !q.eof() && q.field(QStringLiteral("Linhas")).asInteger() > 0;
}

FolhaRescisao::FolhaRescisao(calculo::ContextoCalculo &contexto, TabelasRescisao tabelas,
                             calculo::TabelasCalculo tabelasCalculo, common::Interacao &ui,
                             calculo::PerguntaCalculo &pergunta)
    : m_t(tabelas), m_ui(ui)
{
    movimento::TabelasMovimento tm;
    tm.Linhas = m_t.PagR;
    tm.Func = m_t.Func;
    tm.Verbas = m_t.Verbas;
    tm.Empresas = m_t.Empresas;
    tabelasCalculo.Rescisao = m_t.Rescisao;
    if (!tabelasCalculo.Verbas)
        tabelasCalculo.Verbas = m_t.Verbas;
    m_moldura = std::make_unique<movimento::FolhaMovimento>(movimento::TipoFolha::Rescisao, contexto, tm,
                                                            tabelasCalculo, ui, pergunta);
    m_moldura->definirLancamentoSemRecusas([this] { return lancar(); });
}

Status FolhaRescisao::AplicarCompetencia(const QString &competencia)
{
    return m_moldura->AplicarCompetencia(competencia);
}

SaldoSalario FolhaRescisao::AcertarSaldoSalario(bool teveFolhaMesAnterior)
{
    Table *r = m_t.Rescisao;
    m_saldo = r ? CalcularSaldoSalario(dataResc(*r, cf::Data_do_Aviso_Previo), dataResc(*r, cf::Data_do_Afastamento),
                                       teveFolhaMesAnterior)
                : SaldoSalario{};
    calculo::JanelaCalculo &j = m_moldura->janela();
    j.CalcularSaldoSalario = m_saldo.calcularSaldoSalario;
    j.DiasSaldoSalario = m_saldo.diasSaldoSalario;
    j.AvisoTrintaDias = m_saldo.avisoTrintaDias;
    return m_saldo;
}

bool FolhaRescisao::localizarVerba(const QString &codigo)
{
    if (!m_t.Verbas || !m_t.Verbas->isActive())
        return false;
    auto r = m_t.Verbas->locate(cf::Codigo_SemAcento, {codigo});
    return r.ok() && *r;
}

Status FolhaRescisao::LancarVerbas() { return m_moldura->LancarVerbas(); }

Status FolhaRescisao::lancar()
{
    if (!m_t.Func || !m_t.Func->isActive() || m_t.Func->isEmpty() || !m_t.PagR)
        return platform::ui::silentAbort();
    if (m_moldura->TemLinhas()) {
        m_ui.mensagem(movimento::FolhaMovimento::MensagemExcluaVerbas());
        return platform::ui::silentAbort();
    }
    Table &linhas = *m_t.PagR;
    const QString funcionario = textoResc(*m_t.Func, cf::Codigo_do_funcionario);
    const QDate aviso = m_t.Rescisao ? dataResc(*m_t.Rescisao, cf::Data_do_Aviso_Previo) : QDate();
    const QDate afastamento = m_t.Rescisao ? dataResc(*m_t.Rescisao, cf::Data_do_Afastamento) : QDate();
    const bool avisoIndenizado = !aviso.isValid() || aviso == afastamento;
    const QString mes = competencia().left(2);

    // As verbas do conjunto padrão, na ordem do conjunto. Um código que não nomeia
    // conjunto nenhum não lança verbas do conjunto.
    struct Nova {
        QString verba, descricao, provDesc, rotina;
    };
    std::vector<Nova> novas;
    QStringList foraDoCadastro;
    bool ok = false;
    const int conjunto = m_t.Rescisao ? textoResc(*m_t.Rescisao, cf::Tipo_Rescisao).trimmed().toInt(&ok) : 0;
    if (ok && m_t.CodPVerb && m_t.CodPVerb->isActive() && m_t.Verb && m_t.Verb->isActive()) {
        auto achou = m_t.CodPVerb->locate(cf::CodigoPadronizacaoVerba, {conjunto});
        if (achou.ok() && *achou) {
            Table &v = *m_t.Verb;
            platform::logFailure(v.refresh(), u"Rescisão: verbas do conjunto");
            for (Status s = v.first(); s && !v.eof() && !v.isEmpty(); s = v.next()) {
                // Só as do conjunto localizado, mesmo que o detalhe ainda não o siga.
                if (v.field(cf::CodigoPadronizacaoVerba).asInteger() != conjunto)
                    continue;
                Nova n{textoResc(v, cf::Codigo_da_verba), textoResc(v, cf::Descricao_da_Verba),
                       textoResc(v, cf::Provento_Desconto), {}};
                if (!localizarVerba(n.verba)) {
                    // Fora do cadastro a linha não seria calculada: não entra.
                    foraDoCadastro << n.verba;
                    continue;
                }
                // A verba que não é paga no mês da competência não entra.
                if (!m_t.Verbas->field(mes).asBool())
                    continue;
                n.rotina = textoResc(*m_t.Verbas, cf::Rotina_mensal);
                // O aviso trabalhado (77) só sem indenização; o indenizado (78) só com ela.
                if (n.rotina == u"77" && avisoIndenizado)
                    continue;
                if (n.rotina == u"78" && !avisoIndenizado)
                    continue;
                novas.push_back(n);
            }
        }
    }
    {
        platform::db::Transaction tx(linhas);
        if (!tx.status())
            return tx.status();
        for (const Nova &n : novas) {
            if (Status s = linhas.append(); !s)
                return s;
            linhas.field(cf::Competencia_SemAcento).setAsString(competencia());
            linhas.field(cf::Codigo_do_funcionario_SemAcento).setAsString(funcionario);
            linhas.field(cf::Codigo_da_verba_SemAcento).setAsString(n.verba);
            linhas.field(cf::Descricao_da_verba).setAsString(n.descricao);
            linhas.field(cf::Provento_Desconto).setAsString(n.provDesc);
            if (!n.rotina.isEmpty())
                linhas.field(cf::Codigo_rotina_mensal).setAsString(n.rotina);
            linhas.field(cf::Valor).setValue(0.0);
            linhas.field(cf::Base_de_Calculo).setValue(0.0);
            if (Status s = linhas.post(); !s)
                return s;
        }
        if (Status c = tx.commit(); !c)
            return c;
    }
    // A 1ª parcela do 13º já paga entra na ordem dos códigos, quando o cadastro tem a verba.
    if (localizarVerba(CodigoPrimeiraParcela())) {
        if (Status s = m_moldura->IncluirNovaVerba(false, CodigoPrimeiraParcela(), QStringLiteral("D"),
                                                   DescricaoPrimeiraParcela());
            !s)
            return s;
    } else {
        foraDoCadastro << CodigoPrimeiraParcela();
    }
    if (!foraDoCadastro.isEmpty())
        m_ui.informar(movimento::FolhaMovimento::MensagemVerbasForaDoCadastro(foraDoCadastro));
    return linhas.first();
}

// --- o diálogo dos dados da rescisão -------------------------------------------------

QString MensagemSemAfastamento() { return QStringLiteral("Data do afastamento não informada."); }
QString MensagemSemCompetencia() { return QStringLiteral("Competência não informada."); }

Status CompetenciaPeloAfastamento(Table &rescisao)
{
    if (!rescisao.isActive() || (rescisao.isEmpty() && !rescisao.isEditing()))
        return {};
    const QDate afastamento = rescisao.field(cf::Data_do_Afastamento).asDate();
    if (!afastamento.isValid() || !rescisao.field(cf::Competencia_SemAcento).asString().trimmed().isEmpty())
        return {};
    if (Status s = emEdicao(rescisao); !s)
        return s;
    rescisao.field(cf::Competencia_SemAcento).setAsString(CompetenciaDaData(afastamento));
    return {};
}

platform::Result<QString> PrepararVerbasRescisao(const TabelasDadosRescisao &t, common::Interacao &ui)
{
    Table &resc = *t.Rescisao;
    Table &func = *t.Func;
    if (!resc.isActive() || !func.isActive() || func.isEmpty())
        return platform::ui::silentAbort();
    // Sem registro de rescisão não há data do afastamento: a mesma mensagem.
    if (resc.isEmpty() && !resc.isEditing()) {
        ui.mensagem(MensagemSemAfastamento());
        return platform::ui::silentAbort();
    }
    const QDate afastamento = resc.field(cf::Data_do_Afastamento).asDate();
    if (resc.field(cf::Data_do_Afastamento).isNull() || !afastamento.isValid()) {
        ui.mensagem(MensagemSemAfastamento());
        return platform::ui::silentAbort();
    }
    if (resc.field(cf::Competencia_SemAcento).asString().trimmed().isEmpty()) {
        ui.mensagem(MensagemSemCompetencia());
        if (Status s = CompetenciaPeloAfastamento(resc); !s)
            return s.error();
        return platform::ui::silentAbort();
    }
    const QString competencia = resc.field(cf::Competencia_SemAcento).asString().trimmed();
    if (!calculo::CompetenciaValida(competencia)) {
        ui.mensagem(QStringLiteral("Competência inválida: ") + competencia);
        return platform::ui::silentAbort();
    }
    // A rescisão é gravada antes da folha (as suas regras recusam um aviso vazio).
    if (resc.isEditing())
        if (Status s = resc.post(); !s)
            return s.error();
    const QString causa = resc.field(cf::Causa_Rescisao).asString();
    const CausaRescisao *c = CausaDoCampo(causa);

    // O funcionário demitido fica em edição: quem abre a folha o grava.
    if (Status s = emEdicao(func); !s)
        return s.error();
    func.field(cf::Data_de_demissao).setValue(afastamento);
    func.field(cf::Situacao).setAsString(QStringLiteral("02"));
    if (c) {
        func.field(cf::CAGEDTipoMovimentacao).setAsString(QString::fromUtf16(c->caged));
        // A causa da rescisão tem o código da causa do desligamento da RAIS.
        func.field(cf::Causa_Dem_RAIS).setAsString(QString::fromUtf16(c->codigo));
    }

    // O afastamento na data, com o código de movimentação do FGTS, quando ainda não há.
    if (Table *a = t.Afastam; a && a->isActive()) {
        const QString empresa = func.field(cf::Codigo_da_empresa).asString();
        const QString funcionario = func.field(cf::Codigo_do_funcionario).asString();
        bool existe = false;
        for (Status s = a->first(); s && !a->eof() && !a->isEmpty(); s = a->next())
            if (textoResc(*a, cf::CodgEmpr) == empresa && textoResc(*a, cf::CodgFunc) == funcionario
                && dataResc(*a, cf::AfastamentoA) == afastamento) {
                existe = true;
                break;
            }
        if (!existe) {
            if (Status s = a->append(); !s)
                return s.error();
            a->field(cf::CodgEmpr).setAsString(empresa);
            a->field(cf::CodgFunc).setAsString(funcionario);
            a->field(cf::CodMovFgts).setAsString(c ? QString::fromUtf16(c->movimentoFgts) : QString());
            a->field(cf::AfastamentoA).setValue(afastamento);
            if (Status s = a->post(); !s)
                return s.error();
        }
    }
    // As linhas da rescisão e o fechamento ficam na competência.
    for (Table *f : {t.PagR, t.Fech}) {
        if (!f)
            continue;
        if (Status s = f->setFilter(filtroCompetencia(competencia)); !s)
            return s.error();
        if (Status s = f->setFiltered(true); !s)
            return s.error();
    }
    return competencia;
}

platform::Result<QString> PrepararVerbasEGravarDemissao(const TabelasDadosRescisao &t, common::Interacao &ui)
{
    auto competencia = PrepararVerbasRescisao(t, ui);
    const Status gravado = t.Func->isEditing() ? t.Func->post() : Status();
    if (!competencia)
        return competencia;
    if (!gravado)
        return gravado.error();
    return competencia;
}

} // namespace folha::rescisao
