// Montagem dos lotes do diário da folha de uma competência.
#include "folha/contabilizacao/lotesfolha.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/contabilizacao/parametrosintegracao.h"
#include "folha/shell/competencia.h"
#include "platform/text/brformat.h"

#include <map>
#include <tuple>

namespace folha::contabilizacao {

namespace cf = folha::campos;
using platform::Status;
using platform::db::Dataset;

namespace {

// As cinco linhas do histórico padrão do fiscal.
constexpr NomeCampo kDescrHist[] = {cf::DescrHist1, cf::DescrHist2, cf::DescrHist3, cf::DescrHist4, cf::DescrHist5};


// Produto ou quociente levado à moeda de quatro casas (metade para o par).
Currency moeda(double valor) { return Currency::fromDoubleHalfEven(valor); }

// Os históricos de provisão que a folha escreve por conta própria.
std::optional<QString> historicoProvisao(const QString &codigo)
{
    static const QHash<QString, QString> textos = {
        {QStringLiteral("DTVL"), QStringLiteral("Pela provisão do 13o. Salário")},
        {QStringLiteral("DTIN"), QStringLiteral("Pela provisão do Inss sobre 13o. Salário")},
        {QStringLiteral("DTFG"), QStringLiteral("Pela provisão do Fgts sobre 13o. Salário")},
        {QStringLiteral("FEVL"), QStringLiteral("Pela provisão de Férias")},
        {QStringLiteral("FEIN"), QStringLiteral("Pela provisão do Inss sobre Férias")},
        {QStringLiteral("FEFG"), QStringLiteral("Pela provisão do Fgts sobre Férias")},
    };
    const auto it = textos.find(codigo);
    if (it == textos.end())
        return std::nullopt;
    return *it;
}

class Montagem {
public:
    explicit Montagem(const DadosLotes &d) : m_d(d) {}

    void incluir(const QString &hist, const QString &debito, const QString &centroCusto, Currency valor,
                 const QString &credito, const QDate &data)
    {
        const Currency centavos = valor.roundedHalfUp(2);
        if (debito.isEmpty() || credito.isEmpty() || centavos == Currency())
            return;
        if (!data.isValid()) {
            m_r.avisos << QStringLiteral("Lote sem data não criado: histórico ") + hist + QStringLiteral(", débito ")
                              + debito + QStringLiteral(", crédito ") + credito + QStringLiteral(", valor ")
                              + platform::text::BrFormat::number(centavos);
            return;
        }
        LoteFolha l{data, hist, {}, debito, credito, centroCusto, centavos};
        const auto padrao = m_d.historicos.find(hist);
        if (padrao != m_d.historicos.end()) {
            for (const QString &linha : *padrao)
                l.historico << HistoricoPersonalizado(linha, m_d.competencia);
        } else {
            l.historico << QStringLiteral("Processamento da folha");
            if (!historicoProvisao(hist))
                m_r.avisos << QStringLiteral("Código de histórico padrão não encontrado no VornContábil: ") + hist;
        }
        while (l.historico.size() < 5)
            l.historico << QString();
        if (const auto provisao = historicoProvisao(hist))
            l.historico[0] = *provisao;
        m_r.lotes.push_back(std::move(l));
    }

