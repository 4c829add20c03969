// O bloco dos postos de combustível da Paraíba.
#include "fiscal/declaracoes/postospb.h"

#include "fiscal/declaracoes/camposdeclaracao.h"
#include "fiscal/tabelas/campos.h"

#include <cmath>

namespace fiscal::declaracoes {

namespace C = fiscal::campos;

namespace {

// Each kind tells linhaPB how to turn one part of a line into characters. Prefixo, Codigo and
// Periodo take their text from the definition, the row's registration and the month and have fixed
// widths; the other kinds read the column named in the part and use its declared width.
enum class ParteTipo {
    Prefixo,     ///< código, inscrição com 9 algarismos, período aaaamm e tipo da declaração
    Codigo,      ///< só o código da linha
    Valor,       ///< centavos, zeros à esquerda
    Taxa,        ///< décimos de ponto percentual
    Leitura,     ///< milésimos
    Quantidade,  ///< com `casas` casas implícitas
    Algarismos,  ///< o texto (ou o número inteiro) com zeros à esquerda
    Texto,       ///< o texto cortado ou completado com brancos
    Data,        ///< aaaammdd, ou brancos
    Periodo,     ///< aaaamm
};

// For Prefixo, Codigo and Periodo the column and width stay empty, since linhaPB supplies both.
// `casas` counts only for Quantidade; Valor, Taxa and Leitura have their decimal places fixed by
// the kind.
struct ParteLinhaPB {
    ParteTipo tipo;
    QString campo;
    int largura = 0;
    int casas = 0;
};

// `tabela` is a pointer to member, so one loop in MontarBlocoPostosPB can read a different table
// for each definition. With `soPrimeira`, only the first row of the wanted month becomes a line,
// even if the table has more.
struct DefLinhaPB {
    QString codigo;
    const std::vector<LinhaPostoPB> TabelasPostosPB::*tabela;
    bool soPrimeira;
    std::vector<ParteLinhaPB> partes;
};

ParteLinhaPB valorPB(const QString &campo, int largura) { return {ParteTipo::Valor, campo, largura}; }
ParteLinhaPB taxaPB(const QString &campo, int largura) { return {ParteTipo::Taxa, campo, largura}; }

const std::vector<DefLinhaPB> &definicoesPB()
{
    using P = ParteTipo;
    // Built on the first call and shared afterwards. The order here is the order of the lines in
    // the block, and the order of the parts is the order of the columns. The widths of a
    // definition must add up to 126 at most: "8801" has 20 + 8 × 13 = 124, and "8814" has 4 + 119
    // = 123.
    static const std::vector<DefLinhaPB> d = {
        {QStringLiteral("8801"), &TabelasPostosPB::pb01, true,
         {{P::Prefixo}, valorPB(C::CreditoEntradas, 13), valorPB(C::CreditoAtivoImob, 13),
          valorPB(C::CreditoTransf, 13), valorPB(C::ICMSAntecJR, 13), valorPB(C::ICMSAntecAR, 13),
          valorPB(C::OutrosCreditos, 13), valorPB(C::EstornoDebitos, 13), valorPB(C::SaldoCredor, 13)}},
        {QStringLiteral("8802"), &TabelasPostosPB::pb02, true,
         {{P::Prefixo}, valorPB(C::DebitoSaidas, 13), valorPB(C::DebitoTransf, 13), valorPB(C::OutrosDebitos, 13),
          valorPB(C::EstornoCreditos, 13), valorPB(C::SubstEntradasJR, 13), valorPB(C::SubstEntradasAR, 13),
          valorPB(C::ICMSSubstSaidas, 13), valorPB(C::ICMSRetidoFonte, 13)}},
        {QStringLiteral("8804"), &TabelasPostosPB::pb04, true,
         {{P::Prefixo}, valorPB(C::DifAliqAR, 13), valorPB(C::ImpRetidoOutrUF, 13), {P::Texto, C::EmailCtrb, 40},
          {P::Data, C::DtInic, 8}, {P::Texto, C::VersaoPrograma, 4}, {P::Texto, C::RegimePagamento, 1}}},
        {QStringLiteral("8806"), &TabelasPostosPB::pb06, false,
         {{P::Prefixo}, {P::Quantidade, C::EstoqueTributavel, 13, 2}, {P::Quantidade, C::EstoqueNaoTrib, 13, 2},
          {P::Quantidade, C::EstoqueST, 13, 2}, valorPB(C::SaldoCaixa, 13), valorPB(C::SaldoBancos, 13),
          valorPB(C::DespesaPessoal, 13), valorPB(C::OutrosImpostos, 13), valorPB(C::DespesasGerais, 13)}},
        {QStringLiteral("8814"), &TabelasPostosPB::pb14, false,
         {{P::Codigo}, valorPB(C::BaseRecApur, 9), valorPB(C::MediaMensalEtrd, 9), valorPB(C::BaseRecEfetiva, 9),
          taxaPB(C::PercRecolhimento, 2), valorPB(C::ImpostoDevido, 9), {P::Quantidade, C::NumeroEmpregados, 3, 0},
          taxaPB(C::CreditoEmpregados, 2), valorPB(C::TotalAquisicoes, 9), valorPB(C::AquisicoesInternas, 9),
          taxaPB(C::CredAquisInternas, 2), taxaPB(C::PerdCredPresumido, 2), valorPB(C::VlrCredPresumido, 9),
          valorPB(C::ImpostoRecolher, 9), valorPB(C::SubstEntradasJR, 9), valorPB(C::SubstEntradasAR, 9),
          valorPB(C::ICMSSubstSaidas, 9), valorPB(C::ICMSRetidoFonte, 9)}},
        {QStringLiteral("8815"), &TabelasPostosPB::pb15, false,
         {{P::Codigo}, valorPB(C::OutrosRegEsp, 13), valorPB(C::Tare, 13), valorPB(C::PrevisaoRICMS, 13),
          valorPB(C::FAIN, 13), valorPB(C::ChequeHabit, 13), valorPB(C::ChequeEduca, 13), valorPB(C::GolPlaca, 13),
          valorPB(C::FIC, 13)}},
        {QStringLiteral("8816"), &TabelasPostosPB::pb16, false,
         {{P::Codigo}, valorPB(C::FuncepIcmsNormal, 13), valorPB(C::FuncepSubstSaidas, 13),
          valorPB(C::FuncepSubstEntradas, 13), valorPB(C::FuncepRegFonte, 13), valorPB(C::FuncepDifAliq, 13)}},
        {QStringLiteral("8817"), &TabelasPostosPB::pb17, false,
         {{P::Codigo}, valorPB(C::BaseRecApurada, 9), valorPB(C::MediaMensalEntradas, 9), valorPB(C::BaseRecEfetiva, 9),
          taxaPB(C::PercRec, 2), valorPB(C::ImpostoDevido, 9), valorPB(C::CredTEFECF, 9),
          valorPB(C::CredChequeMoradia, 9), valorPB(C::CredChequeEduca, 9), valorPB(C::VlrTotalCredOutorgado, 9),
          valorPB(C::ImpostoRecolher, 9), valorPB(C::SubstEntradasJR, 9), valorPB(C::SubstEntradasAR, 9),
          valorPB(C::ICMSSubstSaidas, 9), valorPB(C::ICMSRetidoFonte, 9)}},
        {QStringLiteral("8818"), &TabelasPostosPB::pb18, false,
         {{P::Prefixo}, valorPB(C::DifAliq, 9), valorPB(C::DifAliqCompl, 9), valorPB(C::ImpostoAntecipado, 9),
          valorPB(C::SubstSaida, 9), valorPB(C::SubstEntrada, 9), valorPB(C::ICMSRetFonte, 9),
          {P::Texto, C::RegimePgto, 1}, valorPB(C::Faturamento, 13), valorPB(C::TotalEntradas, 13),
          taxaPB(C::AliqIcms, 3)}},
        {QStringLiteral("8819"), &TabelasPostosPB::pb19, false,
         {{P::Codigo}, {P::Periodo}, {P::Algarismos, C::CodigoProduto, 14}, {P::Algarismos, C::Bico, 2},
          {P::Algarismos, C::Bomba, 20}, {P::Leitura, C::LeituraInicio, 20}, {P::Leitura, C::LeituraFim, 20},
          {P::Algarismos, C::Tanque, 2}}},
        {QStringLiteral("8820"), &TabelasPostosPB::pb20, false,
         {{P::Codigo}, {P::Periodo}, {P::Algarismos, C::Tanque, 2}, {P::Algarismos, C::CodigoProduto, 14},
          {P::Quantidade, C::Quantidade, 7, 0}}},
        {QStringLiteral("8850"), &TabelasPostosPB::pb50, false,
         {{P::Codigo}, {P::Algarismos, C::CNPJ, 14}, {P::Algarismos, C::InscricaoEstadual, 14},
          {P::Data, C::DtEmissao, 8}, {P::Texto, C::UF, 2}, {P::Algarismos, C::Modelo, 2}, {P::Texto, C::Serie_SemAcento, 3},
          {P::Algarismos, C::Numero_SemAcento, 6}, {P::Texto, C::CFOP, 4}, {P::Texto, C::Observacao, 30},
          {P::Texto, C::NumeroSeloFiscal, 15}}},
    };
    return d;
}

constexpr int kLinhaPB = 126;

// Gives the text for an Algarismos field, whose column may hold either text or a number.
QString textoDoValor(const QVariant &v)
{
    // A whole number stored as double goes through qint64, so that no exponent form such as
    // "1e+06" reaches a field of digits. A double with a fraction, or another type, keeps its
    // usual text.
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == std::floor(d))
            return QString::number(static_cast<qint64>(d));
    }
    return v.toString();
}

