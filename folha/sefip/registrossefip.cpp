#include "folha/sefip/registrossefip.h"

#include "common/regras/telefone.h"
#include "common/regras/textos.h"
#include "common/regras/verificacnpjcpf.h"
#include "folha/sefip/camposarquivo.h"
#include "folha/sefip/movimentosefip.h"

#include <algorithm>

namespace folha::sefip {

namespace {

constexpr int k00[] = {2, 51, 1, 1, 14, 30, 20, 50, 20, 8, 20, 2, 12, 60, 6, 3, 1, 1, 8, 1, 8, 7, 1, 14, 18, 1};
constexpr int k10[] = {2, 1, 14, 36, 40, 50, 20, 8, 20, 2, 12, 1, 7, 1, 2, 1, 1,
                       3, 4, 4, 5, 15, 15, 15, 1, 14, 3, 4, 9, 15, 15, 15, 4, 1};
constexpr int k12[] = {2, 1, 14, 36, 15, 15, 1, 15, 15, 11, 4, 5, 6, 6, 15, 6,
                       6, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 6, 1};
constexpr int k20[] = {2, 1, 14, 1, 14, 21, 40, 50, 20, 8, 20, 2, 4, 15, 15, 1, 14, 15, 15, 45, 42, 1};
constexpr int k21[] = {2, 1, 14, 1, 14, 21, 15, 6, 6, 15, 15, 15, 15, 15, 204, 1};
constexpr int k30[] = {2, 1, 14, 1, 14, 11, 8, 2, 70, 11, 7, 5, 8, 8, 5, 15, 15, 2, 2, 15, 15, 15, 15, 98, 1};
constexpr int k32[] = {2, 1, 14, 1, 14, 11, 8, 2, 70, 2, 8, 1, 225, 1};
constexpr int k90[] = {2, 51, 206, 100, 1};

template <std::size_t N> constexpr int soma(const int (&v)[N])
{
    int s = 0;
    for (int x : v)
        s += x;
    return s;
}
static_assert(soma(k00) == 360 && soma(k10) == 360 && soma(k12) == 360 && soma(k20) == 360 && soma(k21) == 360
              && soma(k30) == 360 && soma(k32) == 360 && soma(k90) == 360);

// Um registro sendo montado: cada valor passa pelo corte na largura, pela limpeza
// (salvo os campos isentos) e pela retirada dos brancos das pontas.
class Montador {
public:
    explicit Montador(TipoRegistroSefip tipo, std::initializer_list<int> isentos = {}) : m_isentos(isentos)
    {
        m_r.tipo = tipo;
        const LeiauteSefip l = Leiaute(tipo);
        for (int i = 0; i < l.quantidade; ++i)
            m_r.campos << QString();
    }
    /// Campo numerado a partir de 1, como no leiaute.
    Montador &operator()(int campo, const QString &valor)
    {
        const LeiauteSefip l = Leiaute(m_r.tipo);
        QString v = valor.left(l.larguras[campo - 1]);
        if (std::find(m_isentos.begin(), m_isentos.end(), campo) == m_isentos.end())
            v = comum::TirarCaracteresEspeciais(v, comum::Pontuacao::Manter);
        m_r.campos[campo - 1] = v.trimmed();
        return *this;
    }
    Montador &valor(int campo, Moeda v)
    {
        return (*this)(campo, Conv({}, TipoCampo::V, Leiaute(m_r.tipo).larguras[campo - 1], v));
    }
    Montador &zeros(int campo) { return valor(campo, Moeda()); }
    const QString &operator[](int campo) const { return m_r.campos.at(campo - 1); }
    RegistroSefip registro() const { return m_r; }

private:
    RegistroSefip m_r;
    std::vector<int> m_isentos;
};

QString n(const QString &texto, int largura) { return Conv(texto, TipoCampo::N, largura); }
QString an(const QString &texto, int largura) { return Conv(texto, TipoCampo::AN, largura); }

QString logradouro(const QString &endereco, const QString &numero, const QString &complemento)
{
    return endereco + QLatin1Char(' ') + numero + QLatin1Char(' ') + complemento;
}

// "DD/MM/AAAA" digitado vira "DDMMAAAA".
QString dataDigitada(const QString &data) { return data.mid(0, 2) + data.mid(3, 2) + data.mid(6, 4); }

// "MM/AA" vira "20AAMM" (o ano 00 a 49 é deste século, como o resto do sistema);
// período vazio fica em branco.
QString anoMes(const QString &mmaa)
{
    if (mmaa.trimmed().isEmpty())
        return {};
    return QStringLiteral("20") + mmaa.mid(3, 2) + mmaa.left(2);
}

// DDD e número só com os algarismos; o telefone que não os dá fica em branco (quem
// monta o arquivo avisa).
QString telefoneSefip(const QString &telefone) { return comum::SepararTelefone(telefone).completo(); }

const FechSefip *fechDaCompetencia(const FuncionarioSefip &f, const QString &competencia)
{
    for (const FechSefip &r : f.fech)
        if (r.competencia == competencia)
            return &r;
    return nullptr;
}

bool demitidoNoMes(const FuncionarioSefip &f, const QString &competencia) { return CaiNoMes(f.demissao, competencia); }

struct Contexto {
    const ContadorSefip &contador;
    const DadosEmpresaSefip &dados;
    const OpcoesSefip &op;
    QString codigo;
    QString competencia;
    QDate dataReferencia;  // dia 20 com o 13º, senão o último dia do mês
};

void identificacao(Montador &m, const EmpresaSefip &e, const QString &tipoRegistro)
{
    m(1, QString(tipoRegistro))(2, e.tipoInscricao)(3, n(InscricaoEmpresa(e), 14));
}

// --- 00 ----------------------------------------------------------------------------
RegistroSefip registro00(const Contexto &c)
{
    const ContadorSefip &k = c.contador;
    const OpcoesSefip &op = c.op;
    Montador m(TipoRegistroSefip::R00, {5});
    m(1, QStringLiteral("00"))(3, QStringLiteral("1"))(4, k.tipoInscricao)(5, n(k.cgcCei, 14));
    m(6, an(k.razaoSocial, 30))(7, an(k.nomeContabilista, 20))(8, an(logradouro(k.endereco, k.numero, k.complemento), 50));
    m(9, an(k.bairro, 20))(10, n(k.cep, 8))(11, an(k.cidade, 20))(12, k.estado)(13, n(telefoneSefip(k.telefone), 12));
    const int aa = c.competencia.mid(3, 2).toInt();
    QString comp = (aa <= 50 ? QStringLiteral("20") : QStringLiteral("19")) + c.competencia.mid(3, 2)
                   + c.competencia.left(2);
    if (op.salario13)
        comp = comp.left(4) + QStringLiteral("13");
    m(15, comp)(16, c.codigo);
    const QString modalidade = op.modalidade.left(1);
    m(18, modalidade == u"0" ? QString() : modalidade);
    // Regra 3 antes da 2: o código 327 com FGTS em atraso troca o indicador do INSS.
    if (op.inssEmAtraso)
        m(20, QStringLiteral("2"))(21, dataDigitada(op.dataInss))(22, op.indiceInss);
    else
        m(20, QStringLiteral("1"));
    if (op.salario13) {
        if (op.fgtsEmAtraso)
            m(19, dataDigitada(op.dataFgts));
    } else if (op.fgtsEmAtraso) {
        m(17, QStringLiteral("2"))(19, dataDigitada(op.dataFgts));
        if (c.codigo == u"327")
            m(20, QStringLiteral("3"));
    } else {
        m(17, QStringLiteral("1"));
    }
    m(23, QStringLiteral("1"))(24, op.cnpjFornecedor)(26, QStringLiteral("*"));
    return m.registro();
}

// --- 10 ----------------------------------------------------------------------------
platform::Result<RegistroSefip> registro10(const Contexto &c)
{
    const EmpresaSefip &e = c.dados.empresa;
    const bool d13 = c.op.salario13;
    Montador m(TipoRegistroSefip::R10, {3, 26});
    m(1, QStringLiteral("10"))(2, e.tipoInscricao.left(1))(3, n(InscricaoEmpresa(e), 14))(4, QString(36, u'0'));
    m(5, an(e.razaoSocial, 40))(6, an(logradouro(e.endereco, e.numero, e.complemento), 50))(7, an(e.bairro, 20));
    m(8, n(e.cep, 8))(9, an(e.municipio, 20))(10, e.uf)(11, n(telefoneSefip(e.telefone), 12));
    m(12, !d13 && e.alteracaoEndereco ? QStringLiteral("S") : QStringLiteral("N"));
    m(13, n(e.cnae7, 7));
    const int aa = c.competencia.mid(3, 2).toInt();
    QString altCnae;
    if (d13)
        altCnae = QStringLiteral("N");
    else if (aa <= 8 && c.competencia != u"12/08")
        altCnae = e.alteracaoCnae ? QStringLiteral("S") : QStringLiteral("N");
    else
        altCnae = e.alteracaoCnae ? QStringLiteral("A") : QStringLiteral("P");
    m(14, altCnae);
    static const QStringList semSat = {u"145"_qs, u"307"_qs, u"317"_qs, u"327"_qs,
                                       u"337"_qs, u"345"_qs, u"640"_qs, u"660"_qs};
    m(15, semSat.contains(c.codigo) ? QString() : AliquotaSat(e.percentualSat));
    m(16, e.codigoCentralizacao);
    const bool fpasSemTerceiros = e.fpas == u"868" || e.fpas == u"903";
    m(17, e.optanteSimples && !fpasSemTerceiros ? QStringLiteral("2") : QStringLiteral("1"));
    m(18, e.fpas);
    if (fpasSemTerceiros)
        m(19, QStringLiteral("0000"));
    else
        m(19, e.optanteSimples ? QString() : n(e.codigoTerceiros, 4));
    static const QStringList comGps = {u"115"_qs, u"150"_qs, u"650"_qs, u"903"_qs, u"904"_qs, u"907"_qs, u"911"_qs};
    m(20, comGps.contains(c.codigo) || e.fpas == u"868" ? e.codigoGps.left(4) : QString());
    m(21, e.fpas == u"639" ? QStringLiteral("10000") : QString());

    Moeda salarioFamilia, maternidade;
    if (!d13) {
        const QDate iniJanela(1999, 12, 1), fimJanela(2003, 8, 31);
        for (const FuncionarioSefip &f : c.dados.funcionarios) {
            const bool somaMaternidade =
                f.maternidadeDe.isValid() && (f.maternidadeDe < iniJanela || f.maternidadeDe > fimJanela);
            if (c.codigo != u"115" && !somaMaternidade)
                continue;
            const FechSefip *r = fechDaCompetencia(f, c.competencia);
            if (!r)
                return platform::makeError(QStringLiteral("O funcionário %1 - %2 não tem o fechamento da competência %3.")
                                               .arg(f.codigo, f.nomeCompleto, c.competencia));
            if (c.codigo == u"115")
                salarioFamilia += r->salarioFamilia.value_or(Moeda());
            if (somaMaternidade)
                maternidade += r->salarioMaternidade.value_or(Moeda());
        }
    }
    m.valor(22, salarioFamilia).valor(23, maternidade).zeros(24)(25, QStringLiteral("0")).zeros(26);
    m.zeros(30).zeros(31).zeros(32)(34, QStringLiteral("*"));
    return m.registro();
}

// --- 12 ----------------------------------------------------------------------------
RegistroSefip registro12(const Contexto &c)
{
    const EmpresaSefip &e = c.dados.empresa;
    const bool d13 = c.op.salario13;
    AdicionalSefip a;  // sem linha da data: valores zerados
    for (const AdicionalSefip &x : c.dados.adicionais)
        if (x.dataCompetencia == c.dataReferencia) {
            a = x;
            break;
        }
    Montador m(TipoRegistroSefip::R12, {3});
    m(1, QStringLiteral("12"))(2, e.tipoInscricao)(3, n(InscricaoEmpresa(e), 14))(4, QString(36, u'0'));
    if (c.codigo == u"115")
        m.valor(5, a.deducao13Maternidade);
    m.valor(6, d13 ? Moeda() : a.receitaEvento);
    if (!d13 && a.receitaEvento != Moeda())
        m(7, an(a.indicativoOrigemReceita, 1));
    m.valor(8, d13 ? Moeda() : a.prodRuralPF).valor(9, d13 ? Moeda() : a.prodRuralPJ);
    const bool processo = c.codigo == u"650" || c.codigo == u"904";
    if (processo)
        m(10, n(a.processo, 11))(13, n(a.periodoInicio, 6))(14, n(a.periodoFim, 6));
    if (processo || c.codigo == u"660")
        m(12, n(a.vara, 5));
    m.zeros(15);
    // A compensação de competências anteriores vem da GPS da data; sem GPS da data, zeros.
    Moeda recInss, recTerceiros;
    for (const GpsSefip &g : c.dados.gps)
        if (g.data == c.dataReferencia) {
            if (g.totalLiquido < g.sTotalLiquido && g.totalLiquido >= Moeda()) {
                recInss = (g.sSegurados - g.segurados) + (g.sEmpresa - g.empresa);
                recTerceiros = g.sTerceiros - g.terceiros;
            }
            break;
        }
    m.valor(18, recInss).valor(19, recTerceiros);
    for (int i = 23; i <= 29; ++i)
        m.zeros(i);
    m(31, QStringLiteral("*"));
    return m.registro();
}

// --- 20 e 21 -------------------------------------------------------------------------
RegistroSefip registro20(const Contexto &c, const TomadorSefip &t, std::vector<QString> &avisos)
{
    const EmpresaSefip &e = c.dados.empresa;
    Montador m(TipoRegistroSefip::R20);
    identificacao(m, e, QStringLiteral("20"));
    m(4, TipoInscricaoTomador(t.cnpjCei))(5, n(t.cnpjCei, 14)).zeros(6)(7, t.razaoSocial);
    const ContratanteSefip *ct = nullptr;
    for (const ContratanteSefip &x : c.dados.contratantes)
        if (x.codigo == t.codigo) {
            ct = &x;
            break;
        }
    if (ct) {
        m(8, ct->endereco)(9, ct->bairro)(10, ct->cep)(11, ct->municipio)(12, ct->uf);
        if (c.codigo == u"155")
            m(13, ct->codigoPagamentoGps);
    } else {
        avisos.push_back(QStringLiteral("Cadastro do Tomador não encontrado. Pesquisa realizada pelo código."));
    }
    m.valor(14, t.salarioFamilia).valor(15, t.contribDescEmpreg);
    m(16, t.vlrDevidoInss13 < Moeda() ? QStringLiteral("1") : QStringLiteral("0"));
    // O sinal vai no indicador: o campo do valor só leva algarismos.
    const Moeda devido13 = t.vlrDevidoInss13 < Moeda() ? -t.vlrDevidoInss13 : t.vlrDevidoInss13;
    m.valor(17, devido13).valor(18, t.vlrRetencao).valor(19, t.faturasEmitidas).zeros(20)(22, QStringLiteral("*"));
    return m.registro();
}

RegistroSefip registro21(const Contexto &c, const TomadorSefip &t)
{
    Montador m(TipoRegistroSefip::R21);
    identificacao(m, c.dados.empresa, QStringLiteral("21"));
    m(4, TipoInscricaoTomador(t.cnpjCei))(5, n(t.cnpjCei, 14)).zeros(6).valor(7, t.compensacao);
    m(8, anoMes(t.compensacaoPerInic))(9, anoMes(t.compensacaoPerFinl));
    m.valor(10, t.recCompAntInss).valor(11, t.recCompAntTerceiros).zeros(12).zeros(13).zeros(14)(16, QStringLiteral("*"));
    return m.registro();
}

// O 20 da própria empresa como tomadora dos seus sócios e autônomos.
RegistroSefip registro20PropriaEmpresa(const Contexto &c)
{
    const EmpresaSefip &e = c.dados.empresa;
    static const QStringList comGps = {u"130"_qs, u"155"_qs, u"608"_qs, u"908"_qs, u"909"_qs, u"910"_qs};
    Montador m(TipoRegistroSefip::R20);
    identificacao(m, e, QStringLiteral("20"));
    m(4, e.tipoInscricao)(5, InscricaoEmpresa(e)).zeros(6)(7, e.razaoSocial)(8, e.endereco)(9, e.bairro)(10, e.cep);
    m(11, e.municipio)(12, e.uf)(13, comGps.contains(c.codigo) ? e.codigoGps.left(4) : QString());
    m.zeros(14).zeros(15)(16, QStringLiteral("0")).zeros(17).zeros(18).zeros(19).zeros(20)(22, QStringLiteral("*"));
    return m.registro();
}

// --- 30 ----------------------------------------------------------------------------
// Os campos do funcionário que o 30 dos empregados e o dos tomadores repartem.
void camposFuncionario(Montador &m, const FuncionarioSefip &f)
{
    m(6, f.pis)(7, DataDDMMAAAA(f.admissao))(8, f.tipoFgts)(9, f.nomeCompleto);
    m(11, f.carteira.trimmed().isEmpty() ? QStringLiteral("0000000") : CompletarEsquerda(f.carteira.trimmed(), 7, u'0'));
    m(12, f.serieCtps.trimmed().isEmpty() ? QStringLiteral("00000") : CompletarEsquerda(f.serieCtps.trimmed(), 5, u'0'));
    m(13, DataDDMMAAAA(f.opcao))(14, DataDDMMAAAA(f.nascimento))(15, QStringLiteral("0") + f.novoCbo.left(4));
    m(19, f.ocorrenciaFgts.left(2)).zeros(20).zeros(23)(25, QStringLiteral("*"));
}

// A soma do 13º do ano da competência nas linhas do fechamento do funcionário.
Moeda soma13DoAno(const FuncionarioSefip &f, const QString &competencia, bool soSegundaParcela)
{
    Moeda s;
    for (const FechSefip &r : f.fech)
        if (r.competencia.mid(3, 2) == competencia.mid(3, 2)) {
            if (!soSegundaParcela)
                s += r.parcela1.value_or(Moeda());
            s += r.parcela2.value_or(Moeda());
        }
    return s;
}

// A 1ª parcela do 13º paga nos meses do ano até a competência, cada uma declarada no
// 13º do FGTS do arquivo do mês em que foi paga.
Moeda primeirasParcelasDoAno(const FuncionarioSefip &f, const QString &competencia)
{
    Moeda s;
    const int mes = competencia.left(2).toInt();
    for (const FechSefip &r : f.fech)
        if (r.competencia.mid(3, 2) == competencia.mid(3, 2) && r.competencia.left(2).toInt() <= mes)
            s += r.parcela1.value_or(Moeda());
    return s;
}

RegistroSefip registro30Funcionario(const Contexto &c, const FuncionarioSefip &f)
{
    Montador m(TipoRegistroSefip::R30, {3});
    identificacao(m, c.dados.empresa, QStringLiteral("30"));
    camposFuncionario(m, f);
    const FechSefip *r = fechDaCompetencia(f, c.competencia);
    const bool noMes = demitidoNoMes(f, c.competencia);
    if (c.op.salario13) {
        m.zeros(16).zeros(17);
    } else if (r) {
        // O 13º da rescisão é o do ano inteiro, e o fechamento o tira inteiro da base do
        // FGTS; a folha de rescisão pôs na base só o que faltava depositar (o 13º menos a
        // 1ª parcela paga). Cada parcela é declarada uma vez nos arquivos do ano: a 1ª
        // parcela (declarada no mês em que foi paga) sai do 13º da rescisão e volta à
        // remuneração, e o arquivo leva a base das linhas de FGTS da folha do mês.
        Moeda jaDeclarado;
        if (noMes && r->parcela2 && *r->parcela2 > Moeda())
            jaDeclarado = std::min(primeirasParcelasDoAno(f, c.competencia), *r->parcela2);
        std::optional<Moeda> F = r->bcFgts;
        const std::optional<Moeda> I = r->bcInss;
        if (F && jaDeclarado > Moeda())
            F = *F + jaDeclarado;
        std::optional<Moeda> rem;
        if (F)
            rem = F;
        if (f.demissao.isValid()) {
            // Demitido no mês com o FGTS rescisório recolhido: a base do INSS; demitido
            // em qualquer mês: a do INSS quando a do FGTS passa dela.
            if (noMes && f.indicativoRecFgts && I)
                rem = I;
            if (F && I && *F > *I)
                rem = I;
        }
        if (rem)
            m.valor(16, *rem);
        if (r->parcela2)
            m.valor(17, *r->parcela2 + r->parcela1.value_or(Moeda()) - jaDeclarado);
    }
    if (c.op.salario13 || noMes) {
        Moeda base = soma13DoAno(f, c.competencia, f.demissao.isValid());
        if (noMes && c.competencia.left(2) != u"12")
            base = r ? r->parcela2.value_or(Moeda()) : Moeda();
        m.valor(22, base);
    } else {
        m.zeros(22);
    }
    m.zeros(21);
    if (!c.op.salario13 && (f.situacao == u"03" || f.situacao == u"04") && r && r->bcInss)
        m.valor(21, *r->bcInss);
    return m.registro();
}

} // namespace

namespace {

struct Tomador {
    QString tipo, inscricao;
};

Moeda onzePorCento(Moeda v) { return Moeda::fromRaw((v.raw() * 11 + (v.raw() >= 0 ? 50 : -50)) / 100).roundedHalfUp(2); }

// Sócios e autônomos pagos na competência; devolve se algum foi pago.
bool registro30SociosAutonomos(const Contexto &c, const Tomador &tomador, std::vector<RegistroSefip> &saida)
{
    const bool ate032003 = PrimeiroDiaCompetencia(c.competencia) < QDate(2003, 3, 31);
    bool houvePagamento = false;
    const auto pessoa = [&](const PessoaSefip &p, bool autonomo) {
        Montador m(TipoRegistroSefip::R30, {3});
        identificacao(m, c.dados.empresa, QStringLiteral("30"));
        m(4, tomador.tipo)(5, tomador.inscricao)(6, p.inscricaoInss)(8, p.categoria.left(2))(9, p.nome);
        if (!autonomo)
            m(7, DataDDMMAAAA(p.dataPagamento));
        m(15, QStringLiteral("0") + p.novoCbo.left(4));
        if (p.calcFgts)
            m(13, DataDDMMAAAA(p.dtOpcao))(14, DataDDMMAAAA(p.nascimento));
        const std::vector<PagamentoSefip> &pagamentos = autonomo ? c.dados.servicos : c.dados.proLabore;
        const PagamentoSefip *pg = nullptr;
        for (const PagamentoSefip &x : pagamentos)
            if (x.nome == p.nome && x.competencia == c.competencia) {
                pg = &x;
                break;
            }
        const Moeda bruto = pg ? pg->bruto.value_or(Moeda()) : Moeda();
        const Moeda inss = pg ? pg->inss.value_or(Moeda()) : Moeda();
        m.valor(16, bruto).zeros(17).zeros(21).zeros(22).zeros(23)(25, QStringLiteral("*"));
        if (!autonomo) {
            m(19, p.ocorrencia);
            const bool outrosVinculos = !ate032003 && inss.roundedHalfUp(2) < onzePorCento(bruto);
            m.valor(20, outrosVinculos ? inss : Moeda());
        } else if (ate032003) {
            m.zeros(20);
        } else {
            m(19, p.ocorrencia).valor(20, inss);
        }
        // Sem pagamento (ou pagamento zero) o registro não vai para o arquivo.
        if (bruto == Moeda())
            return;
        houvePagamento = true;
        saida.push_back(m.registro());
    };
    for (const PessoaSefip &p : c.dados.socios)
        pessoa(p, false);
    for (const PessoaSefip &p : c.dados.autonomos)
        pessoa(p, true);
    return houvePagamento;
}

// O código e a data da movimentação, pelo código do cadastro.
struct Movimentacao {
    QString codigo;
    QDate data;
};

enum class DataMov { Demissao, AfastDe, AfastA, MaternDe, MaternA, Nenhuma };

DataMov dataDoCodigo(const QString &codigo)
{
    static const QStringList demissao = {u"H"_qs,  u"I1"_qs, u"I2"_qs, u"I3"_qs, u"I4"_qs, u"J"_qs,  u"K"_qs,
                                         u"L"_qs,  u"M"_qs,  u"N1"_qs, u"N2"_qs, u"S2"_qs, u"S3"_qs, u"U1"_qs};
    static const QStringList afastDe = {u"O1"_qs, u"O2"_qs, u"P1"_qs, u"P2"_qs, u"R"_qs, u"W"_qs, u"X"_qs, u"Y"_qs};
    static const QStringList afastA = {u"Z2"_qs, u"Z3"_qs, u"Z4"_qs, u"Z5"_qs};
    static const QStringList maternDe = {u"Q1"_qs, u"Q2"_qs, u"Q3"_qs};
    if (demissao.contains(codigo))
        return DataMov::Demissao;
    if (afastDe.contains(codigo))
        return DataMov::AfastDe;
    if (afastA.contains(codigo))
        return DataMov::AfastA;
    if (maternDe.contains(codigo))
        return DataMov::MaternDe;
    if (codigo == u"Z1")
        return DataMov::MaternA;
    return DataMov::Nenhuma;
}

RegistroSefip registro32Funcionario(const Contexto &c, const FuncionarioSefip &f, const MovimentoFuncionario &mv,
                                    const Tomador &tomador)
{
    Montador m(TipoRegistroSefip::R32, {3});
    identificacao(m, c.dados.empresa, QStringLiteral("32"));
    m(4, tomador.tipo)(5, tomador.inscricao)(6, f.pis)(7, DataDDMMAAAA(f.admissao))(8, f.tipoFgts)(9, f.nomeCompleto);
    QDate data;
    switch (dataDoCodigo(mv.codMovFgts)) {
    case DataMov::Demissao: data = f.demissao; break;
    case DataMov::AfastDe: data = mv.afastamentoDe; break;
    case DataMov::AfastA: data = mv.afastamentoA; break;
    case DataMov::MaternDe: data = mv.maternidadeDe; break;
    case DataMov::MaternA: data = mv.maternidadeA; break;
    case DataMov::Nenhuma: break;
    }
    if (dataDoCodigo(mv.codMovFgts) != DataMov::Nenhuma)
        m(10, mv.codMovFgts)(11, DataDDMMAAAA(data));
    static const QStringList comIndicativo = {u"I1"_qs, u"I2"_qs, u"I3"_qs, u"I4"_qs, u"L"_qs};
    if (comIndicativo.contains(mv.codMovFgts))
        m(12, mv.indicativoRecFgts ? QStringLiteral("S") : QStringLiteral("N"));
    m(14, QStringLiteral("*"));
    return m.registro();
}

// Sócios e autônomos: a admissão é a mesma do seu registro 30 (a data de pagamento do
// sócio; nenhuma para o autônomo), para que a movimentação fique debaixo dele.
RegistroSefip registro32Pessoa(const Contexto &c, const PessoaSefip &p, bool autonomo)
{
    Montador m(TipoRegistroSefip::R32, {3});
    identificacao(m, c.dados.empresa, QStringLiteral("32"));
    m(6, p.inscricaoInss)(7, autonomo ? QString() : DataDDMMAAAA(p.dataPagamento))(8, p.categoria.left(2))(9, p.nome);
    const DataMov d = dataDoCodigo(p.codMov);
    if (d != DataMov::Nenhuma) {
        const bool fim = d == DataMov::AfastA || d == DataMov::MaternA;
        m(10, p.codMov)(11, DataDDMMAAAA(fim ? p.afastA : p.afastDe));
    }
    if (autonomo)
        m(12, QStringLiteral("N"));
    m(14, QStringLiteral("*"));
    return m.registro();
}

RegistroSefip registro90()
{
    Montador m(TipoRegistroSefip::R90, {1, 2, 3, 4, 5});
    m(1, QStringLiteral("90"))(2, QString(51, u'9'))(5, QStringLiteral("*"));
    return m.registro();
}

} // namespace

LeiauteSefip Leiaute(TipoRegistroSefip tipo)
{
    switch (tipo) {
    case TipoRegistroSefip::R00: return {k00, int(std::size(k00))};
    case TipoRegistroSefip::R10: return {k10, int(std::size(k10))};
    case TipoRegistroSefip::R12: return {k12, int(std::size(k12))};
    case TipoRegistroSefip::R20: return {k20, int(std::size(k20))};
    case TipoRegistroSefip::R21: return {k21, int(std::size(k21))};
    case TipoRegistroSefip::R30: return {k30, int(std::size(k30))};
    case TipoRegistroSefip::R32: return {k32, int(std::size(k32))};
    case TipoRegistroSefip::R90: return {k90, int(std::size(k90))};
    }
    return {k90, int(std::size(k90))};
}

QString RegistroSefip::linha() const
{
    const LeiauteSefip l = Leiaute(tipo);
    return MontarLinha(campos, l.larguras, l.quantidade);
}

QStringList ChaveTrabalhador(const RegistroSefip &r) { return r.campos.mid(1, 7); }
QStringList ChaveTomador(const RegistroSefip &r) { return r.campos.mid(1, 4); }

QString InscricaoEmpresa(const EmpresaSefip &e)
{
    const QString tipo = e.tipoInscricao.left(1);
    if (tipo == u"1" || tipo == u"3")
        return e.cgcMf;
    if (tipo == u"2")
        return e.ceiInss;
    return {};
}

QString AliquotaSat(const QString &percentual)
{
    const QString p = percentual.trimmed();
    if (p == u"0")
        return QStringLiteral("00");
    if (p.size() == 1)
        return p + QLatin1Char('0');
    if (p.size() >= 3)
        return QString(p.at(0)) + p.at(2);
    return p;
}

QString TipoInscricaoTomador(const QString &cnpjCei)
{
    if (cnpjCei.trimmed().isEmpty())
        return {};
    comum::TVerificaCnpjCpf v(cnpjCei);
    return v.Verifica() ? QStringLiteral("1") : QStringLiteral("2");
}

platform::Result<RegistrosEmpresa> MontarRegistrosEmpresa(const ContadorSefip &contador, const DadosEmpresaSefip &dados,
                                                         const OpcoesSefip &opcoes)
{
    if (!CompetenciaValida(opcoes.competencia))
        return platform::makeError(QStringLiteral("Competência Inválida."), opcoes.competencia);
    Contexto c{contador, dados, opcoes, opcoes.codigo(), opcoes.competencia, {}};
    c.dataReferencia = opcoes.salario13 ? PrimeiroDiaCompetencia(c.competencia).addDays(19)
                                        : UltimoDiaCompetencia(c.competencia);
    const auto etapa = [&opcoes](int n) {
        if (opcoes.etapa)
            opcoes.etapa(n);
    };
    RegistrosEmpresa r;
    etapa(7);
    r.r00 = registro00(c);
    etapa(8);
    auto r10 = registro10(c);
    if (!r10)
        return r10.error();
    r.r10 = *r10;
    if (!comum::SepararTelefone(dados.empresa.telefone).valido())
        r.avisos.push_back(comum::AvisoTelefoneInvalido(dados.empresa.telefone, QStringLiteral("no cadastro da empresa")));
    if (opcoes.informacoesAdicionais) {
        etapa(9);
        r.r12.push_back(registro12(c));
    }
    etapa(10);

    const EmpresaSefip &e = dados.empresa;
    Tomador tomadorPessoas;
    if (!opcoes.comTomador()) {
        etapa(11);
        for (const FuncionarioSefip &f : dados.funcionarios)
            if (FuncParticipaMovimento(f, c.competencia, dados.tomadores))
                r.r30.push_back(registro30Funcionario(c, f));
    } else {
        etapa(14);
        for (const TomadorSefip &t : dados.tomadores)
            r.r20.push_back(registro20(c, t, r.avisos));
        etapa(15);
        for (const TomadorSefip &t : dados.tomadores)
            if (t.exportarRegistro21 == u"S")
                r.r21.push_back(registro21(c, t));
        etapa(16);
        for (const TomadorSefip &t : dados.tomadores) {
            const Tomador tom{TipoInscricaoTomador(t.cnpjCei), t.cnpjCei};
            for (const AlocacaoSefip &a : t.alocacoes) {
                const auto f = std::find_if(dados.funcionarios.begin(), dados.funcionarios.end(),
                                            [&](const FuncionarioSefip &x) { return x.codigo == a.codFunc; });
                if (f == dados.funcionarios.end())
                    return platform::makeError(
                        QStringLiteral("O funcionário %1, alocado ao tomador %2, não está entre os funcionários da competência.")
                            .arg(a.codFunc, t.codigo));
                Montador m(TipoRegistroSefip::R30, {3});
                identificacao(m, e, QStringLiteral("30"));
                m(4, tom.tipo)(5, tom.inscricao);
                camposFuncionario(m, *f);
                if (opcoes.salario13)
                    m.zeros(16).zeros(17);
                else
                    m.valor(16, a.remunSem13.value_or(Moeda())).valor(17, a.remun13.value_or(Moeda()));
                m.valor(22, opcoes.salario13 || demitidoNoMes(*f, c.competencia) ? soma13DoAno(*f, c.competencia, false)
                                                                                  : Moeda());
                m.valor(21, a.bcInssAfastado && *a.bcInssAfastado > Moeda() ? *a.bcInssAfastado : Moeda());
                r.r30.push_back(m.registro());
                const MovimentoFuncionario mv = AtualizarMovimentacaoFuncionario(*f, c.competencia);
                r.movimentos.push_back({f->codigo, mv});
                if (TrabalhadorMovimentou(*f, mv, c.competencia))
                    r.r32.push_back(registro32Funcionario(c, *f, mv, tom));
            }
        }
        if (opcoes.propriaEmpresaTomadora)
            tomadorPessoas = {e.tipoInscricao, InscricaoEmpresa(e)};
        else if (!dados.tomadores.empty())
            tomadorPessoas = {TipoInscricaoTomador(dados.tomadores.back().cnpjCei), dados.tomadores.back().cnpjCei};
    }
    etapa(opcoes.comTomador() ? 17 : 12);
    if (!opcoes.salario13) {
        const bool pagos = registro30SociosAutonomos(c, tomadorPessoas, r.r30);
        if (pagos && opcoes.comTomador() && opcoes.propriaEmpresaTomadora)
            r.r20.push_back(registro20PropriaEmpresa(c));
    }
    etapa(opcoes.comTomador() ? 18 : 13);
    etapa(21);
    if (!opcoes.comTomador() && !opcoes.salario13) {
        for (const FuncionarioSefip &f : dados.funcionarios) {
            const MovimentoFuncionario mv = AtualizarMovimentacaoFuncionario(f, c.competencia);
            r.movimentos.push_back({f.codigo, mv});
            if (TrabalhadorMovimentou(f, mv, c.competencia))
                r.r32.push_back(registro32Funcionario(c, f, mv, {}));
        }
        for (const PessoaSefip &p : dados.socios)
            if (SocioMovimentou(p, c.competencia))
                r.r32.push_back(registro32Pessoa(c, p, false));
        for (const PessoaSefip &p : dados.autonomos)
            if (AutonomoMovimentou(p, c.competencia))
                r.r32.push_back(registro32Pessoa(c, p, true));
    }
    r.r90 = registro90();
    etapa(22);
    return r;
}

} // namespace folha::sefip
