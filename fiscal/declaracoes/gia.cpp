// A GIA de São Paulo.
#include "fiscal/declaracoes/gia.h"

#include "fiscal/declaracoes/registrofixo.h"
#include "fiscal/tabelas/campos.h"

#include <array>
#include <optional>

namespace fiscal::declaracoes {

namespace C = fiscal::campos;

SomasIcms &SomasIcms::operator+=(const SomasIcms &o)
{
    valorContabil += o.valorContabil;
    baseCalculo += o.baseCalculo;
    icms += o.icms;
    isentas += o.isentas;
    outras += o.outras;
    return *this;
}

namespace {

const LayoutRegistro &layoutGia()
{
    static const LayoutRegistro l("JUB_GIA.DB", false);
    return l;
}

// Uma linha do verso: os códigos listados, ou o grupo e os limites dos caracteres 3-4.
struct LinhaVerso {
    int numero;
    std::vector<const char16_t *> codigos;
    QChar grupo = u'\0';
    int de = 0, ate = 0;
    int totais = 0;  ///< 1: totais das entradas do resumo; 2: das saídas
};

const std::vector<LinhaVerso> &linhasVerso()
{
    static const std::vector<LinhaVerso> l = {
        {51, {u"1.11", u"1.12", u"1.13", u"1.14"}},
        {52, {u"1.21", u"1.22", u"1.23", u"1.24"}},
        {53, {u"1.31", u"1.32", u"1.33", u"1.34"}},
        {54, {}, u'1', 41, 99},
        {55, {u"2.11", u"2.12", u"2.13", u"2.14"}},
        {56, {u"2.21", u"2.22", u"2.23", u"2.24"}},
        {57, {u"2.31", u"2.32", u"2.33", u"2.34"}},
        {58, {}, u'2', 41, 99},
        {59, {u"3.11", u"3.12", u"3.13", u"3.14"}},
        {60, {u"3.21", u"3.22", u"3.23", u"3.24"}},
        {61, {}, u'3', 31, 99},
        {62, {}, u'\0', 0, 0, 1},
        {63, {u"5.11", u"5.12", u"5.13", u"5.14", u"5.15", u"5.16", u"5.17"}},
        {64, {u"5.21", u"5.22", u"5.23", u"5.24", u"5.25", u"5.26"}},
        {65, {u"5.31", u"5.32", u"5.33", u"5.34"}},
        {66, {}, u'5', 41, 99},
        {67, {u"6.11", u"6.12", u"6.13", u"6.14", u"6.15", u"6.16", u"6.17", u"6.18", u"6.19"}},
        {68, {u"6.21", u"6.22", u"6.23", u"6.24", u"6.25", u"6.26"}},
        {69, {u"6.31", u"6.32", u"6.33", u"6.34"}},
        {70, {}, u'6', 41, 99},
        {71, {u"7.11", u"7.12", u"7.13", u"7.14", u"7.15", u"7.16", u"7.17"}},
        {72, {u"7.31", u"7.32", u"7.33", u"7.34"}},
        {73, {}, u'7', 41, 99},
        {74, {}, u'\0', 0, 0, 2},
    };
    return l;
}

// Os caracteres 3-4 do CFOP como número; nada quando não são algarismos.
std::optional<int> posicoes3e4(const QString &cfop)
{
    if (cfop.size() < 4 || !cfop[2].isDigit() || !cfop[3].isDigit())
        return std::nullopt;
    return cfop.mid(2, 2).toInt();
}

bool pertence(const LinhaVerso &l, const QString &cfop)
{
    for (const char16_t *c : l.codigos)
        if (cfop == QStringView(c))
            return true;
    if (l.grupo == u'\0' || cfop.isEmpty() || cfop[0] != l.grupo)
        return false;
    const auto n = posicoes3e4(cfop);
    return n && *n >= l.de && *n <= l.ate;
}

// O valor em centavos, com pelo menos três algarismos e o sinal na frente
// (7,05 dá 705; zero dá 000; -1,50 dá -150).
QString centavosGia(Currency v)
{
    const qint64 cents = v.roundedHalfEven(2).raw() / 100;
    const QString digitos = QString::number(cents < 0 ? -cents : cents).rightJustified(3, u'0');
    return cents < 0 ? u'-' + digitos : digitos;
}

QString geral(double v)
{
    return QString::number(v, 'g', 15);
}

QString anoMes(const QDate &d)
{
    return d.toString(QStringLiteral("yyyyMM"));
}

Currency somaMeses(const std::map<int, Currency> &porMes, const QDate &inicio, const QDate &fim)
{
    Currency s;
    for (const auto &[mes, v] : porMes)
        if (mes >= inicio.month() && mes <= fim.month())
            s += v;
    return s;
}

// Um registro da GIA; os campos à direita, cada um na sua largura.
class RegistroGia {
public:
    explicit RegistroGia(const EmpresaGia &e) : m_r(layoutGia()), m_empresa(e) {}

