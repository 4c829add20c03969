#include "folha/rais/arquivorais.h"

#include "common/regras/telefone.h"
#include "common/regras/textos.h"
#include "folha/sefip/camposarquivo.h"

#include <cmath>

namespace folha::rais {

namespace {

using sefip::ConvRais;
using sefip::TipoCampo;

constexpr int k0[] = {6, 14, 2, 1, 1, 14, 1, 40, 40, 6, 21, 19, 8, 7, 30, 2, 2, 8, 1, 8, 8, 45, 52, 214};
constexpr int k1[] = {6, 14, 2, 1, 52, 40, 6, 21, 19, 8, 7, 30, 2, 2, 8, 45, 7, 4, 2, 2, 1, 1, 2, 12, 4, 1,
                      1, 1, 6, 6,  3,  3, 3, 3, 3,  3, 1, 8, 14, 8, 14, 8, 14, 8, 14, 8, 1, 1, 14, 1, 93, 12};
constexpr int k2[] = {6, 14, 2, 1, 11, 52, 8, 2, 4, 2, 11, 8, 5, 8, 1, 9, 1, 2, 6, 2, 2, 4,        // 1-22
                      9, 9,  9, 9, 9,  9,  9, 9, 9, 9, 9,  9,                                        // 23-34
                      9, 2,  9, 2, 1,  1,  1, 1, 9, 1, 2,  4, 4, 2, 4, 4, 2, 4, 4, 3,               // 35-54
                      8, 8,  2, 8, 2,  8,  2, 8, 14, 8, 14, 8, 14, 8, 14, 8, 14, 8, 7,              // 55-73
                      3, 3,  3, 3, 3,  3,  3, 3, 3,  3, 3,  3, 1, 12};                              // 74-87

template <std::size_t N> constexpr int soma(const int (&v)[N])
{
    int s = 0;
    for (int x : v)
        s += x;
    return s;
}
static_assert(soma(k0) == 550 && soma(k1) == 550 && soma(k2) == 550);
static_assert(std::size(k2) == 87 && std::size(k1) == 52 && std::size(k0) == 24);

// Um registro sendo montado: cada valor é cortado à largura do campo e limpo de
// acentos e de brancos repetidos, como fica gravado.
class Registro {
public:
    template <std::size_t N> explicit Registro(const int (&larguras)[N]) : m_larguras(larguras), m_quantidade(int(N))
    {
        for (std::size_t i = 0; i < N; ++i)
            m_campos << QString();
    }
    Registro &operator()(int campo, const QString &valor)
    {
        m_campos[campo - 1] = comum::TirarCaracteresEspeciais(valor.left(m_larguras[campo - 1]), comum::Pontuacao::Manter);
        return *this;
    }
    Registro &an(int campo, const QString &texto, int largura)
    {
        return (*this)(campo, ConvRais(texto, TipoCampo::AN, largura));
    }
    Registro &n(int campo, const QString &texto, int largura) { return (*this)(campo, ConvRais(texto, TipoCampo::N, largura)); }
    Registro &v(int campo, Moeda valor, int largura) { return (*this)(campo, ConvRais({}, TipoCampo::V, largura, valor)); }
    const QString &operator[](int campo) const { return m_campos.at(campo - 1); }
    QString linha() const { return sefip::MontarLinha(m_campos, m_larguras, m_quantidade); }

private:
    const int *m_larguras;
    int m_quantidade;
    QStringList m_campos;
};

QString zeros(int n) { return QString(n, u'0'); }
QString sequencial(int n) { return sefip::CompletarEsquerda(QString::number(n), 6, u'0'); }

QString cnpjEmpresa(const EmpresaRais &e)
{
    if (e.tipoInscricao == u"1")
        return e.cgcMf;
    if (e.tipoInscricao == u"2")
        return ConvRais(e.ceiInss, TipoCampo::N, 14);
    return {};
}

QString prefixo(const EmpresaRais &e) { return e.prefixo.isEmpty() ? QStringLiteral("02") : e.prefixo.left(2); }

// Os oito campos das contribuições (CNPJ e valor, de cada uma) a partir de `primeiro`,
// com as mensagens de conferência de quem tem CNPJ.
void contribuicoes(Registro &r, const int (&campos)[4], const Contribuicoes &c, const QString &cadastro,
                   QStringList &avisos)
{
    static const char16_t *nomesCnpj[] = {u"da Associação", u"da Sindical", u"p/ Assistencial", u"p/ Confederativa"};
    static const char16_t *nomesValor[] = {u"Associativa", u"Sindical", u"Assistencial", u"Confederativa"};
    for (int i = 0; i < 4; ++i) {
        r(campos[i], c.cnpj[i].isEmpty() ? zeros(14) : c.cnpj[i]);
        r.v(campos[i] + 1, c.valor[i].value_or(Moeda()), 8);
    }
    for (int i = 0; i < 4; ++i) {
        if (c.cnpj[i].isEmpty())
            continue;
        if (c.cnpj[i].size() < 14)
            avisos << QStringLiteral("O número do CNPJ %1 não foi informado\ncorretamente no cadastro %2 na aba Rais.")
                          .arg(QString::fromUtf16(nomesCnpj[i]), cadastro);
        if (!c.valor[i])
            avisos << QStringLiteral("Valor da Contrib. %1 não informado na aba Rais no cadastro %2.")
                          .arg(QString::fromUtf16(nomesValor[i]), cadastro);
    }
}

// DDD e número do telefone digitado no cadastro, pelos algarismos; o que não dá DDD e
// um número de oito algarismos (o campo da RAIS não tem lugar para nove) fica em
// branco e vai para os avisos.
void telefone(Registro &r, int campoDdd, int campoNumero, const QString &digitado, const QString &dono,
              QStringList &avisos)
{
    const comum::Telefone t = comum::SepararTelefone(digitado);
    if (t.valido() && t.numero.size() == 8) {
        r.n(campoDdd, t.ddd, 2).n(campoNumero, t.numero, 8);
        return;
    }
    r(campoDdd, QString())(campoNumero, QString());
    if (t.valido())
        avisos << QStringLiteral("Telefone \"%1\" %2 tem nove algarismos e o campo da RAIS só tem oito: o campo foi deixado em branco.")
                      .arg(digitado.trimmed(), dono);
    else
        avisos << comum::AvisoTelefoneInvalido(digitado, dono);
}

platform::Result<QString> registro2(const DadosRais &d, const EmpregadoRais &e, const OpcoesRais &op, int seq,
                                    QStringList &avisos)
{
    const EmpresaRais &emp = d.empresa;
    Registro r(k2);
    r(1, sequencial(seq))(2, cnpjEmpresa(emp))(3, prefixo(emp))(4, QStringLiteral("2"));
    r.an(5, e.pis, 11).an(6, e.nome, 30)(7, sefip::DataDDMMAAAA(e.nascimento))(8, e.nacionalidade)(9, zeros(4));
    r(10, e.instrucao == u"A" ? QStringLiteral("10") : e.instrucao == u"B" ? QStringLiteral("11") : u'0' + e.instrucao);
    r(11, e.cpf).n(12, e.carteira, 8).n(13, e.serieCtps, 5)(14, sefip::DataDDMMAAAA(e.admissao))(15, e.tipoRais.left(1));
    r.v(16, e.salarioContratual, 9)(17, e.tipoPagamento)(18, e.horasSemanais.left(2))(19, e.novoCbo)(20, e.vinculo);
    const bool demitidoNoAno = e.demissao.isValid() && e.demissao.year() == op.anoBase;
    r(21, QStringLiteral("00"))(22, QStringLiteral("0000"));
    if (demitidoNoAno && !e.causaDemissao.isEmpty())
        r(21, e.causaDemissao.left(2))(22, e.demissao.toString(QStringLiteral("ddMM")));
    else if (demitidoNoAno)
        avisos << QStringLiteral("O funcionário %1 - %2, demitido em %3, está sem a \"Causa da Demissão\" da RAIS "
                                 "no cadastro: o desligamento não foi declarado. Preencha a causa e gere a RAIS de novo.")
                      .arg(e.codigo, e.nome, e.demissao.toString(QStringLiteral("dd/MM/yyyy")));

    const QString aa = QStringLiteral("%1").arg(op.anoBase % 100, 2, 10, QLatin1Char('0'));
    std::array<Moeda, 12> meses{};
    Moeda parcela1, parcela2;
    QString mes1, mes2;
    for (const FechRais &f : e.fech) {
        if (f.competencia.size() < 5 || f.competencia.mid(3, 2) != aa)
            continue;
        bool ok = false;
        const int mes = f.competencia.left(2).toInt(&ok);
        if (!ok || mes < 1 || mes > 12)
            continue;
        meses[mes - 1] += f.bcRais;
        parcela1 += f.parcela1;
        parcela2 += f.parcela2;
        if (mes1.isEmpty())
            mes1 = f.mesParcela1;
        if (mes2.isEmpty())
            mes2 = f.mesParcela2;
    }
    // O adiantamento pago com as férias é adiantamento do 13º como o da 1ª parcela.
    for (const Adiantamento13Ferias &a : e.adiantamentos13Ferias) {
        if (a.competencia.size() < 5 || a.competencia.mid(3, 2) != aa || a.valor == Moeda())
            continue;
        parcela1 += a.valor;
        if (mes1.isEmpty())
            mes1 = a.competencia.left(2);
    }
    if (demitidoNoAno) {
        // O demitido no ano declara todo o 13º do ano na parcela final, no mês da
        // demissão. O 13º da rescisão vem inteiro no fechamento e a rescisão desconta
        // o adiantamento já pago: somado ao adiantamento, ele contaria duas vezes.
        parcela2 += parcela1 - e.adiantamento13DescontadoNaRescisao;
        if (parcela2 < Moeda())
            parcela2 = Moeda();
        parcela1 = Moeda();
        mes1 = QStringLiteral("00");
        mes2 = e.demissao.toString(QStringLiteral("MM"));
    }
    for (int m = 0; m < 12; ++m)
        r.v(23 + m, meses[m], 9);
    r.v(35, parcela1, 9)(36, mes1).v(37, parcela2, 9)(38, mes2);
    r(39, e.racaCor.left(1))(40, QStringLiteral("2"))(41, QStringLiteral("0"))(42, QStringLiteral("2"));
    if (e.demissao.isValid())
        r.v(43, e.avisoPrevio.value_or(Moeda()), 9);
    else
        r(43, zeros(9));
    r(44, e.sexoMasculino ? QStringLiteral("1") : QStringLiteral("2"));
    for (int c : {45, 48, 51})
        r(c, zeros(2))(c + 1, zeros(4))(c + 2, zeros(4));
    r(54, zeros(3));
    const auto opcional = [&](int campo, const std::optional<Moeda> &v) { r.v(campo, v.value_or(Moeda()), 8); };
    const auto quantidade = [&](int campo, const QString &q) { r(campo, q.isEmpty() ? zeros(2) : ConvRais(q, TipoCampo::N, 2)); };
    opcional(55, e.feriasIndenizadas);
    opcional(56, e.bancoHoras);
    quantidade(57, e.qttvBancoHoras);
    opcional(58, e.dissidio);
    quantidade(59, e.qttvDissidio);
    opcional(60, e.outrasGratif);
    quantidade(61, e.qttvOutrasGratif);
    r(62, zeros(8));
    r(65, zeros(14))(66, zeros(8));
    contribuicoes(r, {63, 67, 69, 71}, e.contribuicoes, QStringLiteral("do funcionário"), avisos);
    r.an(73, e.municipioLocal.isEmpty() ? emp.codigoMunicipio : e.municipioLocal, 7);

    std::array<double, 12> horas{};
    for (const HoraExtraRais &h : e.horasExtras) {
        if (h.competencia.mid(3, 2) != aa)
            continue;
        const int mes = h.competencia.left(2).toInt();
        QString ref = h.referencia.trimmed();
        ref.replace(u',', u'.');
        bool ok = true;
        const double valor = ref.isEmpty() ? 0.0 : ref.toDouble(&ok);
        if (!ok)
            return platform::makeError(QStringLiteral("Apuração das Horas Extras: erro na conversão\ndo campo Referência "
                                                      "da folha do funcionário:\n")
                                       + e.codigo + u'-' + e.nome);
        if (mes >= 1 && mes <= 12)
            horas[mes - 1] += valor;
    }
    for (int m = 0; m < 12; ++m)
        r(74 + m, sefip::CompletarEsquerda(QString::number(qint64(std::trunc(horas[m]))), 3, u'0').right(3));
    r(86, r[67] != zeros(14) ? QStringLiteral("1") : QStringLiteral("2"))(87, e.informacaoExclusiva);
    return r.linha();
}

// O passo em que as horas extras do empregado terminam: a última verba contada, na
// ordem da competência e da verba, ou a abertura da tabela quando nenhuma conta.
QString etapaHorasExtras(const EmpregadoRais &e, int anoBase)
{
    const QString aa = QString::number(anoBase % 100).rightJustified(2, u'0');
    const HoraExtraRais *ultima = nullptr;
    for (const HoraExtraRais &h : e.horasExtras)
        if (h.competencia.mid(3, 2) == aa
            && (!ultima || std::pair(h.competencia, h.verba) >= std::pair(ultima->competencia, ultima->verba)))
            ultima = &h;
    if (!ultima)
        return QStringLiteral("Registro 2 - Carregando horas extras... Abrindo tabela - ") + e.nome;
    return QStringLiteral("Registro 2 - Carregando horas extras... \r\nVerba: ") + ultima->verba
           + QStringLiteral("\r\nReferência: ") + ultima->referencia + QStringLiteral("\r\nCompetência: ")
           + ultima->competencia + QStringLiteral("\r\nFuncionário: ") + e.nome;
}

} // namespace

bool EmpregadoDoAno(const EmpregadoRais &e, int anoBase)
{
    return e.admissao.isValid() && e.admissao <= QDate(anoBase, 12, 31)
           && (!e.demissao.isValid() || e.demissao >= QDate(anoBase, 1, 1));
}

platform::Result<ArquivoRais> MontarArquivoRais(const DadosRais &d, const OpcoesRais &op)
{
    ArquivoRais arquivo;
    const EmpresaRais &e = d.empresa;
    const ContadorRais &k = d.contador;
    int seq = 1;

    Registro r0(k0);
    r0(1, sequencial(seq))(2, cnpjEmpresa(e))(3, prefixo(e))(4, QStringLiteral("0"))(5, QStringLiteral("1"));
    r0.n(6, k.cgcCei, 14);
    const QString tipoResp = k.tipoInscricao == u"1"   ? QStringLiteral("1")
                             : k.tipoInscricao == u"2" ? QStringLiteral("3")
                             : k.tipoInscricao == u"3" ? QStringLiteral("4")
                                                       : QString();
    r0(7, tipoResp).an(8, k.razaoSocial, 30).an(9, k.endereco, 40).n(10, k.numero, 6).an(11, k.complemento, 21);
    r0.an(12, k.bairro, 19).an(13, k.cep, 8).an(14, op.codigoMunicipioResponsavel, 7).an(15, k.cidade.toUpper(), 30);
    r0.an(16, k.estado, 2)(19, QStringLiteral("2"));
    telefone(r0, 17, 18, k.telefone, QStringLiteral("no cadastro do contabilista"), arquivo.avisos);
    r0(20, zeros(8))(21, sefip::DataDDMMAAAA(op.dataGeracao));
    arquivo.linhas << r0.linha();
    arquivo.etapa = QStringLiteral("Registro 0 - Data geração do arquivo");
    ++seq;

    std::vector<const EmpregadoRais *> doAno;
    for (const EmpregadoRais &x : d.empregados)
        if (EmpregadoDoAno(x, op.anoBase))
            doAno.push_back(&x);

    Registro r1(k1);
    r1(1, sequencial(seq))(2, cnpjEmpresa(e))(3, prefixo(e))(4, QStringLiteral("1")).an(5, e.razaoSocial, 52);
    r1.an(6, e.endereco, 40).n(7, e.numero, 6).an(8, e.complemento, 21).an(9, e.bairro, 19).an(10, e.cep, 8);
    r1.an(11, e.codigoMunicipio, 7).an(12, e.municipio.toUpper(), 30).an(13, e.uf, 2);
    telefone(r1, 14, 15, e.telefone, QStringLiteral("no cadastro da empresa ") + e.codigo, arquivo.avisos);
    r1.an(16, e.email, 45).n(17, e.cnae7, 7).n(18, e.naturezaJuridica, 4);
    r1.n(19, e.proprietarios, 2).n(20, e.database, 2)(21, e.tipoInscricao == u"1" ? QStringLiteral("1") : QStringLiteral("3"));
    r1(22, doAno.empty() ? QStringLiteral("1") : QStringLiteral("0"))(23, QStringLiteral("00"));
    // A matrícula CEI vinculada vai com as suas doze posições.
    if (!e.cgcMf.isEmpty())
        r1.n(24, e.ceiInss, 12);
    r1(25, QString::number(op.anoBase))(26, e.porte)(27, e.optanteSimples ? QStringLiteral("1") : QStringLiteral("2"));
    r1(28, e.participaPat == u"S" ? QStringLiteral("1") : QStringLiteral("2"))(29, zeros(6))(30, zeros(6));
    for (int c = 31; c <= 36; ++c)
        r1(c, zeros(3));
    r1(37, QStringLiteral("2"))(38, zeros(8));
    contribuicoes(r1, {39, 41, 43, 45}, e.contribuicoes, QStringLiteral("da empresa"), arquivo.avisos);
    r1(47, e.ativSindAnoBase == u"N" ? QStringLiteral("2") : QStringLiteral("1"))(48, QStringLiteral("2"))(49, zeros(14));
    r1(50, r1[42] != zeros(8) ? QStringLiteral("1") : QStringLiteral("2"))(52, e.informacaoExclusiva);
    arquivo.linhas << r1.linha();
    arquivo.etapa = QStringLiteral("Registro 1 - Valor Conf.");
    ++seq;

    int quantidade2 = 0;
    for (const EmpregadoRais *x : doAno) {
        auto linha = registro2(d, *x, op, seq, arquivo.avisos);
        if (!linha)
            return linha.error();
        arquivo.linhas << *linha;
        arquivo.etapa = etapaHorasExtras(*x, op.anoBase);
        ++quantidade2;
        ++seq;
    }

    QString r9 = sequencial(seq) + r1[2].leftJustified(14, u' ', true) + r1[3].leftJustified(2, u' ', true)
                 + QStringLiteral("9") + sefip::CompletarEsquerda(QStringLiteral("1"), 6, u'0')
                 + sefip::CompletarEsquerda(QString::number(quantidade2), 6, u'0');
    arquivo.linhas << r9.leftJustified(550, u' ');
    return arquivo;
}

QStringList TabelasIntermediariasRais()
{
    return {QStringLiteral("RAIS0.DB"), QStringLiteral("RAIS1.DB"), QStringLiteral("RAIS2.DB")};
}

QString TabelaDaLinhaRais(const QString &linha)
{
    const QString tipo = linha.mid(22, 1);
    return tipo == u"0" || tipo == u"1" || tipo == u"2" ? QStringLiteral("RAIS") + tipo + QStringLiteral(".DB") : QString();
}

} // namespace folha::rais
