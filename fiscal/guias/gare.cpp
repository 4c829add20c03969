// A GARE de São Paulo.
#include "fiscal/guias/gare.h"

#include "fiscal/guias/formularios.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"

namespace fiscal::guias {

using platform::Status;
using platform::db::Table;
using platform::report::Align;
using platform::report::Band;

namespace {

QString G(const char *campo)
{
    return QString::fromUtf8(campo);
}

Status textoGare(Table &t, const char *campo, const QString &valor)
{
    const int largura = t.field(G(campo)).size();
    if (!t.field(G(campo)).setAsString(largura > 0 ? valor.left(largura) : valor))
        return t.lastError();
    return {};
}

QString deEmpresa(Table &empresas, const char *campo)
{
    return empresas.field(G(campo)).asString().trimmed();
}

} // namespace

Status EditarGare(Table &gare)
{
    if (!gare.isActive())
        if (Status s = gare.open(); !s)
            return s;
    if (gare.isEditing())
        return {};
    return gare.isEmpty() ? gare.append() : gare.edit();
}

Status PreencherGareEmpresa(Table &gare, Table &empresas, bool icms)
{
    if (Status s = EditarGare(gare); !s)
        return s;
    if (!gare.field(G(fiscal::campos::GareIcms)).setAsBool(icms))
        return gare.lastError();
    const std::pair<const char *, QString> valores[] = {
        {fiscal::campos::Nome, deEmpresa(empresas, fiscal::campos::Razao_Social)},
        {fiscal::campos::Endereco_SemAcento,
         LinhaEndereco(deEmpresa(empresas, fiscal::campos::Endereco), deEmpresa(empresas, fiscal::campos::Numero),
                       deEmpresa(empresas, fiscal::campos::Complemento), deEmpresa(empresas, fiscal::campos::Bairro))},
        {fiscal::campos::Municipio_SemAcento, deEmpresa(empresas, fiscal::campos::Municipio)},
        {fiscal::campos::UF, deEmpresa(empresas, fiscal::campos::UF)},
        {fiscal::campos::Telefone, deEmpresa(empresas, fiscal::campos::Telefone)},
        {fiscal::campos::Cae, deEmpresa(empresas, fiscal::campos::NovoCNAE)},
        // A inscrição estadual como está no cadastro, sem máscara.
        {fiscal::campos::InscEst, deEmpresa(empresas, fiscal::campos::Inscricao_Estadual)},
        // Um CPF sai com a máscara do CPF.
        {fiscal::campos::CNPJ, FormatarCnpjCpfGuia(deEmpresa(empresas, fiscal::campos::CGC_MF))},
    };
    for (const auto &[campo, valor] : valores)
        if (Status s = textoGare(gare, campo, valor); !s)
            return s;
    return {};
}

Status PreencherGareIcms(Table &gare, int mes, const QString &exercicio)
{
    if (Status s = EditarGare(gare); !s)
        return s;
    for (const auto &[campo, valor] :
         {std::pair{fiscal::campos::CodReceita, QStringLiteral("046-2")},
          std::pair{fiscal::campos::TributoReceita, QStringLiteral("Icms")},
          std::pair{fiscal::campos::Referencia_SemAcento, QString(QStringLiteral("%1/").arg(mes, 2, 10, QLatin1Char('0')) + exercicio)}})
        if (Status s = textoGare(gare, campo, valor); !s)
            return s;
    return {};
}

Status PreencherGareDiferencial(Table &gare, const QDate &dataFinal, std::optional<Currency> valor)
{
    if (Status s = EditarGare(gare); !s)
        return s;
    for (const auto &[campo, texto] :
         {std::pair{fiscal::campos::CodReceita, QStringLiteral("063-2")},
          std::pair{fiscal::campos::TributoReceita, QStringLiteral("Dif. Alíquota")},
          std::pair{fiscal::campos::Referencia_SemAcento, dataFinal.toString(QStringLiteral("MM/yyyy"))}})
        if (Status s = textoGare(gare, campo, texto); !s)
            return s;
    if (valor)
        return DefinirValorGare(gare, *valor);
    // Sem entradas no período a guia fica sem valor: nada da guia anterior passa para esta.
    if (!gare.field(G(fiscal::campos::Receita)).clear() || !gare.field(G(fiscal::campos::Total)).clear())
        return gare.lastError();
    return {};
}

Status DefinirValorGare(Table &gare, Currency valor)
{
    if (Status s = EditarGare(gare); !s)
        return s;
    if (!gare.field(G(fiscal::campos::Receita)).setAsCurrency(valor) ||
        !gare.field(G(fiscal::campos::Total)).setAsCurrency(valor))
        return gare.lastError();
    return {};
}

platform::Result<std::optional<Currency>> IcmsDoMes(Table &ricm, int mes)
{
    if (!ricm.isActive())
        if (Status s = ricm.open(); !s)
            return s.error();
    auto achou = ricm.locate(G(fiscal::campos::Mes), {QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'))});
    if (!achou)
        return achou.error();
    if (!*achou)
        return std::optional<Currency>();
    return std::optional<Currency>(ricm.field(G(fiscal::campos::ICMS_a_recolher)).asCurrency());
}

platform::Result<std::optional<Currency>> DiferencialAliquotaEntradas(Table &entradas, const QDate &inicio,
                                                                      const QDate &fim)
{
    if (!entradas.isActive())
        if (Status s = entradas.open(); !s)
            return s.error();
    if (Status s = entradas.first(); !s)
        return s.error();
    bool alguma = false;
    __int128 soma = 0;  // base × alíquota, em décimos de milésimo ao quadrado
    while (!entradas.eof()) {
        const QDate data = entradas.field(G(fiscal::campos::Data)).asDate();
        if (data.isValid() && data >= inicio && data <= fim) {
            alguma = true;
            QString taxa = entradas.field(G(fiscal::campos::Portaria_CAT)).asString().trimmed();
            taxa.replace(u'.', u',');
            const Currency aliquota = LerDecimal(taxa).value_or(Currency());
            soma += static_cast<__int128>(entradas.field(G(fiscal::campos::BC_Dif_de_Aliquotas)).asCurrency().raw()) *
                    aliquota.raw();
        }
        if (Status s = entradas.next(); !s)
            return s.error();
    }
    if (!alguma)
        return std::optional<Currency>();
    const __int128 divisor = static_cast<__int128>(Currency::kScale) * 100;
    __int128 q = soma / divisor, resto = soma % divisor;
    if ((resto < 0 ? -resto : resto) * 2 >= divisor)
        q += soma < 0 ? -1 : 1;
    return std::optional<Currency>(Currency::fromRaw(static_cast<std::int64_t>(q)).roundedHalfUp(2));
}

DadosGare LerGare(Table &gare)
{
    DadosGare g;
    if (!gare.isActive() || gare.isEmpty())
        return g;
    const auto t = [&gare](const char *campo) { return gare.field(G(campo)).asString(); };
    const auto v = [&gare](const char *campo) { return gare.field(G(campo)).asCurrency(); };
    g.nome = t(fiscal::campos::Nome);
    g.endereco = t(fiscal::campos::Endereco_SemAcento);
    g.municipio = t(fiscal::campos::Municipio_SemAcento);
    g.uf = t(fiscal::campos::UF);
    g.telefone = t(fiscal::campos::Telefone);
    g.tributoReceita = t(fiscal::campos::TributoReceita);
    g.cae = t(fiscal::campos::Cae);
    g.placaVeiculo = t(fiscal::campos::PlacaVeiculo);
    g.observacoes = t(fiscal::campos::Observacoes_SemAcento);
    g.vencimento = gare.field(G(fiscal::campos::DataVencto)).asDate();
    g.codReceita = t(fiscal::campos::CodReceita);
    g.inscEst = t(fiscal::campos::InscEst);
    g.cnpj = t(fiscal::campos::CNPJ);
    g.inscDividaAtiva = t(fiscal::campos::InscDividaAtiva);
    g.referencia = t(fiscal::campos::Referencia_SemAcento);
    g.aiim = t(fiscal::campos::AIIM);
    g.receita = v(fiscal::campos::Receita);
    g.juros = v(fiscal::campos::Juros);
    g.multa = v(fiscal::campos::Multa);
    g.acrescimoFinanceiro = v(fiscal::campos::AcrescimoFinanceiro);
    g.honorarios = v(fiscal::campos::HonorariosAdvocaticios);
    g.total = v(fiscal::campos::Total);
    g.icms = gare.field(G(fiscal::campos::GareIcms)).asBool();
    return g;
}

namespace {

// A largura do formulário inteiro da GARE, em mm.
constexpr double kLarguraGare = 195.9;

QString dataGare(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

void preImpressoGare(Band &b, const DadosGare &g)
{
    using platform::report::px;
    // Bloco da esquerda: contribuinte, endereço, município, UF, telefone, CAE.
    TextoGuia(b, 4, 52, 120, g.nome, Align::Left, 8);
    TextoGuia(b, 4, 59, 120, g.endereco, Align::Left, 8);
    TextoGuia(b, 4, 66, 60, g.municipio, Align::Left, 8);
    TextoGuia(b, platform::report::toMm(px(g.icms ? 269 : 280)), 66, 10, g.uf, Align::Left, 8);
    TextoGuia(b, platform::report::toMm(px(g.icms ? 320 : 340)), 66, 30, g.telefone, Align::Left, 8);
    if (g.icms)
        TextoGuia(b, 4, 73, 40, g.cae, Align::Left, 8);
    else {
        TextoGuia(b, 4, 73, 60, g.tributoReceita, Align::Left, 8);
        TextoGuia(b, 66, 73, 40, g.cae, Align::Left, 8);
        TextoGuia(b, 4, 80, 40, g.placaVeiculo, Align::Left, 8);
    }
    platform::report::Element &obs = b.addMemo(platform::report::mmRect(4, 86, 120, 12), g.observacoes);
    obs.font = platform::report::defaultFont(7);
    obs.stretch = false;
    // Coluna dos valores.
    const QString valores[] = {dataGare(g.vencimento), g.codReceita, g.inscEst, g.cnpj, g.inscDividaAtiva,
                               g.referencia, g.aiim, TextoReais(g.receita), TextoReais(g.juros), TextoReais(g.multa),
                               TextoReais(g.acrescimoFinanceiro), TextoReais(g.honorarios), TextoReais(g.total)};
    double y = 8;
    for (const QString &v : valores) {
        TextoGuia(b, 140, y, 54, v, Align::Right, 8);
        y += 7;
    }
}

void viaGare(Band &b, double topo, const DadosGare &g)
{
    constexpr double esquerda = 110, coluna = kLarguraGare - esquerda, alto = 8.5;
    b.addBox(platform::report::mmRect(0, topo, esquerda - 1, 26), 0.5);
    TextoGuia(b, 2, topo + 2, esquerda - 5, QStringLiteral("GOVERNO DO ESTADO DE SÃO PAULO"), Align::Left, 8, true);
    TextoGuia(b, 2, topo + 6.5, esquerda - 5, QStringLiteral("SECRETARIA DE ESTADO DOS NEGÓCIOS DA FAZENDA"), Align::Left,
              6.5);
    TextoGuia(b, 2, topo + 11, esquerda - 5, QStringLiteral("GUIA DE ARRECADAÇÃO ESTADUAL"), Align::Left, 7);
    TextoGuia(b, 2, topo + 16, 30, QStringLiteral("GARE"), Align::Left, 14, true);
    if (g.icms)
        TextoGuia(b, 40, topo + 16, 60, QStringLiteral("ICMS"), Align::Left, 14, true);
    else {
        TextoGuia(b, 40, topo + 15, 20, QStringLiteral("DR"), Align::Left, 14, true);
        TextoGuia(b, 55, topo + 18, 50, QStringLiteral("- DEMAIS RECEITAS -"), Align::Left, 8, true);
    }
    // 02: o vencimento em três quadros (dia, mês, ano).
    const QString venc = dataGare(g.vencimento);
    QuadroGuia(b, esquerda, topo, coluna, alto, QStringLiteral("02"), QStringLiteral("DATA DE VENCIMENTO"),
               venc.isEmpty() ? QString() : venc.mid(0, 2) + QStringLiteral(" | ") + venc.mid(3, 2) +
                                                 QStringLiteral(" | ") + venc.mid(6, 4));
    struct Q {
        const char16_t *numero, *rotulo;
        QString valor;
    };
    std::vector<Q> quadros = {
        {u"03", u"CÓDIGO DE RECEITA", g.codReceita},
        {u"04", g.icms ? u"INSCRIÇÃO ESTADUAL" : u"INSCRIÇÃO ESTADUAL ou CÓDIGO DO MUNICÍPIO", g.inscEst},
        {u"05", u"CNPJ ou CPF", g.cnpj},
        {u"06", u"INSCRIÇÃO NA DÍVIDA ATIVA ou N. DA ETIQUETA", g.inscDividaAtiva}};
    if (g.icms)
        quadros.push_back({u"07", u"REFERÊNCIA (mês/ano)", g.referencia});
    quadros.push_back({u"08", g.icms ? u"N. AIIM ou N. DECIMPORT ou N. PARCELAMENTO" : u"N. AIIM", g.aiim});
    quadros.push_back({u"09", u"VALOR DA RECEITA (Nominal ou Corrigida)", TextoReais(g.receita)});
    quadros.push_back({u"10", u"JUROS DE MORA", TextoReais(g.juros)});
    quadros.push_back({u"11", u"MULTA DE MORA ou MULTA POR INFRAÇÃO", TextoReais(g.multa)});
    if (g.icms)
        quadros.push_back({u"12", u"ACRÉSCIMO FINANCEIRO", TextoReais(g.acrescimoFinanceiro)});
    quadros.push_back({u"13", u"HONORÁRIOS ADVOCATÍCIOS", TextoReais(g.honorarios)});
    quadros.push_back({u"14", u"VALOR TOTAL", TextoReais(g.total)});
    double y = topo + alto;
    for (const Q &q : quadros) {
        QuadroGuia(b, esquerda, y, coluna, alto, QString::fromUtf16(q.numero), QString::fromUtf16(q.rotulo), q.valor);
        y += alto;
    }
    // Bloco da esquerda.
    // Largo bastante para o rótulo inteiro numa linha.
    QuadroGuia(b, 0, topo + 27, 45, 9, QStringLiteral("01"), QStringLiteral("MICROFILME (NÃO PREENCHER)"), QString());
    double ye = topo + 37;
    QuadroGuia(b, 0, ye, esquerda - 1, 9, QStringLiteral("15"), QStringLiteral("CONTRIBUINTE"), g.nome, false,
               Align::Left);
    ye += 9;
    QuadroGuia(b, 0, ye, esquerda - 1, 9, QStringLiteral("16"), QStringLiteral("ENDEREÇO"), g.endereco, false,
               Align::Left);
    ye += 9;
    QuadroGuia(b, 0, ye, 60, 9, QString(), QStringLiteral("MUNICÍPIO"), g.municipio, false, Align::Left);
    QuadroGuia(b, 60, ye, 12, 9, QString(), QStringLiteral("UF"), g.uf, false, Align::Left);
    QuadroGuia(b, 72, ye, esquerda - 73, 9, QStringLiteral("17"), QStringLiteral("TELEFONE"), g.telefone, false,
               Align::Left);
    ye += 9;
    int numero = 18;
    if (g.icms)
        QuadroGuia(b, 0, ye, esquerda - 1, 9, QString::number(numero++), QStringLiteral("CAE"), g.cae, false,
                   Align::Left);
    else {
        QuadroGuia(b, 0, ye, 60, 9, QString::number(numero++), QStringLiteral("TRIBUTO / RECEITA"), g.tributoReceita,
                   false, Align::Left);
        QuadroGuia(b, 60, ye, esquerda - 61, 9, QString::number(numero++), QStringLiteral("CNAE"), g.cae, false,
                   Align::Left);
        ye += 9;
        QuadroGuia(b, 0, ye, esquerda - 1, 9, QString::number(numero++), QStringLiteral("PLACA DO VEÍCULO"),
                   g.placaVeiculo, false, Align::Left);
    }
    ye += 9;
    const double fimObs = topo + alto * double(quadros.size() + 1);
    b.addBox(platform::report::mmRect(0, ye, esquerda - 1, fimObs - ye), 0.5);
    TextoGuia(b, 1, ye + 0.5, 60, QString::number(numero++) + QStringLiteral(" OBSERVAÇÕES"), Align::Left, 5.5);
    platform::report::Element &obs = b.addMemo(platform::report::mmRect(2, ye + 4, esquerda - 5, fimObs - ye - 5),
                                               g.observacoes);
    obs.font = platform::report::defaultFont(7);
    obs.stretch = false;
    b.addBox(platform::report::mmRect(0, fimObs + 1, esquerda + coluna, 12), 0.5);
    TextoGuia(b, 1, fimObs + 1.5, 80, QString::number(numero) + QStringLiteral(" AUTENTICAÇÃO MECÂNICA"), Align::Left,
              5.5);
}

} // namespace

platform::report::Document ImpressaoGare(const DadosGare &g, bool preImpresso)
{
    platform::report::PageSetup pagina;
    if (preImpresso) {
        pagina.paper = platform::report::Paper::Custom;
        pagina.customMm = QSizeF(210.0, 102.0);
        pagina.leftMm = 5;
        pagina.rightMm = 10;
        pagina.topMm = pagina.bottomMm = 0;
    } else {
        pagina = common::guias::FolhaGuia(platform::report::Paper::Letter, kLarguraGare, 10, 10);
    }
    return FolhasDeGuias(QStringLiteral("Vorn - Gare"), pagina, 1, [&](Band &b, int) {
        if (preImpresso) {
            preImpressoGare(b, g);
            return;
        }
        viaGare(b, 0, g);
        LinhaDeCorte(b, 129.5, kLarguraGare);
        viaGare(b, 132, g);
    });
}

} // namespace fiscal::guias