    bool definir(const QString &campo, const QString &valor) { return definirEm(layoutGia().indice(campo), valor); }
    bool definirEm(int indice, const QString &valor)
    {
        const CampoFixo &c = layoutGia().campo(indice);
        if (valor.size() > c.largura) {
            if (!m_erro)
                m_erro = platform::makeError(
                    QStringLiteral("GIA da empresa %1: \"%2\" não cabe nas %3 posições de \"%4\".")
                        .arg(m_empresa.codigo, valor)
                        .arg(c.largura)
                        .arg(c.nome));
            return false;
        }
        m_r.definir(indice, QString(QString(c.largura - valor.size(), u' ') + valor));
        return true;
    }
    Registro &registro() { return m_r; }
    const std::optional<platform::Error> &erro() const { return m_erro; }

private:
    Registro m_r;
    const EmpresaGia &m_empresa;
    std::optional<platform::Error> m_erro;
};

} // namespace

ApuracaoIcms ApurarIcms(const std::vector<LinhaApuracao> &linhas)
{
    ApuracaoIcms a;
    for (const LinhaApuracao &l : linhas)
        a.porCfop[l.cfop] += l.valores;
    for (const auto &[cfop, v] : a.porCfop) {
        const QChar g = cfop.isEmpty() ? QChar(u' ') : cfop[0];
        if (g == u'1' || g == u'2' || g == u'3' || g == u'5' || g == u'6' || g == u'7')
            a.grupo[g.digitValue()] += v;
        if (g == u'1' || g == u'2' || g == u'3')
            a.creditos += v.icms;
        else
            a.debitos += v.icms;
    }
    for (int g : {1, 2, 3})
        a.entradas += a.grupo[g];
    for (int g : {5, 6, 7})
        a.saidas += a.grupo[g];
    const Currency saldo = a.debitos - a.creditos;
    if (saldo >= Currency()) {
        a.saldoDevedor = saldo;
        a.impostoARecolher = saldo;
    } else {
        a.saldoATransportar = a.creditos - a.debitos;
    }
    return a;
}

platform::Result<OpcoesGia> ConferirPedidoGia(const QString &dataInicial, const QString &dataFinal,
                                              const QString &exercicio, const QDate &dataUfesp,
                                              const QString &valorUfesp, bool verso)
{
    OpcoesGia o;
    o.inicio = QDate::fromString(dataInicial.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!o.inicio.isValid())
        return platform::makeError(QStringLiteral("Data Inicial inválida!"), {}, 1);
    o.fim = QDate::fromString(dataFinal.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!o.fim.isValid())
        return platform::makeError(QStringLiteral("Data Final inválida!"), {}, 2);
    if (QString::number(o.inicio.year()) != exercicio)
        return platform::makeError(QStringLiteral("Data inicial pertence a exercício diferente."), {}, 1);
    if (QString::number(o.fim.year()) != exercicio)
        return platform::makeError(QStringLiteral("Data final pertence a exercício diferente."), {}, 2);
    const QString v = valorUfesp.trimmed();
    const auto valor = v.isEmpty() ? std::optional<Currency>(Currency()) : Currency::parse(v.toStdString());
    if (!valor)
        return platform::makeError(QStringLiteral("Valor da UFESP inválido: %1.").arg(v), {}, 3);
    o.valorUfesp = *valor;
    o.dataUfesp = dataUfesp;
    o.verso = verso;
    return o;
}

platform::Result<ArquivoGia> MontarGia(const std::vector<EmpresaGia> &empresas, const OpcoesGia &o)
{
    ArquivoGia arquivo;
    const LayoutRegistro &l = layoutGia();
    for (const EmpresaGia &e : empresas) {
        if (!e.exporta())
            continue;
        const ApuracaoIcms a = ApurarIcms(e.livros);
        RegistroGia r(e);
        const QString regime = e.regime.trimmed();
        const bool regime0910 = regime == u"09" || regime == u"10";
        const QString ie = e.inscricao.size() == 12
                               ? e.inscricao
                               : e.inscricao.mid(0, 3) + e.inscricao.mid(4, 3) + e.inscricao.mid(8, 3)
                                     + e.inscricao.mid(12, 3);
        r.definir(C::Inscricao_Estadual, ie);
        r.definir(C::Tipo_de_GIA, e.tipoGia.trimmed().isEmpty() ? QStringLiteral("1") : e.tipoGia.trimmed());
        r.definir(C::Referencia, anoMes(o.fim));
        r.definir(C::Referencia_Inicial, regime0910 ? anoMes(o.inicio) : QString());
        r.definir(C::Regime, regime);
        r.definir(C::Decendio, QString());
        r.definir(C::Tipo_de_Operacao, QStringLiteral("1"));
        r.definir(C::Tipo_de_movimento, a.entradas.icms != Currency() || a.saidas.icms != Currency()
                                            ? QStringLiteral("1")
                                            : QStringLiteral("2"));
        r.definir(C::Campo_074, centavosGia(somaMeses(e.baseReceita, o.inicio, o.fim)));
        r.definir(C::Campo_051, centavosGia(a.saidas.icms));
        r.definir(C::Campo_055, centavosGia(a.saidas.icms));
        r.definir(C::Campo_056, centavosGia(a.entradas.icms));
        r.definir(C::Campo_060, centavosGia(a.entradas.icms));
        const Currency compensacao = somaMeses(e.compensacao, o.inicio, o.fim);
        r.definir(C::Campo_061, centavosGia(compensacao));
        r.definir(C::Campo_062, centavosGia(compensacao + a.entradas.icms));
        r.definir(C::Campo_063, centavosGia(a.saldoDevedor));
        r.definir(C::Campo_064, centavosGia(e.icmsFixado));
        r.definir(C::Campo_065, centavosGia(a.impostoARecolher));
        // O saldo credor da apuração do período é sempre zero.
        r.definir(C::Campo_066, centavosGia(regime0910 ? Currency() : a.saldoATransportar));
        r.definir(C::Campo_067, regime0910 ? centavosGia(Currency() - e.icmsFixado) : QString());
        if (regime == u"01" || regime == u"03") {
            r.definir(C::Campo_651, geral(e.empregadosProducao));
            r.definir(C::Campo_652, geral(e.empregadosOutros));
            r.definir(C::Campo_653, geral(e.empregadosProducao + e.empregadosOutros));
        }
        if (e.tipoGia.trimmed() == u"2") {
            r.definir(C::Motivo_da_substit, e.motivoSubstituicao);
            r.definir(C::GIA_ant_em_disquete, e.giaAnteriorEmDisquete ? QStringLiteral("1") : QStringLiteral("2"));
        }
        const auto anoUfesp = [](int ano) { return ano >= 1994 && ano <= 1996; };
        if (anoUfesp(o.inicio.year()) || anoUfesp(o.fim.year())) {
            r.definir(C::Data_da_UFESP, o.dataUfesp.toString(QStringLiteral("ddMMyyyy")));
            r.definir(C::Valor_da_UFESP, centavosGia(o.valorUfesp));
        }
        if (o.verso) {
            for (const auto &[cfop, v] : a.porCfop)
                if (!posicoes3e4(cfop) && !cfop.contains(u'.'))
                    arquivo.avisos << QStringLiteral("Empresa %1: o CFOP \"%2\" não é um número e ficou fora do verso da GIA.")
                                          .arg(e.codigo, cfop);
            const int primeiro = l.indice(C::Campo_151);
            for (const LinhaVerso &lv : linhasVerso()) {
                SomasIcms s;
                if (lv.totais == 1)
                    s = a.entradas;
                else if (lv.totais == 2)
                    s = a.saidas;
                else
                    for (const auto &[cfop, v] : a.porCfop)
                        if (pertence(lv, cfop))
                            s += v;
                const std::array<Currency, 5> colunas = {s.valorContabil, s.baseCalculo, s.icms, s.isentas, s.outras};
                for (int c = 0; c < 5; ++c)
                    r.definirEm(primeiro + 5 * (lv.numero - 51) + c, centavosGia(colunas[static_cast<std::size_t>(c)]));
            }
        }
        if (r.erro())
            return *r.erro();
        r.registro().definirTrecho(l.campo(l.indice(C::Separador)).inicio, "\r\n");
        arquivo.conteudo.append(r.registro().linha().data(), static_cast<qsizetype>(r.registro().linha().size()));
        ++arquivo.empresas;
    }
    if (arquivo.empresas == 0)
        return platform::makeError(
            QStringLiteral("Nenhuma empresa a exportar: a GIA pede empresa contribuinte do ICMS com o regime informado."));
    return arquivo;
}

} // namespace fiscal::declaracoes