// Monta uma linha; falha quando um valor não cabe no seu campo.
platform::Result<QString> linhaPB(const DefLinhaPB &def, const LinhaPostoPB &linha, const QString &periodo)
{
    QString r;
    r.reserve(kLinhaPB);
    for (const ParteLinhaPB &p : def.partes) {
        const QVariant v = linha.value(p.campo);
        QString t;
        switch (p.tipo) {
        case ParteTipo::Prefixo:
            // 4 characters of code, 9 of registration, 6 of period and 1 of declaration type make
            // the 20 positions checked below.
            t = def.codigo + Conv(SomenteNumero(linha.value(C::InscricaoEstadual).toString()), TipoConv::N, 9)
                + periodo + Conv(linha.value(C::TipoDecl).toString(), TipoConv::A, 1);
            break;
        case ParteTipo::Codigo:
            t = def.codigo;
            break;
        case ParteTipo::Periodo:
            t = periodo;
            break;
        case ParteTipo::Valor:
        case ParteTipo::Taxa:
        case ParteTipo::Leitura:
        case ParteTipo::Quantidade: {
            const int casas = p.tipo == ParteTipo::Valor ? 2
                              : p.tipo == ParteTipo::Taxa  ? 1
                              : p.tipo == ParteTipo::Leitura ? 3
                                                             : p.casas;
            // The power of ten is built in integers: 2 places give 100, and 0 places leave 1,
            // which keeps whole units.
            qint64 fator = 1;
            for (int i = 0; i < casas; ++i)
                fator *= 10;
            // Rounding matters because the product may fall just under the exact value: 1.15 × 100
            // gives 114.999… in binary, and cutting it would lose a cent. An empty value converts
            // to 0.
            const qint64 n = std::llround(v.toDouble() * static_cast<double>(fator));
            const QString digitos = QString::number(n < 0 ? -n : n);
            // The sign takes the first position and the digits fill the rest, so the zeros come
            // after the minus: -12.34 in 13 positions is "-000000001234".
            t = n < 0 ? u'-' + Conv(digitos, TipoConv::N, p.largura - 1) : Conv(digitos, TipoConv::N, p.largura);
            break;
        }
        case ParteTipo::Algarismos:
            t = Conv(textoDoValor(v), TipoConv::N, p.largura);
            break;
        case ParteTipo::Texto:
            // Long text is shortened here, whereas a number with too many digits is left for the
            // width check, since cutting it would change its value.
            t = Conv(v.toString().left(p.largura), TipoConv::A, p.largura);
            break;
        case ParteTipo::Data:
            t = DataAAAAMMDD(v.toDate());
            break;
        }
        // The parts of fixed size carry width 0 in the definition, so their real widths are given
        // here; a change to the prefix must change the 20 as well.
        const int largura = p.tipo == ParteTipo::Prefixo   ? 20
                            : p.tipo == ParteTipo::Codigo  ? 4
                            : p.tipo == ParteTipo::Periodo ? 6
                                                           : p.largura;
        // One oversized field would shift all the columns after it, so the whole line fails. A
        // rate of 10.0 becomes 100, three digits for a field of 2.
        if (t.size() > largura)
            return platform::makeError(QStringLiteral("Linha %1 do bloco dos postos: \"%2\" não cabe nas %3 posições de \"%4\".")
                                           .arg(def.codigo, t.trimmed())
                                           .arg(largura)
                                           .arg(p.campo));
        r += t;
    }
    // The filling only adds blanks and doesn't cut, which is why the definitions must stay within
    // 126.
    return QString(r + QString(kLinhaPB - r.size(), u' '));
}