    ResultadoLotes montar()
    {
        const auto marcada = [this](const NomeCampo &campo) {
            return m_d.opcoes.value(campo) == QLatin1String("S");
        };
        const auto conta = [this](const NomeCampo &campo) { return m_d.contas.value(campo); };
        const auto data = [this](const NomeCampo &campo) { return m_d.datas.value(campo); };
        const QDate provisao = data(cf::ItgrDtPrvsFolha);
        const QString k = m_d.contaCaixa;
        const double p = m_d.percentualEmpresa;
        const auto percentual = [](Currency base, double perc) { return moeda(base.toDouble() * perc / 100); };

        if (marcada(cf::ItgrPrvsFolhaFunc))
            incluir(QStringLiteral("3007"), conta(cf::CodCtaInssEmprDebt), {},
                    p > 0 ? percentual(m_d.baseInss, p) : Currency(), conta(cf::CodCtaInssEmprCred), provisao);
        if (marcada(cf::ItgrPrvsFolhaProLab)) {
            incluir(QStringLiteral("3050"), conta(cf::CodCtaProLabDebt), {}, m_d.proLaboreBruto,
                    conta(cf::CodCtaProLabCred), provisao);
            incluir(QStringLiteral("3051"), conta(cf::CodCtaInssProLabDebt), {}, m_d.proLaboreInss,
                    conta(cf::CodCtaInssProLabCred), provisao);
            incluir(QStringLiteral("3051"), conta(cf::CodCtaIrrfProLabDebt), {}, m_d.proLaboreIrrf,
                    conta(cf::CodCtaIrrfProLabCred), provisao);
            incluir(QStringLiteral("3051"), conta(cf::CodCtaDescProLabDebt), {}, m_d.proLaboreDescontos,
                    conta(cf::CodCtaDescProLabCred), provisao);
            incluir(QStringLiteral("3007"), conta(cf::CodCtaInssEmprDebt), {},
                    percentual(m_d.proLaboreBruto, m_d.percentualAutonomos), conta(cf::CodCtaInssEmprCred), provisao);
        }
        if (marcada(cf::ItgrPgtoFolhaProLab)) {
            const QDate pagamento = data(cf::ItgrDtPgtoFolhaProLab);
            incluir(QStringLiteral("3055"), conta(cf::CodCtaProLabCred), {}, m_d.proLaboreLiquido, k, pagamento);
            incluir(QStringLiteral("3005"), conta(cf::CodCtaIrrfProLabCred), {}, m_d.proLaboreIrrf, k, pagamento);
        }
        if (marcada(cf::ItgrPrvsFolhaAuton)) {
            incluir(QStringLiteral("3056"), conta(cf::CodCtaAutonDebt), {}, m_d.servicos, conta(cf::CodCtaAutonCred),
                    provisao);
            incluir(QStringLiteral("3005"), conta(cf::CodCtaInssAutonDebt), {}, m_d.servicosInss,
                    conta(cf::CodCtaInssAutonCred), provisao);
            incluir(QStringLiteral("3005"), conta(cf::CodCtaIrrfAutonDebt), {}, m_d.servicosIrrf,
                    conta(cf::CodCtaIrrfAutonCred), provisao);
            incluir(QStringLiteral("3007"), conta(cf::CodCtaInssEmprDebt), {},
                    percentual(m_d.servicos, m_d.percentualAutonomos), conta(cf::CodCtaInssEmprCred), provisao);
        }
        if (marcada(cf::ItgrPgtoFolhaAuton)) {
            const QDate pagamento = data(cf::ItgrDtPgtoFolhaAuton);
            incluir(QStringLiteral("3056"), conta(cf::CodCtaAutonCred), {}, m_d.servicosLiquido, k, pagamento);
            incluir(QStringLiteral("3005"), conta(cf::CodCtaIrrfAutonCred), {}, m_d.servicosIrrf, k, pagamento);
        }
        // A provisão mensal do 13º salário e das férias com os seus encargos.
        const Currency w = m_d.provisaoMensal;
        Currency inss13, fgts13;
        if (w > Currency()) {
            if (p > 0)
                inss13 = percentual(w, p);
            fgts13 = moeda(w.toDouble() * (m_d.simples ? 0.08 : 0.085));
        }
        const auto maisUmTerco = [](Currency v) { return v + moeda(v.toDouble() / 3); };
        if (marcada(cf::ItgrPrvs13Sal)) {
            incluir(QStringLiteral("DTVL"), conta(cf::CodCta13Debt), {}, w, conta(cf::CodCta13Cred), provisao);
            incluir(QStringLiteral("DTIN"), conta(cf::CodCtaInss13Debt), {}, inss13, conta(cf::CodCtaInss13Cred), provisao);
            incluir(QStringLiteral("DTFG"), conta(cf::CodCtaFgts13Debt), {}, fgts13, conta(cf::CodCtaFgts13Cred), provisao);
        }
        if (marcada(cf::ItgrPrvsFerias)) {
            incluir(QStringLiteral("FEVL"), conta(cf::CodCtaFeriasDebt), {}, maisUmTerco(w), conta(cf::CodCtaFeriasCred),
                    provisao);
            incluir(QStringLiteral("FEIN"), conta(cf::CodCtaInssFeriasDebt), {}, maisUmTerco(inss13),
                    conta(cf::CodCtaInssFeriasCred), provisao);
            incluir(QStringLiteral("FEFG"), conta(cf::CodCtaFgtsFeriasDebt), {}, maisUmTerco(fgts13),
                    conta(cf::CodCtaFgtsFeriasCred), provisao);
        }
        const bool temFolha = !m_d.funcionarios.empty();
        if (marcada(cf::ItgrPrvsFolhaFunc) && temFolha && !m_d.fechamentoFeito && p > 0)
            m_r.faltam << QStringLiteral("Provisão do INSS parte da empresa: o fechamento da folha de ") + m_d.competencia
                              + QStringLiteral(" ainda não foi feito.");
        // Os lotes de cada funcionário: as provisões, depois os pagamentos.
        for (const LancamentosFuncionario &f : m_d.funcionarios) {
            if (marcada(cf::ItgrPrvsFolhaFunc))
                for (const LancamentoVerba &l : f.provisoes)
                    incluir(l.historico, l.debito, l.centroCusto, l.valor, l.credito, l.data);
            if (marcada(cf::ItgrPgtoFolhaFunc))
                for (const LancamentoVerba &l : f.pagamentos)
                    incluir(l.historico, l.debito, l.centroCusto, l.valor, l.credito, l.data);
        }
        // As GPS do mês e do 13º salário, cada uma na sua data.
        if (marcada(cf::ItgrPgtoFolhaFunc)) {
            if (m_d.gpsMes)
                incluir(QStringLiteral("3022"), conta(cf::CodCtaInssEmprCred), {}, *m_d.gpsMes, k,
                        data(cf::ItgrDtPgtoInss));
            if (m_d.gps13)
                incluir(QStringLiteral("3022"), conta(cf::CodCtaInssEmprCred), {}, *m_d.gps13, k,
                        data(cf::ItgrDtPgtoInss13));
        }
        if (marcada(cf::ItgrPgtoFolhaFunc) && !m_d.gpsMes
            && (temFolha || m_d.proLaboreBruto > Currency() || m_d.servicos > Currency()))
            m_r.faltam << QStringLiteral("Pagamento da GPS: a GPS de ") + m_d.competencia
                              + QStringLiteral(" ainda não foi feita.");
        return std::move(m_r);
    }

private:
    const DadosLotes &m_d;
    ResultadoLotes m_r;
};

platform::Result<double> percentual(Dataset &empresa, const NomeCampo &campo)
{
    const QString t = TextoCampo(empresa, campo);
    if (t.isEmpty())
        return 0.0;
    const auto v = platform::text::BrFormat::parseDouble(t);
    if (!v)
        return platform::Error{QStringLiteral("\"") + t + QStringLiteral("\" não é um número válido (")
                               + QString(campo) + QStringLiteral(" da empresa).")};
    return *v;
}

// A linha da folha de pró-labore ou de autônomos é da empresa na competência.
bool DaEmpresaNaCompetencia(Dataset &t, const QString &empresa, const QString &competencia)
{
    return TextoCampo(t, cf::Codigo_da_empresa_SemAcento) == empresa
           && TextoCampo(t, cf::Competencia_SemAcento) == competencia;
}

} // namespace

QString HistoricoPersonalizado(const QString &linha, const QString &competencia)
{
    QString r = linha;
    for (qsizetype i = r.indexOf(QLatin1Char('*')); i >= 0; i = r.indexOf(QLatin1Char('*'), i + competencia.size()))
        r.replace(i, 1, competencia);
    return r;
}

ResultadoLotes MontarLotes(const DadosLotes &dados) { return Montagem(dados).montar(); }

platform::Result<DadosLotes> LerDadosLotes(const ContextoLotes &c)
{
    Dataset &e = *c.empresa;
    DadosLotes d;
    d.competencia = c.competencia;
    if (!CompetenciaCompleta(c.competencia))
        return platform::Error{QStringLiteral("Competência inválida: ") + c.competencia};
    for (const OpcaoIntegracao &o : kOpcoesIntegracao)
        d.opcoes.insert(o.campo, TextoCampo(e, o.campo));
    for (const ParContas &p : kParesContas) {
        d.contas.insert(p.debito, TextoCampo(e, p.debito));
        d.contas.insert(p.credito, TextoCampo(e, p.credito));
    }
    d.datas.insert(cf::ItgrDtPrvsFolha, e.field(cf::ItgrDtPrvsFolha).asDate());
    for (const DataIntegracao &di : kDatasPagamento)
        d.datas.insert(di.campo, e.field(di.campo).asDate());
    d.contaCaixa = ContaCaixa(e);
    // Todos os percentuais são lidos antes de qualquer lote.
    double soma = 0;
    for (const NomeCampo &campo : {cf::Percentual_de_Empregador, cf::Percentual_de_Terceiros, cf::Percentual_de_SAT}) {
        const auto v = percentual(e, campo);
        if (!v)
            return v.error();
        soma += *v;
    }
    d.percentualEmpresa = soma;
    const auto autonomos = percentual(e, cf::Percentual_de_Autonomos);
    if (!autonomos)
        return autonomos.error();
    d.percentualAutonomos = *autonomos;
    d.simples = e.field(cf::Empresa_optante_Simples).asBool();
    const QString empresa = TextoCampo(e, cf::Codigo);

    // Os funcionários da competência, com o salário-base e a demissão.
    struct Funcionario {
        QString codigo;
        QDate demissao;
    };
    std::vector<Funcionario> funcionarios;
    QHash<QString, QDate> demissoes;
    Dataset &func = *c.funcionarios;
    for (Status s = func.first(); !func.eof(); s = func.next()) {
        if (!s)
            return s.error();
        Funcionario f{TextoCampo(func, cf::Codigo_do_funcionario), func.field(cf::Data_de_demissao).asDate()};
        const bool demitidoNoMes = shell::FuncionarioFoiDemitidoNoMes(c.competencia, f.demissao);
        if (!demitidoNoMes && c.salarioBase) {
            const auto salario = c.salarioBase(func);
            if (!salario)
                return salario.error();
            if (*salario > Currency())
                d.provisaoMensal += moeda(salario->toDouble() / 12);
        }
        demissoes.insert(f.codigo, f.demissao);
        funcionarios.push_back(f);
    }

    const auto arquivoEmpresa = [&empresa](const char16_t *prefixo) {
        return common::tabelas::NomeArquivoEmpresa(QStringView(prefixo), empresa);
    };
    // A base do INSS patronal pelo fechamento da competência.
    const auto fech = arquivoEmpresa(u"Fech");
    if (!fech)
        return fech.error();
    if (Status s = PercorrerArquivo(c.sessao, c.pastaEmpresa, *fech,
                                    [&](Dataset &t) {
                                        const QString f = TextoCampo(t, cf::Codigo_do_funcionario_SemAcento);
                                        if (TextoCampo(t, cf::Competencia_SemAcento) != c.competencia
                                            || !demissoes.contains(f))
                                            return;
                                        d.fechamentoFeito = true;
                                        d.baseInss += t.field(cf::BC_INSS).asCurrency();
                                        if (shell::FuncionarioFoiDemitidoNoMes(c.competencia, demissoes.value(f)))
                                            d.baseInss += t.field(cf::C13o_Salario_2a_Parcela).asCurrency()
                                                          + t.field(cf::C13o_Salario_1a_Parcela).asCurrency();
                                    });
        !s)
        return s.error();
    // Pró-labore e serviços de autônomos da empresa na competência.
    const auto daEmpresa = [&](Dataset &t) { return DaEmpresaNaCompetencia(t, empresa, c.competencia); };
    if (Status s = PercorrerArquivo(c.sessao, c.pastaDados, QStringLiteral("FolhProl.DB"),
                                    [&](Dataset &t) {
                                        if (!daEmpresa(t))
                                            return;
                                        d.proLaboreBruto += t.field(cf::Valor_Bruto).asCurrency();
                                        d.proLaboreInss += t.field(cf::I_N_S_S).asCurrency();
                                        d.proLaboreIrrf += t.field(cf::I_R_R_F).asCurrency();
                                        d.proLaboreDescontos += t.field(cf::Descontos_diversos).asCurrency();
                                        d.proLaboreLiquido += t.field(cf::Liquido_a_receber).asCurrency();
                                    });
        !s)
        return s.error();
    if (Status s = PercorrerArquivo(c.sessao, c.pastaDados, QStringLiteral("FolhServ.DB"),
                                    [&](Dataset &t) {
                                        if (!daEmpresa(t))
                                            return;
                                        d.servicos += t.field(cf::Servicos).asCurrency();
                                        d.servicosInss += t.field(cf::Carne_I_N_S_S).asCurrency();
                                        d.servicosIrrf += t.field(cf::I_R_R_F).asCurrency();
                                        d.servicosLiquido += t.field(cf::Liquido_a_receber).asCurrency();
                                    });
        !s)
        return s.error();
    // As GPS acumuladas: a do mês no último dia, a do 13º no dia 20.
    const auto psac = arquivoEmpresa(u"PSAC");
    if (!psac)
        return psac.error();
    const QDate ultimo = QDate::fromString(shell::DataUltimoDiaMes(c.competencia), QStringLiteral("dd/MM/yyyy"));
    const QDate dia20(ultimo.year(), ultimo.month(), 20);
    // O valor pago é o da guia: o quadro do INSS e o de outras entidades, cada um em
    // centavos como a guia os imprime.
    const auto valorDaGuia = [](Dataset &t) {
        const Currency inss = t.field(cf::SSegurados).asCurrency() + t.field(cf::SEmpresa).asCurrency()
                              - t.field(cf::SDeducoes).asCurrency();
        return std::max(inss, Currency()).roundedHalfUp(2) + t.field(cf::STerceiros).asCurrency().roundedHalfUp(2);
    };
    if (Status s = PercorrerArquivo(c.sessao, c.pastaEmpresa, *psac,
                                    [&](Dataset &t) {
                                        const QDate data = t.field(cf::Data).asDate();
                                        if (data == ultimo)
                                            d.gpsMes = valorDaGuia(t);
                                        else if (data == dia20)
                                            d.gps13 = valorDaGuia(t);
                                    });
        !s)
        return s.error();
    // A configuração das verbas, agrupada por funcionário.
    using Chave = std::tuple<QDate, QString, QString, QString, QString, QString>;  // data, verba, cc, D, C, hist
    std::vector<std::map<Chave, Currency>> provisoes(funcionarios.size()), pagamentos(funcionarios.size());
    QHash<QString, size_t> posicao;
    for (size_t i = 0; i < funcionarios.size(); ++i)
        posicao.insert(funcionarios[i].codigo, i);
    if (Status s = Percorrer(*c.configuracao,
                             [&](Dataset &cfg) {
                                 if (TextoCampo(cfg, cf::CodgEmpr) != empresa)
                                     return;
                                 const auto it = posicao.find(TextoCampo(cfg, cf::CodgFunc));
                                 const Currency valor = cfg.field(cf::VlrLancto).asCurrency();
                                 if (it == posicao.end() || valor == Currency())
                                     return;
                                 const QString verba = TextoCampo(cfg, cf::CodgVerb);
                                 const QString cc = TextoCampo(cfg, cf::CodgCentroCusto);
                                 const QString pd = TextoCampo(cfg, cf::Prvs_CodCtaDebt);
                                 const QString pc = TextoCampo(cfg, cf::Prvs_CodCtaCred);
                                 if (!pd.isEmpty() && !pc.isEmpty())
                                     provisoes[*it][{cfg.field(cf::DtLanctoPrvs).asDate(), verba, cc, pd, pc,
                                                     TextoCampo(cfg, cf::CodHistPrvs)}] += valor;
                                 const QString gd = TextoCampo(cfg, cf::Pgto_CodCtaDebt);
                                 const QString gc = TextoCampo(cfg, cf::Pgto_CodCtaCred);
                                 if (!gd.isEmpty() && !gc.isEmpty())
                                     pagamentos[*it][{cfg.field(cf::DtLanctoPgto).asDate(), verba, cc, gd, gc,
                                                      TextoCampo(cfg, cf::CodHistPgto)}] += valor;
                             });
        !s)
        return s.error();
    const auto lancamentos = [](const std::map<Chave, Currency> &grupo) {
        std::vector<LancamentoVerba> r;
        for (const auto &[k, valor] : grupo)
            r.push_back({std::get<2>(k), std::get<1>(k), std::get<5>(k), std::get<3>(k), std::get<4>(k), std::get<0>(k),
                         valor});
        return r;
    };
    for (size_t i = 0; i < funcionarios.size(); ++i)
        d.funcionarios.push_back({lancamentos(provisoes[i]), lancamentos(pagamentos[i])});
    // Os históricos padrão do fiscal.
    if (Status s = PercorrerArquivo(c.sessao, c.pastaFiscal, QStringLiteral("HistCont.DB"),
                                    [&](Dataset &t) {
                                        QStringList linhas;
                                        for (const NomeCampo &campo : kDescrHist)
                                            linhas << t.field(campo).asString();
                                        d.historicos.insert(TextoCampo(t, cf::CodHist), linhas);
                                    });
        !s)
        return s.error();
    return d;
}

} // namespace folha::contabilizacao
