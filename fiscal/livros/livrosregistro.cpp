// O Livro Registro de Entradas.
#include "fiscal/livros/livrosregistro.h"
#include "platform/errors/logfailure.h"

#include "common/relatorios/paginarelatorio.h"
#include "fiscal/tabelas/campos.h"
#include "platform/report/datasource.h"
#include "platform/report/displayformat.h"
#include "platform/report/report.h"

namespace fiscal::livros {

namespace cpt = fiscal::campos;
using platform::db::Table;
using platform::report::Align;
using platform::report::Band;
using platform::report::mmRect;
using platform::report::Report;

namespace {

QString nome(const char16_t *c) { return QString::fromUtf16(c); }

Currency moedaDe(const Table &t, const char16_t *campo)
{
    const platform::db::Field *f = t.findField(nome(campo));
    return f && !f->isNull() ? f->asCurrency() : Currency();
}

QString valorEnt(Currency v) { return comum::ValorImpresso(v); }

constexpr double kFonte = 6.5;
constexpr double kFonteTituloMenor = 5.5;
constexpr double kLinhaMm = 3.6;
constexpr double kLarguraMm = 195.9;

QFont fonteLivro(bool negrito = false)
{
    QFont f = platform::report::defaultFont(kFonte);
    f.setBold(negrito);
    return f;
}

platform::report::Element &texto(Band &b, double x, double y, double w, const QString &t, Align a = Align::Left,
                                 bool negrito = false)
{
    platform::report::Element &e = b.addLabel(mmRect(x, y, w, kLinhaMm), t, a);
    e.font = fonteLivro(negrito);
    return e;
}

void campo(Band &b, double x, double y, double w, const QString &chave, Align a = Align::Left)
{
    b.addField(mmRect(x, y, w, kLinhaMm), chave, {}, a).font = fonteLivro();
}

// Chaves das colunas da fonte de documentos (textos já prontos para imprimir).
const QString kDia = QStringLiteral("l_dia"), kEsp = QStringLiteral("l_esp"), kSerie = QStringLiteral("l_serie"),
              kNota = QStringLiteral("l_nota"), kEmissao = QStringLiteral("l_emissao"),
              kEmitente = QStringLiteral("l_emitente"), kUf = QStringLiteral("l_uf"),
              kContabil = QStringLiteral("l_contabil"), kFiscal = QStringLiteral("l_fiscal"),
              kCodIcms = QStringLiteral("l_codicms"), kBaseIcms = QStringLiteral("l_baseicms"),
              kAliqIcms = QStringLiteral("l_aliqicms"), kIcms = QStringLiteral("l_icms"),
              kObs = QStringLiteral("l_obs"), kRazao = QStringLiteral("l_razao"), kIe = QStringLiteral("l_ie"),
              kConta = QStringLiteral("l_conta"), kCodIpi = QStringLiteral("l_codipi"),
              kBaseIpi = QStringLiteral("l_baseipi"), kAliqIpi = QStringLiteral("l_aliqipi"),
              kIpi = QStringLiteral("l_ipi"), kIsIcms = QStringLiteral("l_isicms"),
              kOutIcms = QStringLiteral("l_outicms"), kIsIpi = QStringLiteral("l_isipi"),
              kOutIpi = QStringLiteral("l_outipi"), kNotaA = QStringLiteral("l_notaa");

// As colunas de valores (x, largura) comuns ao documento e aos resumos.
struct ColunasValores {
    double contabil = 78, base = 108, imposto = 138, isentas = 160, outras = 178;
    double largura = 20;
};

Band &novaLinha(Band *&atual, double alturaMm)
{
    Band &b = atual->addChild(platform::report::mm(alturaMm));
    b.keepWithPrevious = false;
    atual = &b;
    return b;
}

void linhaValores(Band &b, const QString &rotulo, const ValoresFiscais &v)
{
    const ColunasValores c;
    texto(b, 0, 0, 60, rotulo);
    texto(b, c.contabil - 8, 0, c.largura + 8, valorEnt(v.contabil), Align::Right);
    texto(b, c.base - 8, 0, c.largura + 8, valorEnt(v.base), Align::Right);
    texto(b, c.imposto - 4, 0, c.largura + 2, valorEnt(v.imposto), Align::Right);
    texto(b, c.isentas, 0, c.largura - 2, valorEnt(v.isentas), Align::Right);
    texto(b, c.outras, 0, c.largura - 2, valorEnt(v.outras), Align::Right);
}

void cabecalhoResumo(Band &b, const QString &titulo, const QString &primeiraColuna, bool saidas)
{
    const ColunasValores c;
    texto(b, 0, 0, kLarguraMm, titulo, Align::Center, true);
    texto(b, 0, kLinhaMm, 40, primeiraColuna, Align::Left, true);
    texto(b, c.contabil - 8, kLinhaMm, c.largura + 8, QStringLiteral("VALOR CONTÁBIL"), Align::Right, true);
    texto(b, c.base - 8, kLinhaMm, c.largura + 8, QStringLiteral("BASE CÁLCULO"), Align::Right, true);
    texto(b, c.imposto - 12, kLinhaMm, c.largura + 10, saidas ? QStringLiteral("IMPOSTO DEBITADO") : QStringLiteral("IMPOSTO CREDITADO"), Align::Right, true);
    texto(b, c.isentas, kLinhaMm, c.largura - 2, QStringLiteral("ISENTAS"), Align::Right, true);
    texto(b, c.outras, kLinhaMm, c.largura - 2, QStringLiteral("OUTRAS"), Align::Right, true);
}

struct Receita {
    QString mes = QStringLiteral("Faturamento");
    QString acumulada = QStringLiteral("Faturamento");
};

Result<Receita> lerReceita(Table *receitas, const QString &mm)
{
    Receita r;
    if (!receitas)
        return r;
    if (!receitas->isActive())
        if (auto s = receitas->open(); !s)
            return s.error();
    auto achou = receitas->locate(nome(cpt::Mes), {mm});
    if (!achou)
        return achou.error();
    if (!*achou)
        return r;
    const platform::db::Field &base = receitas->field(nome(cpt::Base_de_Calculo));
    if (!base.isNull())
        r.mes = base.asCurrency() > Currency() ? valorEnt(base.asCurrency()) : QStringLiteral("SEM MOVIMENTO");
    r.acumulada = valorEnt(moedaDe(*receitas, cpt::Base_de_Calculo_acumulada));
    return r;
}

// Os códigos de valores fiscais, gravados linha a linha; devolve as linhas do livro
// prontas para imprimir. Toda linha impressa com a observação em branco recebe ":" na
// tabela (a marca de que já passou pelo livro; na linha impressa o ":" não aparece).
Status gravarCodigosEMontar(Table &livro, platform::report::MemoryDataSource &docs, bool saidas)
{
    if (auto s = livro.first(); !s)
        return s;
    while (!livro.eof()) {
        if (auto s = livro.edit(); !s)
            return s;
        platform::db::Field &codIcms = livro.field(nome(cpt::Cod_de_Vlr_Fiscal_ICMS));
        platform::db::Field &codIpi = livro.field(nome(cpt::Cod_de_Vlr_Fiscal_IPI));
        codIcms.setAsString(CodigoValorFiscal(moedaDe(livro, cpt::Base_de_Calculo_do_ICMS),
                                              moedaDe(livro, cpt::Isento_de_ICMS), moedaDe(livro, cpt::Outras_ICMS),
                                              codIcms.asString()));
        codIpi.setAsString(CodigoValorFiscal(moedaDe(livro, cpt::Base_de_Calculo_do_IPI),
                                             moedaDe(livro, cpt::Isento_de_IPI), moedaDe(livro, cpt::Outras_IPI),
                                             codIpi.asString()));
        platform::db::Field &obs = livro.field(nome(cpt::Observacoes));
        if (obs.isNull() || obs.asString().isEmpty())
            obs.setAsString(QStringLiteral(":"));
        const QString observacao = obs.asString();
        if (auto s = livro.post(); !s)
            return s;

        const auto txt = [&](const char16_t *c) { return livro.field(nome(c)).asString(); };
        const QString descricao = txt(cpt::Descricao_CFOP);
        QString fiscal = txt(cpt::CFOP);
        if (!saidas && !descricao.isEmpty() && (descricao.at(0) == u'1' || descricao.at(0) == u'9'))
            fiscal += u'.' + descricao;
        const QString serie = txt(cpt::Serie) == u"55" ? QStringLiteral("01") : txt(cpt::Serie);
        const auto aliq = [&](const char16_t *c) {
            const platform::db::Field &f = livro.field(nome(c));
            return f.isNull() ? QString() : platform::report::formatNumber(f.asFloat(), u"0.00");
        };
        docs.append({txt(cpt::Dia_Mes), txt(cpt::Especie), serie, txt(cpt::Nota),
                     txt(cpt::Emissao), txt(cpt::CGCCPF),
                     txt(cpt::UF), valorEnt(moedaDe(livro, cpt::Valor_Contabil)), fiscal, codIcms.asString(),
                     valorEnt(moedaDe(livro, cpt::Base_de_Calculo_do_ICMS)), aliq(cpt::Aliquota_do_ICMS),
                     valorEnt(moedaDe(livro, cpt::ICMS)),
                     ObservacaoImpressa(observacao, moedaDe(livro, cpt::IMPFONTE),
                                        moedaDe(livro, cpt::IPI_nao_aproveitavel)),
                     txt(cpt::Razao_Social),
                     comum::InscricaoEstadualImpressa(txt(cpt::Inscricao_Estadual), txt(cpt::UF)),
                     txt(cpt::CODCONTA), codIpi.asString(),
                     valorEnt(moedaDe(livro, cpt::Base_de_Calculo_do_IPI)), aliq(cpt::Aliquota_do_IPI),
                     valorEnt(moedaDe(livro, cpt::IPI)), valorEnt(moedaDe(livro, cpt::Isento_de_ICMS)),
                     valorEnt(moedaDe(livro, cpt::Outras_ICMS)), valorEnt(moedaDe(livro, cpt::Isento_de_IPI)),
                     valorEnt(moedaDe(livro, cpt::Outras_IPI)), txt(cpt::NotaA)});
        if (auto s = livro.next(); !s)
            return s;
    }
    return {};
}

void montarCabecalhoSaidas(Band &h);

void montarCabecalho(Report &r, const EmpresaLivro &e, const ParametrosLivro &p, bool saidas)
{
    Band &h = r.pageHeader();
    h.height = platform::report::mm(kLinhaMm * 12);
    const double y = kLinhaMm;
    texto(h, 0, 0, kLarguraMm,
          saidas ? QStringLiteral("R E G I S T R O    D E    S A Í D A S")
                 : QStringLiteral("R E G I S T R O    D E    E N T R A D A S"),
          Align::Center, true);
    CabecalhoEmpresaLivro(h, e, p);
    texto(h, 0, 8 * y, 76, QStringLiteral("************  DOCUMENTOS FISCAIS  ************"));
    texto(h, 78, 8 * y, 28, QStringLiteral("* CODIFICAÇÃO *"));
    texto(h, 110, 8 * y, 85.9, QStringLiteral("**********  VALORES FISCAIS  **********"));
    h.addLine(mmRect(0, 11 * y + 1, kLarguraMm, 0));
    if (saidas) {
        montarCabecalhoSaidas(h);
        return;
    }
    texto(h, 110, 3 * y, 85.9, QStringLiteral("(a) CÓDIGO DE VALORES FISCAIS"));
    texto(h, 110, 4 * y, 85.9, QStringLiteral("1- OPERAÇÕES COM CRÉDITO DO IMPOSTO"));
    texto(h, 110, 5 * y, 85.9, QStringLiteral("2- OPER. SEM CRÉDITO DO IMPOSTO-ISENTAS"));
    texto(h, 110, 6 * y, 85.9, QStringLiteral("OU NÃO TRIBUTADAS"));
    texto(h, 110, 7 * y, 85.9, QStringLiteral("3- OPER. SEM CRÉDITO DO IMPOSTO-OUTRAS"));
    // Os títulos das colunas, em duas linhas como as do documento.
    struct Titulo { double x, w; const char16_t *cima, *baixo; };
    const Titulo titulos[] = {
        {0, 8, u"DATA", u"ENTR."},       {9, 7, u"ESP.", u""},          {17, 9, u"SÉRIE", u"S-SÉR."},
        {27, 12, u"NÚMERO", u""},        {40, 12, u"DATA", u"DOCTO."},  {53, 17, u"CÓDIGO", u"EMITENTE"},
        {70, 10, u"UF", u"ORIGEM"},       {81, 17, u"VALOR", u"CONTÁBIL"}, {100, 20, u"FISCAL", u"CONTÁBIL"},
        {122, 8, u"CÓD.", u"(*)"},       {130, 22, u"BASE CÁLCULO", u"VR. OPERAÇÃO"}, {153, 7, u"AL.", u""},
        {160, 18, u"IMPOSTO", u"CREDITADO"}, {178, 17.9, u"OBSERVAÇÕES", u""}};
    for (const Titulo &t : titulos) {
        texto(h, t.x, 9 * y, t.w, QString::fromUtf16(t.cima), Align::Left, true);
        texto(h, t.x, 10 * y, t.w, QString::fromUtf16(t.baixo), Align::Left, true);
    }
}

// As colunas do livro de saídas: x de cada coluna de valores do documento.
struct ColunasSaidas {
    double contabil = 45, fiscal = 67.5, palavra = 79, base = 84, aliq = 106, imposto = 113, isentas = 133,
           outras = 153, obs = 174;
};

void montarCabecalhoSaidas(Band &h)
{
    const double y = kLinhaMm;
    const ColunasSaidas c;
    texto(h, c.base - 2, 9 * y, 48, QStringLiteral("OPERAÇÕES C/ DÉBITO DO IMPOSTO"), Align::Center, true);
    texto(h, c.isentas - 6, 9 * y, 48, QStringLiteral("OPERAÇÕES S/ DÉBITO DO IMPOSTO"), Align::Center, true);
    // Os títulos das colunas de valores, em letra menor: lado a lado, cada um sobre
    // a sua coluna sem encostar no vizinho.
    struct Titulo { double x, w; const char16_t *cima, *baixo; Align a; bool menor = false; };
    const Titulo titulos[] = {
        {0, 7, u"ESP.", u"", Align::Left},          {8, 9, u"SÉRIE", u"S-SÉR.", Align::Left},
        {17, 14, u"NÚMERO", u"", Align::Left},       {31, 8, u"DIA", u"", Align::Left},
        {39, 8, u"UF", u"DEST.", Align::Left},       {c.contabil, 20, u"VALOR", u"CONTÁBIL", Align::Right},
        {c.fiscal, 14, u"FISCAL", u"CONTÁBIL", Align::Left}, {c.base, 22, u"", u"BASE CÁLCULO", Align::Right, true},
        {c.aliq, 7, u"", u"AL.", Align::Right, true},      {c.imposto, 20, u"", u"IMP. DEBITADO", Align::Right, true},
        {c.isentas, 20, u"", u"ISENTAS N/ TRIB.", Align::Right, true}, {c.outras, 20, u"", u"OUTRAS", Align::Right, true},
        {c.obs + 1, 20.9, u"", u"OBSERVAÇÕES", Align::Left}};
    for (const Titulo &t : titulos) {
        if (*t.cima)
            texto(h, t.x, 9 * y, t.w, QString::fromUtf16(t.cima), t.a, true);
        platform::report::Element &baixo = texto(h, t.x, 10 * y, t.w, QString::fromUtf16(t.baixo), t.a, true);
        if (t.menor)
            TituloMenorLivro(baixo);
    }
}

void montarDetalheSaidas(Report &r)
{
    const ColunasSaidas c;
    Band &d = r.detail();
    d.height = platform::report::mm(kLinhaMm * 2 + 0.6);
    const double y = kLinhaMm;
    campo(d, 0, 0, 7, kEsp);
    campo(d, 8, 0, 9, kSerie);
    campo(d, 17, 0, 14, kNota);
    campo(d, 17, y, 14, kNotaA);
    campo(d, 31, 0, 8, kDia);
    campo(d, 39, 0, 8, kUf);
    campo(d, c.contabil, 0, 20, kContabil, Align::Right);
    campo(d, c.fiscal, 0, 11, kFiscal);
    campo(d, c.fiscal, y, 11, kConta);
    texto(d, c.palavra, 0, 6, QStringLiteral("ICMS"));
    texto(d, c.palavra, y, 6, QStringLiteral("IPI"));
    const QString icms[] = {kBaseIcms, kAliqIcms, kIcms, kIsIcms, kOutIcms};
    const QString ipi[] = {kBaseIpi, kAliqIpi, kIpi, kIsIpi, kOutIpi};
    const double xs[] = {c.base, c.aliq, c.imposto, c.isentas, c.outras};
    const double ws[] = {22, 7, 20, 20, 20};
    for (int i = 0; i < 5; ++i) {
        campo(d, xs[i], 0, ws[i], icms[i], Align::Right);
        campo(d, xs[i], y, ws[i], ipi[i], Align::Right);
    }
    auto &obs = d.addField(mmRect(c.obs + 1, 0, kLarguraMm - c.obs - 1, kLinhaMm * 2), kObs);
    obs.font = fonteLivro();
    obs.wordWrap = true;
    obs.stretch = true;
}

void montarDetalhe(Report &r)
{
    Band &d = r.detail();
    d.height = platform::report::mm(kLinhaMm * 2 + 0.6);
    const double y = kLinhaMm;
    campo(d, 0, 0, 8, kDia);
    campo(d, 9, 0, 7, kEsp);
    campo(d, 17, 0, 9, kSerie);
    campo(d, 27, 0, 12, kNota);
    campo(d, 40, 0, 12, kEmissao);
    campo(d, 53, 0, 17, kEmitente);
    campo(d, 70.5, 0, 7, kUf);
    campo(d, 78, 0, 20, kContabil, Align::Right);
    campo(d, 100, 0, 20, kFiscal);
    texto(d, 120, 0, 6, QStringLiteral("ICMS"));
    campo(d, 127, 0, 3, kCodIcms);
    campo(d, 130, 0, 22, kBaseIcms, Align::Right);
    campo(d, 153, 0, 7, kAliqIcms, Align::Right);
    campo(d, 160, 0, 18, kIcms, Align::Right);
    campo(d, 9, y, 44, kRazao);
    campo(d, 53, y, 25, kIe);
    campo(d, 100, y, 20, kConta);
    texto(d, 120, y, 6, QStringLiteral("IPI"));
    campo(d, 127, y, 3, kCodIpi);
    campo(d, 130, y, 22, kBaseIpi, Align::Right);
    campo(d, 153, y, 7, kAliqIpi, Align::Right);
    campo(d, 160, y, 18, kIpi, Align::Right);
    // A observação ocupa a coluna da direita e cresce com as suas linhas.
    auto &obs = d.addField(mmRect(179, 0, 16.9, kLinhaMm * 2), kObs);
    obs.font = fonteLivro();
    obs.wordWrap = true;
    obs.stretch = true;
}

} // namespace

PeriodoLivro PeriodoDoMes(int mes, int exercicio)
{
    const QDate inicio(exercicio, mes, 1);
    return {inicio, inicio.addDays(inicio.daysInMonth() - 1)};
}

FaixaDoMes::~FaixaDoMes()
{
    platform::logFailure(m_livro.cancelRange(), u"livros: soltar a faixa do mês");
}

platform::Status FaixaDoMes::aplicar(int mes, int exercicio)
{
    if (!m_livro.isActive())
        if (auto s = m_livro.open(); !s)
            return s;
    if (auto s = m_livro.setIndexName(QStringLiteral("DATA INDEX")); !s)
        return s;
    const PeriodoLivro periodo = PeriodoDoMes(mes, exercicio);
    return m_livro.setRange({periodo.inicio}, {periodo.fim});
}

QString MesAnoPorExtenso(int mes, int exercicio)
{
    static const char16_t *const kMeses[] = {u"Janeiro", u"Fevereiro", u"Março",    u"Abril",   u"Maio",     u"Junho",
                                             u"Julho",   u"Agosto",    u"Setembro", u"Outubro", u"Novembro", u"Dezembro"};
    if (mes < 1 || mes > 12)
        return {};
    return QString::fromUtf16(kMeses[mes - 1]) + u'/' + QString::number(exercicio);
}

QString CodigoValorFiscal(Currency base, Currency isentas, Currency outras, const QString &atual)
{
    const Currency zero;
    QString codigo;
    if (base > zero)
        codigo = QStringLiteral("1");
    if (isentas > zero && base == zero)
        codigo = QStringLiteral("2");
    if (outras > zero && base == zero)
        codigo = QStringLiteral("3");
    if (!codigo.isEmpty())
        return codigo;
    return atual.isEmpty() ? QStringLiteral("3") : atual;
}

QString ObservacaoImpressa(const QString &observacao, Currency impostoFonte, Currency ipiNaoAproveitavel)
{
    QString t = observacao;
    if (impostoFonte != Currency())
        t += QStringLiteral(" I. Fnt: ") + valorEnt(impostoFonte);
    if (ipiNaoAproveitavel != Currency())
        t += QStringLiteral("\nIpi ñ ap.: ") + valorEnt(ipiNaoAproveitavel);
    if (t.startsWith(u':'))
        t = t.mid(1, 60);
    qsizetype i = 0;
    while (i < t.size() && t.at(i).isSpace())
        ++i;
    return t.mid(i);
}

void TituloMenorLivro(platform::report::Element &titulo)
{
    const double antes = platform::report::TextMetrics::ascent(titulo.font);
    titulo.font.setPointSizeF(kFonteTituloMenor);
    titulo.rect.translate(0, antes - platform::report::TextMetrics::ascent(titulo.font));
}

QString NumeroFolha(int vezavInicial, int pagina)
{
    return QString::number(vezavInicial + pagina - 1).rightJustified(4, u'0');
}

void CabecalhoEmpresaLivro(Band &h, const EmpresaLivro &e, const ParametrosLivro &p)
{
    const double y = kLinhaMm;
    texto(h, 0, y, 18, QStringLiteral("EMPRESA:"));
    texto(h, 18, y, 110, e.razaoSocial);
    texto(h, 130, y, 20, QStringLiteral("INSCR. EST."));
    texto(h, 150, y, 45.9, comum::InscricaoEstadualImpressa(e.inscricaoEstadual, e.uf));
    texto(h, 0, 2 * y, 30, QStringLiteral("INSCR. CGC(MF):"));
    texto(h, 30, 2 * y, 60, comum::CnpjCpfImpresso(e.cnpj));
    texto(h, 130, 2 * y, 20, QStringLiteral("FOLHA Nº"));
    const int inicial = p.vezavInicial;
    auto &folha = h.addSystem(mmRect(150, 2 * y, 30, kLinhaMm), platform::report::SystemField::PageNumber);
    folha.font = fonteLivro();
    folha.onPrint = [inicial](QString &t) { t = NumeroFolha(inicial, t.toInt()); };
    texto(h, 0, 3 * y, 40, QStringLiteral("MÊS/ANO             :"));
    texto(h, 40, 3 * y, 60, MesAnoPorExtenso(p.mes, p.exercicio));
}

namespace {

Result<LivroImpresso> imprimirLivro(const TabelasLivro &t, const EmpresaLivro &e, const ParametrosLivro &p, bool saidas)
{
    if (!t.livro || !t.icms || !t.ipi || !t.icmsResumo || !t.ipiResumo || !t.ufs)
        return platform::makeError(QStringLiteral("Tabelas do livro não informadas."));
    if (p.mes < 1 || p.mes > 12 || p.exercicio < 1900)
        return platform::makeError(QStringLiteral("Mês ou exercício inválido."));
    auto trava = TravaResumos::Tomar({t.icmsResumo, t.ipiResumo, t.ufs});
    if (!trava)
        return trava.error();

    Table &livro = *t.livro;
    FaixaDoMes faixa(livro);
    if (auto s = faixa.aplicar(p.mes, p.exercicio); !s)
        return s.error();
    const QString mm = QString::number(p.mes).rightJustified(2, u'0');

    // Apuração: linhas de trabalho e resumos de ICMS e de IPI.
    auto icms = ApurarLivro(livro, ImpostoLivro::ICMS, nome(cpt::IMPFONTE));
    if (!icms)
        return icms.error();
    auto ipi = ApurarLivro(livro, ImpostoLivro::IPI, nome(cpt::IPI_nao_aproveitavel));
    if (!ipi)
        return ipi.error();
    if (auto s = GravarLinhasCFOP(*t.icms, ImpostoLivro::ICMS, icms->cfops, mm); !s)
        return s.error();
    if (auto s = GravarLinhasUF(*t.ufs, icms->ufs); !s)
        return s.error();
    if (auto s = GravarLinhasCFOP(*t.ipi, ImpostoLivro::IPI, ipi->cfops, mm); !s)
        return s.error();

    platform::report::MemoryDataSource docs({kDia, kEsp, kSerie, kNota, kEmissao, kEmitente, kUf, kContabil, kFiscal,
                                             kCodIcms, kBaseIcms, kAliqIcms, kIcms, kObs, kRazao, kIe, kConta, kCodIpi,
                                             kBaseIpi, kAliqIpi, kIpi, kIsIcms, kOutIcms, kIsIpi, kOutIpi, kNotaA});
    if (auto s = gravarCodigosEMontar(livro, docs, saidas); !s)
        return s.error();

    LivroImpresso saida;
    saida.icms = ResumirPorGrupo(icms->cfops, icms->extra);
    saida.ipi = ResumirPorGrupo(ipi->cfops, ipi->extra);
    if (auto s = GravarResumo(*t.icmsResumo, ImpostoLivro::ICMS, saida.icms); !s)
        return s.error();
    if (auto s = GravarResumo(*t.ipiResumo, ImpostoLivro::IPI, saida.ipi); !s)
        return s.error();
    auto receita = lerReceita(!saidas && e.tipo == u"2" ? t.receitas : nullptr, mm);
    if (!receita)
        return receita.error();
    saida.semMovimento = docs.rowCount() == 0;

    Report r;
    r.title = saidas ? QStringLiteral("Vorn - Livro Reg. de Saídas") : QStringLiteral("Vorn  -  Livro Reg. de Entradas");
    // A folha carta: as colunas do livro cabem entre margens de 7 mm.
    r.page.paper = platform::report::Paper::Letter;
    r.page.leftMm = r.page.rightMm = 7;
    r.page.orientation = platform::report::Orientation::Portrait;
    r.data = &docs;
    r.printIfEmpty = true;
    r.firstPageHeader = true;
    r.lastPageFooter = true;
    montarCabecalho(r, e, p, saidas);
    Band &semMov = r.titleBand();
    semMov.height = platform::report::mm(kLinhaMm * 2);
    semMov.enabled = saida.semMovimento;
    texto(semMov, 0, kLinhaMm / 2, kLarguraMm, QStringLiteral("* * *   S E M    M O V I M E N T O   * * *"),
          Align::Center, true);
    if (saidas)
        montarDetalheSaidas(r);
    else
        montarDetalhe(r);

    // Os totais e os resumos: uma faixa por linha, para que cada uma possa passar
    // para a folha seguinte.
    Band &totais = r.summary();
    totais.height = platform::report::mm(kLinhaMm + 1);
    totais.addLine(mmRect(0, 0.3, kLarguraMm, 0));
    const ValoresFiscais &te = saidas ? saida.icms.saidas : saida.icms.entradas;
    const ValoresFiscais &ti = saidas ? saida.ipi.saidas : saida.ipi.entradas;
    Band *atual = &totais;
    if (saidas) {
        // Os totais sob as colunas dos documentos.
        const ColunasSaidas c;
        const auto linhaTotais = [&](Band &b, double y, const QString &rotulo, const ValoresFiscais &v, bool contabil) {
            texto(b, 0, y, 40, rotulo);
            if (contabil)
                texto(b, c.contabil - 6, y, 26, valorEnt(v.contabil), Align::Right);
            texto(b, c.base - 4, y, 26, valorEnt(v.base), Align::Right);
            texto(b, c.imposto - 4, y, 24, valorEnt(v.imposto), Align::Right);
            texto(b, c.isentas - 2, y, 22, valorEnt(v.isentas), Align::Right);
            texto(b, c.outras - 2, y, 22, valorEnt(v.outras), Align::Right);
        };
        linhaTotais(totais, 1, QStringLiteral("ICMS .......:"), te, true);
        if (e.tipo == u"3")
            linhaTotais(novaLinha(atual, kLinhaMm), 0, QStringLiteral("IPI ...........:"), ti, false);
    } else {
        texto(totais, 0, 1, 20, QStringLiteral("ICMS .......:"));
        texto(totais, 20, 1, 24, valorEnt(te.contabil), Align::Right);
        texto(totais, 46, 1, 10, QStringLiteral("SOMA 1"));
        texto(totais, 56, 1, 24, valorEnt(te.base), Align::Right);
        texto(totais, 82, 1, 10, QStringLiteral("SOMA 2"));
        texto(totais, 92, 1, 24, valorEnt(te.isentas), Align::Right);
        texto(totais, 118, 1, 10, QStringLiteral("SOMA 3"));
        texto(totais, 128, 1, 24, valorEnt(te.outras), Align::Right);
        texto(totais, 154, 1, 10, QStringLiteral("IMP.:"));
        texto(totais, 164, 1, 24, valorEnt(te.imposto), Align::Right);
    }
    if (!saidas && e.tipo == u"3") {
        Band &b = novaLinha(atual, kLinhaMm);
        texto(b, 0, 0, 44, QStringLiteral("IPI ...........:"));
        texto(b, 46, 0, 10, QStringLiteral("SOMA 1"));
        texto(b, 56, 0, 24, valorEnt(ti.base), Align::Right);
        texto(b, 82, 0, 10, QStringLiteral("SOMA 2"));
        texto(b, 92, 0, 24, valorEnt(ti.isentas), Align::Right);
        texto(b, 118, 0, 10, QStringLiteral("SOMA 3"));
        texto(b, 128, 0, 24, valorEnt(ti.outras), Align::Right);
        texto(b, 154, 0, 10, QStringLiteral("IMP.:"));
        texto(b, 164, 0, 24, valorEnt(ti.imposto), Align::Right);
    }
    {
        Band &b = novaLinha(atual, kLinhaMm);
        texto(b, 0, 0, 30, QStringLiteral("IPI NÃO APROV.:"));
        texto(b, 30, 0, 24, valorEnt(saida.ipi.extra), Align::Right);
        texto(b, 60, 0, 16, QStringLiteral("I. RET.:"));
        texto(b, 76, 0, 24, valorEnt(saida.icms.extra), Align::Right);
    }
    if (!saidas && e.tipo == u"2") {
        Band &b = novaLinha(atual, kLinhaMm);
        texto(b, 0, 0, 50, QStringLiteral("FATURAMENTO ME ...........:"));
        texto(b, 50, 0, 30, receita->mes, Align::Right);
        texto(b, 84, 0, 66, QStringLiteral("Receita Bruta Acumulada ...........:"));
        texto(b, 150, 0, 30, receita->acumulada, Align::Right);
    }

    Band &cabCfop = novaLinha(atual, kLinhaMm * 2 + 2);
    // No livro de saídas o resumo por CFOP começa sempre numa folha nova.
    cabCfop.forceNewPage = saidas || p.quebrarResumoCFOP;
    cabCfop.keepWithNext = true;
    cabecalhoResumo(cabCfop, QStringLiteral("RESUMO MENSAL DA ESCRITURAÇÃO POR CÓDIGO FISCAL"),
                    QStringLiteral("CÓD. FISCAL"), saidas);
    static const char16_t *const kTitulosGrupos[] = {u"100 - ENTRADAS E/OU AQUISIÇÕES DE SERVIÇOS NO ESTADO",
                                                     u"200 - ENTRADAS E/OU AQUISIÇÕES DE SERVIÇOS FORA DO ESTADO",
                                                     u"300 - ENTRADAS E/OU AQUISIÇÕES DE SERVIÇOS DO EXTERIOR",
                                                     u"500 - SAÍDAS E/OU PRESTAÇÕES DE SERVIÇOS NO ESTADO",
                                                     u"600 - SAÍDAS E/OU PRESTAÇÕES DE SERVIÇOS PARA OUTROS ESTADOS",
                                                     u"700 - SAÍDAS E/OU PRESTAÇÕES DE SERVIÇOS PARA O EXTERIOR"};
    for (int g = saidas ? 3 : 0, fim = g + 3; g < fim; ++g) {
        Band &titulo = novaLinha(atual, kLinhaMm);
        titulo.keepWithNext = true;
        texto(titulo, 0, 0, kLarguraMm, QString::fromUtf16(kTitulosGrupos[g]), Align::Left, true);
        for (const LinhaCFOP &l : icms->cfops)
            if (GrupoCFOP(l.cfop) == kGruposCFOP[static_cast<size_t>(g)])
                linhaValores(novaLinha(atual, kLinhaMm), l.cfop, l.valores);
        linhaValores(novaLinha(atual, kLinhaMm), QStringLiteral("SUB-TOTAL"), saida.icms.grupos[static_cast<size_t>(g)]);
    }
    linhaValores(novaLinha(atual, kLinhaMm + 1), QStringLiteral("TOTAIS"), te);

    Band &cabUf = novaLinha(atual, kLinhaMm * 2 + 4);
    cabUf.keepWithNext = true;
    cabecalhoResumo(cabUf, QStringLiteral("RESUMO MENSAL DA ESCRITURAÇÃO POR UNIDADE DA FEDERAÇÃO"),
                    QStringLiteral("UNID. FEDERAÇÃO"), saidas);
    for (const LinhaUF &l : icms->ufs)
        linhaValores(novaLinha(atual, kLinhaMm), l.uf, l.valores);
    linhaValores(novaLinha(atual, kLinhaMm + 1), QStringLiteral("TOTAIS"), te);

    // No livro de saídas "Processado por:" fecha o livro, depois do resumo por estado; no
    // de entradas fica na margem de cima de cada folha.
    if (saidas)
        comum::FinalProcessadoPor(*atual, p.nomeEscritorio);
    else
        comum::MargemProcessadoPor(r, p.nomeEscritorio);

    saida.documento = r.run();
    return saida;
}

} // namespace

Result<LivroImpresso> ImprimirLivroEntradas(const TabelasLivro &t, const EmpresaLivro &e, const ParametrosLivro &p)
{
    return imprimirLivro(t, e, p, false);
}

Result<LivroImpresso> ImprimirLivroSaidas(const TabelasLivro &t, const EmpresaLivro &e, const ParametrosLivro &p)
{
    return imprimirLivro(t, e, p, true);
}

} // namespace fiscal::livros
