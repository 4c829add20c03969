// O DAE de Minas Gerais e o DARJ do Rio de Janeiro.
#include "fiscal/guias/guiasestaduais.h"

#include "common/relatorios/paginarelatorio.h"
#include "fiscal/guias/formularios.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"

namespace fiscal::guias {

using platform::report::Align;
using platform::report::Band;
using O = OrigemCampoGuia;

namespace {

CampoGuia campoGuia(const char16_t *rotulo, const char16_t *impresso, O origem = O::Nenhuma, bool data = false)
{
    return {QString::fromUtf16(rotulo), QString::fromUtf16(impresso), origem, data};
}

QString E(platform::db::Table &empresas, const char *campo)
{
    return empresas.field(QString::fromUtf8(campo)).asString().trimmed();
}

} // namespace

const std::vector<CampoGuia> &CamposGuia(GuiaEstadual guia)
{
    static const std::vector<CampoGuia> dae = {
        campoGuia(u"2-Nome ", u"2- NOME", O::Razao),
        campoGuia(u"3-Endereço", u"3- ENDEREÇO", O::Endereco),
        campoGuia(u"4-Municipio", u"4- MUNICIPIO", O::Municipio),
        campoGuia(u"5-UF", u"5- UF", O::UF),
        campoGuia(u"6-Telefone ", u"6- TELEFONE", O::Telefone),
        campoGuia(u"7-Historico", u"7- HISTORICO"),
        campoGuia(u"8-Data de  Vencimento ", u"8- DATA DE VENCIMENTO", O::Nenhuma, true),
        campoGuia(u"9-Período de Referência", u"9- PERÍODO DE REFERÊNCIA", O::Referencia),
        campoGuia(u"10-Tipo", u"10- TIPO"),
        campoGuia(u"11-Numero de Identificação", u"11- NÚMERO DE IDENTIFICAÇÃO ", O::Inscricao),
        campoGuia(u"12-Cód. Municipio em MG", u"12- CÓD. MUNICÍPIO EM MG (Prod. Rural e Não Insc. )"),
        campoGuia(u"13-Cód. Receita ", u"13- CÓD. RECEITA "),
        campoGuia(u"14-Valor Receita ", u"14- VALOR RECEITA ", O::Valor),
        campoGuia(u"15-Valor Multa ", u"15- VALOR MULTA "),
        campoGuia(u"16-Valor Juros ", u"16- VALOR JUROS "),
        campoGuia(u"17-Valor Total", u"17- VALOR TOTAL", O::Total),
    };
    static const std::vector<CampoGuia> darj = {
        campoGuia(u"12-Nome/Firma ou Razão Social  ", u"12- NOME, FIRMA OU RAZÃO SOCIAL ", O::Razao),
        campoGuia(u"13-Endereço Completo", u"13- ENDEREÇO COMPLETO ", O::Endereco),
        campoGuia(u"14-Município", u"14- MUNICÍPIO ", O::Municipio),
        campoGuia(u"15-UF", u"15- UF", O::UF),
        campoGuia(u"16-CEP", u"16- CEP", O::Cep),
        campoGuia(u"17-Receita ", u"17- RECEITA"),
        campoGuia(u"11-Vencimento ", u"11- VENCIMENTO", O::Nenhuma, true),
        campoGuia(u"05-Per.Ref./Parcela ", u"05- PER.REF.PARCELA", O::Referencia),
        campoGuia(u"04-Nº DOC. Origem ", u"04- Nº DOC. ORIGEM"),
        campoGuia(u"01-Inscrição Estadual ", u"01- INSCRIÇÃO ESTADUAL", O::Inscricao),
        campoGuia(u"03-CGC/CNPJ", u"03- CGC/CNPJ/CPF", O::Cnpj),
        campoGuia(u"02-Código das Receitas ", u"02- CÓDIGO DA RECEITA "),
        campoGuia(u"06-Valor Principal", u"06- VALOR PRINCIPAL", O::Valor),
        campoGuia(u"07-Atual. Monetário", u"07- ATUAL. MONETÁRIA"),
        campoGuia(u"08-Mora ", u"08- MORA"),
        campoGuia(u"09-Multa ", u"09- MULTA "),
        campoGuia(u"10-Total a Recolher", u"10- TOTAL A RECOLHER", O::Total),
        campoGuia(u"18-Informações Complementares ", u"18- INFORMAÇÕES COMPLEMENTARES "),
        campoGuia(u"20-Data Pagamento", u"20-DATA DE PAGAMENTO", O::Nenhuma, true),
    };
    return guia == GuiaEstadual::DAE ? dae : darj;
}

AnoGuia AnoDaGuia(GuiaEstadual guia, int mes, int exercicio, const QDate &hoje)
{
    AnoGuia a;
    a.ano = exercicio;
    if (guia == GuiaEstadual::DARJ && mes == 12 && hoje.month() == 1)
        a.ano = hoje.year() - 1;
    a.referencia = QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(a.ano);
    return a;
}

std::vector<QString> ValoresImportados(GuiaEstadual guia, platform::db::Table &empresas, const AnoGuia &ano,
                                       const std::optional<Currency> &icms)
{
    std::vector<QString> r;
    for (const CampoGuia &c : CamposGuia(guia)) {
        QString v;
        switch (c.origem) {
        case O::Razao: v = E(empresas, fiscal::campos::Razao_Social); break;
        case O::Endereco:
            v = LinhaEndereco(E(empresas, fiscal::campos::Endereco), E(empresas, fiscal::campos::Numero),
                              E(empresas, fiscal::campos::Complemento), E(empresas, fiscal::campos::Bairro));
            break;
        case O::Municipio: v = E(empresas, fiscal::campos::Municipio); break;
        case O::UF: v = E(empresas, fiscal::campos::UF); break;
        case O::Telefone: v = E(empresas, fiscal::campos::Telefone); break;
        case O::Cep: v = E(empresas, fiscal::campos::Cep); break;
        case O::Referencia: v = ano.referencia; break;
        case O::Inscricao:
            v = comum::InscricaoEstadualImpressa(E(empresas, fiscal::campos::Inscricao_Estadual),
                                                 E(empresas, fiscal::campos::UF));
            break;
        case O::Cnpj: v = FormatarCnpjCpfGuia(E(empresas, fiscal::campos::CGC_MF)); break;
        case O::Valor:
        case O::Total: v = icms ? TextoReais(*icms) : QString(); break;
        case O::Nenhuma: break;
        }
        r.push_back(v);
    }
    return r;
}

namespace {

// A largura do DARJ, em mm: o quadro da esquerda e a coluna da direita.
constexpr double kLarguraDarj = 205.9;

// O valor do campo `indice`; vazio além do fim.
QString valorGuia(const std::vector<QString> &valores, int indice)
{
    return indice < int(valores.size()) ? valores[size_t(indice)] : QString();
}

void viaDae(Band &b, double topo, const std::vector<QString> &v)
{
    const auto &campos = CamposGuia(GuiaEstadual::DAE);
    const auto quadro = [&](int i, double x, double y, double w, Align a = Align::Left) {
        QuadroGuia(b, x, topo + y, w, 9, QString(), campos[size_t(i)].impresso, valorGuia(v, i),
                   false, a);
    };
    b.addBox(platform::report::mmRect(0, topo, 120, 18), 0.5);
    TextoGuia(b, 2, topo + 1.5, 80, QStringLiteral("SECRETARIA DO ESTADO DA "), Align::Left, 7, true);
    TextoGuia(b, 2, topo + 5, 80, QStringLiteral("FAZENDA DE MINAS GERAIS "), Align::Left, 7, true);
    TextoGuia(b, 2, topo + 10, 100, QStringLiteral("DOCUMENTO DE ARRECADAÇÃO ESTADUAL - DAE"), Align::Left, 8, true);
    TextoGuia(b, 100, topo + 1.5, 19, QStringLiteral("Modelo 1"), Align::Right, 6);
    QuadroGuia(b, 121, topo, 74, 18, QString(), QStringLiteral("    1- USO EXCLUSIVO DA DMI/SAD    "), QString());
    quadro(0, 0, 19, 120);
    quadro(1, 0, 28, 120);
    quadro(2, 0, 37, 80);
    quadro(3, 80, 37, 12);
    quadro(4, 92, 37, 28);
    b.addBox(platform::report::mmRect(0, topo + 46, 120, 27), 0.5);
    TextoGuia(b, 1, topo + 46.5, 60, campos[5].impresso, Align::Left, 5.5);
    platform::report::Element &h = b.addMemo(platform::report::mmRect(2, topo + 50, 116, 22), v.size() > 5 ? v[5] : QString());
    h.font = platform::report::defaultFont(8);
    h.stretch = false;
    double y = 19;
    for (int i = 6; i < 16; ++i) {
        quadro(i, 121, y, 74, i >= 12 ? Align::Right : Align::Left);
        y += 9;
    }
    QuadroGuia(b, 0, topo + 74, 120, 34, QString(), QStringLiteral("18- AUTENTICAÇÃO"), QString());
}

void viaDarj(Band &b, double topo, const std::vector<QString> &v, bool primeira)
{
    const auto &campos = CamposGuia(GuiaEstadual::DARJ);
    // Índices de CamposGuia na ordem dos quadros 01 a 11 da coluna da direita.
    const int direita[] = {9, 11, 10, 8, 7, 12, 13, 14, 15, 16, 6};
    b.addBox(platform::report::mmRect(0, topo, 120, 22), 0.5);
    TextoGuia(b, 2, topo + 1.5, 100, QStringLiteral("ESTADO DO RIO DE JANEIRO"), Align::Left, 8, true);
    TextoGuia(b, 2, topo + 5.5, 100, QStringLiteral("SECRETARIA DE ESTADO DE FAZENDA "), Align::Left, 7);
    TextoGuia(b, 2, topo + 10, 100, QStringLiteral("DOCUMENTO DE ARRECADAÇÃO - DARJ"), Align::Left, 8, true);
    TextoGuia(b, 90, topo + 14, 28, QStringLiteral("DARJ"), Align::Right, 12, true);
    if (primeira)
        TextoGuia(b, 2, topo + 16, 60, QStringLiteral("1ªVIA - BANCO"), Align::Left, 7, true);
    double y = topo;
    for (int i : direita) {
        QuadroGuia(b, 121, y, kLarguraDarj - 121, 9, QString(), campos[size_t(i)].impresso, valorGuia(v, i), false,
                   i >= 12 && i <= 16 ? Align::Right : Align::Left);
        y += 9;
    }
    QuadroGuia(b, 0, topo + 23, 120, 9, QString(), campos[0].impresso, v.size() > 0 ? v[0] : QString(), false, Align::Left);
    QuadroGuia(b, 0, topo + 32, 120, 9, QString(), campos[1].impresso, v.size() > 1 ? v[1] : QString(), false, Align::Left);
    QuadroGuia(b, 0, topo + 41, 70, 9, QString(), campos[2].impresso, v.size() > 2 ? v[2] : QString(), false, Align::Left);
    QuadroGuia(b, 70, topo + 41, 15, 9, QString(), campos[3].impresso, v.size() > 3 ? v[3] : QString(), false, Align::Left);
    QuadroGuia(b, 85, topo + 41, 35, 9, QString(), campos[4].impresso, v.size() > 4 ? v[4] : QString(), false, Align::Left);
    QuadroGuia(b, 0, topo + 50, 120, 9, QString(), campos[5].impresso, v.size() > 5 ? v[5] : QString(), false, Align::Left);
    b.addBox(platform::report::mmRect(0, topo + 59, 120, 22), 0.5);
    TextoGuia(b, 1, topo + 59.5, 100, campos[17].impresso, Align::Left, 5.5);
    platform::report::Element &info = b.addMemo(platform::report::mmRect(2, topo + 63, 116, 17), v.size() > 17 ? v[17] : QString());
    info.font = platform::report::defaultFont(8);
    info.stretch = false;
    QuadroGuia(b, 0, topo + 82, 120, 17, QString(), QStringLiteral("19- ATUTENTICAÇÃO BANCÁRIA"), QString());
    QuadroGuia(b, 121, topo + 100, kLarguraDarj - 121, 9, QString(), campos[18].impresso, v.size() > 18 ? v[18] : QString(), false,
               Align::Left);
    TextoGuia(b, 0, topo + 101, 120, QStringLiteral("*PAGÁVEL SOMENTE NO BANERJ, BANCO DO BRASIL OU ITAÚ"), Align::Left, 6);
    TextoGuia(b, 0, topo + 105, 120, QStringLiteral("**NÃO RECEBER APÓS A DATA LIMETE PARA PAGAMENTO (CAMPO 20)"),
              Align::Left, 6);
}

} // namespace

platform::report::Document ImpressaoGuiaEstadual(GuiaEstadual guia, const std::vector<QString> &valores)
{
    platform::report::PageSetup pagina;
    QString titulo;
    if (guia == GuiaEstadual::DAE) {
        pagina.paper = platform::report::Paper::A4;
        pagina.topMm = pagina.rightMm = 10;
        pagina.leftMm = pagina.bottomMm = 5;
        titulo = QStringLiteral("DAE");
    } else {
        // O DARJ tem 205,9 mm de largura: na folha Carta, 5 mm de cada lado.
        pagina = common::guias::FolhaGuia(platform::report::Paper::Letter, kLarguraDarj, 5, 5);
        titulo = QStringLiteral("DARJ");
    }
    return FolhasDeGuias(titulo, pagina, 1, [&](Band &b, int) {
        if (guia == GuiaEstadual::DAE) {
            viaDae(b, 0, valores);
            LinhaDeCorte(b, 132, 195);
            viaDae(b, 138, valores);
        } else {
            viaDarj(b, 0, valores, true);
            LinhaDeCorte(b, 128, kLarguraDarj);
            viaDarj(b, 134, valores, false);
        }
    });
}

} // namespace fiscal::guias