// Unlike linhaPB, this line has no failure path: each field is cut to its width. The parts add up
// to 120 positions, and 6 blanks complete the line.
QString linhaEscritorio(const ContadorSintegra &c)
{
    // Numbers also go as text here, so a short telephone is completed with blanks, not with zeros.
    const auto campo = [](const QString &v, int largura) { return Conv(v.left(largura), TipoConv::A, largura); };
    const QString r = QStringLiteral("8805") + campo(SomenteNumero(c.cgcCei), 14) + campo(SomenteNumero(c.crc), 10)
                      + campo(c.razaoSocial, 40) + campo(SomenteNumero(c.telefone), 12) + campo(c.email, 40);
    return QString(r + QString(kLinhaPB - r.size(), u' '));
}

} // namespace

// Walks the definitions in order and turns the month's rows into lines. The first value that
// doesn't fit ends the work with its error, and the lines already made are not returned.
platform::Result<QStringList> MontarBlocoPostosPB(const TabelasPostosPB &tabelas, const ContadorSintegra &contador,
                                                   const QDate &fim)
{
    // The tables write the month differently from the file: for 31 March 2024, rows are matched by
    // "03/2024" and the lines carry "202403".
    const QString periodoTabela = fim.toString(QStringLiteral("MM/yyyy"));
    const QString periodo = fim.toString(QStringLiteral("yyyyMM"));
    QStringList linhas;
    for (const DefLinhaPB &def : definicoesPB()) {
        for (const LinhaPostoPB &l : tabelas.*(def.tabela)) {
            if (l.value(C::Periodo).toString() != periodoTabela)
                continue;
            auto linha = linhaPB(def, l, periodo);
            if (!linha)
                return linha.error();
            linhas << *linha;
            // The break comes after a line was added, so rows of other months don't use up the
            // single place.
            if (def.soPrimeira)
                break;
        }
        // Tested after the row loop, so the "8805" line goes in once, between "8804" and "8806",
        // even when the month has no "8804" row. A successful block is therefore never empty.
        if (def.codigo == u"8804")
            linhas << linhaEscritorio(contador);
    }
    return linhas;
}

} // namespace fiscal::declaracoes
