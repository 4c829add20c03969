// A relação bancária: leitura das linhas, contas, totais, cópia e relatório.
#include "folha/pagamentos/relacaobancaria.h"

#include "common/regras/pastagravacao.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "platform/db/table.h"
#include "platform/report/exports.h"
#include "platform/report/report.h"
#include "platform/text/brformat.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace folha::pagamentos {

namespace cf = folha::campos;
using platform::report::Align;

QString PrefixoTabelaBanco(FolhaBanco folha)
{
    switch (folha) {
    case FolhaBanco::Mensal: return QStringLiteral("PAGA");
    case FolhaBanco::Adiantamento: return QStringLiteral("PAGN");
    case FolhaBanco::Decimo1: return QStringLiteral("PAGD");
    case FolhaBanco::Decimo2: return QStringLiteral("PGD2");
    }
    return {};
}

QString ReferenciaBanco(FolhaBanco folha)
{
    switch (folha) {
    case FolhaBanco::Mensal: return QStringLiteral("Folha de Pagamento Mensal");
    case FolhaBanco::Adiantamento: return QStringLiteral("Folha de Adiantamento");
    case FolhaBanco::Decimo1: return QStringLiteral("13º Salário - 1ª Parcela");
    case FolhaBanco::Decimo2: return QStringLiteral("13º Salário - 2ª Parcela");
    }
    return {};
}

QString NomeImagemBanco(FolhaBanco folha)
{
    switch (folha) {
    case FolhaBanco::Mensal: return QStringLiteral("RelaBanc");
    case FolhaBanco::Adiantamento: return QStringLiteral("RelaBancAdiant");
    case FolhaBanco::Decimo1: return QStringLiteral("RelaBanc13a");
    case FolhaBanco::Decimo2: return QStringLiteral("RelaBanc13b");
    }
    return {};
}

std::optional<Moeda> LerValorDigitado(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return Moeda();
    return Moeda::parse(t.toStdString());
}

LinhaBanco CalcularLinhaBanco(LinhaBanco linha, Moeda fator, Moeda saque)
{
    // valor × fator com as quatro casas da moeda, metades para longe do zero.
    const __int128 produto = static_cast<__int128>(linha.valor.raw()) * fator.raw();
    const __int128 escala = Moeda::kScale;
    const __int128 metade = escala / 2;
    const __int128 q = produto >= 0 ? (produto + metade) / escala : -((-produto + metade) / escala);
    linha.cpmf = Moeda::fromRaw(static_cast<std::int64_t>(q));
    linha.saque = saque;
    linha.liquido = linha.valor + linha.cpmf + saque;
    return linha;
}

namespace {

platform::Status abrirCursor(platform::db::Table &t, const QString &pasta, const QString &arquivo)
{
    t.setDatabaseName(pasta);
    t.setTableName(arquivo);
    return t.open();
}

struct FuncBanco {
    QString nome, conta;
};

} // namespace

platform::Result<std::vector<LinhaBanco>> LerRelacaoBancaria(const OrigemBanco &origem, const ParametrosBanco &p)
{
    if (!origem.sessao)
        return platform::makeError(QStringLiteral("Sessão não informada."));
    const QString codigo = origem.codigoEmpresa.trimmed();
    auto arquivo = common::tabelas::NomeArquivoEmpresa(PrefixoTabelaBanco(p.folha), codigo);
    if (!arquivo)
        return arquivo.error();
    const QDir dados(origem.pastaDados);
    const QString pastaEmpresa = dados.filePath(codigo);
    if (!platform::db::TableFile(pastaEmpresa, *arquivo).exists())
        return platform::makeError(QStringLiteral("Não existe tabela para a empresa ") + codigo
                                   + QStringLiteral(": ") + *arquivo);

    // Os funcionários da empresa (o cadastro inteiro, sem o filtro das janelas).
    QHash<QString, FuncBanco> funcionarios;
    {
        platform::db::Table func(origem.sessao);
        if (platform::Status s = abrirCursor(func, dados.path(), QStringLiteral("FUNC.DB")); !s)
            return s.error();
        for (platform::Status s = func.first(); !func.eof() && !func.isEmpty(); s = func.next()) {
            if (!s)
                return s.error();
            if (func.field(cf::Codigo_da_empresa).asString().trimmed() != codigo)
                continue;
            funcionarios.insert(func.field(cf::Codigo_do_funcionario).asString().trimmed(),
                                {func.field(cf::Nome).asString(), func.field(cf::Conta_Corrente).asString().trimmed()});
        }
    }

    std::vector<LinhaBanco> linhas;
    platform::db::Table pagamentos(origem.sessao);
    if (platform::Status s = abrirCursor(pagamentos, pastaEmpresa, *arquivo); !s)
        return s.error();
    const QString competencia = p.competencia.trimmed();
    for (platform::Status s = pagamentos.first(); !pagamentos.eof() && !pagamentos.isEmpty(); s = pagamentos.next()) {
        if (!s)
            return s.error();
        if (pagamentos.field(cf::Competencia_SemAcento).asString().trimmed() != competencia)
            continue;
        if (p.folha != FolhaBanco::Adiantamento
            && pagamentos.field(cf::Codigo_da_verba_SemAcento).asString().trimmed() != u"9999")
            continue;
        const Moeda valor = pagamentos.field(cf::Valor).asCurrency();
        if (valor == Moeda())
            continue;
        const QString funcionario = pagamentos.field(cf::Codigo_do_funcionario_SemAcento).asString().trimmed();
        const auto it = funcionarios.constFind(funcionario);
        if (it == funcionarios.constEnd())
            continue;
        if (p.somenteComConta && it->conta.isEmpty())
            continue;
        LinhaBanco l;
        l.codigo = funcionario;
        l.nome = it->nome;
        l.conta = it->conta;
        l.valor = valor;
        linhas.push_back(CalcularLinhaBanco(l, p.fatorCpmf, p.valorSaque));
    }
    if (p.ordemPorNome)
        std::stable_sort(linhas.begin(), linhas.end(),
                         [](const LinhaBanco &a, const LinhaBanco &b) { return a.nome < b.nome; });
    else
        std::stable_sort(linhas.begin(), linhas.end(),
                         [](const LinhaBanco &a, const LinhaBanco &b) { return a.codigo < b.codigo; });
    return linhas;
}

TotaisBanco TotalizarBanco(const std::vector<LinhaBanco> &linhas)
{
    TotaisBanco t;
    for (const LinhaBanco &l : linhas) {
        t.valor += l.valor;
        t.cpmf += l.cpmf;
        t.saque += l.saque;
        t.liquido += l.liquido;
    }
    return t;
}

namespace {

QString valorBanco(Moeda v, const char16_t *mascara = u"#,##0.00")
{
    return platform::text::BrFormat::format(v, mascara, platform::text::BrFormat::Rounding::HalfAwayFromZero);
}

} // namespace

QString TextoAreaTransferenciaBanco(const std::vector<LinhaBanco> &linhas)
{
    QStringList saida;
    for (const LinhaBanco &l : linhas)
        saida << QStringList{l.codigo, l.nome, l.conta, valorBanco(l.valor, u"0.00"), valorBanco(l.cpmf, u"0.00"),
                             valorBanco(l.liquido, u"0.00")}
                     .join(u'\t');
    return saida.isEmpty() ? QString() : saida.join(u'\n') + u'\n';
}

platform::report::Document DocumentoRelacaoBancaria(const CabecalhoBanco &cab, const ParametrosBanco &p,
                                                    const std::vector<LinhaBanco> &linhas)
{
    namespace rp = platform::report;
    rp::MemoryDataSource dados({QStringLiteral("codigo"), QStringLiteral("nome"), QStringLiteral("conta"),
                                QStringLiteral("valor"), QStringLiteral("cpmf"), QStringLiteral("saque"),
                                QStringLiteral("liquido")});
    for (const LinhaBanco &l : linhas)
        dados.append({l.codigo, l.nome, l.conta, l.valor.toDouble(), l.cpmf.toDouble(), l.saque.toDouble(),
                      l.liquido.toDouble()});
    rp::Report rel;
    rel.title = QStringLiteral("Vorn - Relação Bancária");
    rel.data = &dados;
    rel.printIfEmpty = true;
    // O rodapé com os subtotais não sai na página dos totais.
    rel.lastPageFooter = false;
    const double w = rel.page.bodyPoints().width();

    auto &h = rel.pageHeader();
    h.height = 52;
    QFont negrito = rp::defaultFont();
    negrito.setBold(true);
    h.addLabel({0, 0, 70, 12}, QStringLiteral("Empresa ......:"));
    h.addLabel({72, 0, w - 250, 12}, cab.razaoSocial);
    h.addLabel({w - 170, 0, 30, 12}, QStringLiteral("Cidade:"));
    h.addLabel({w - 138, 0, 138, 12}, cab.municipio);
    h.addLabel({0, 12, 70, 12}, QStringLiteral("Relatório ......:"));
    h.addLabel({72, 12, 90, 12}, QStringLiteral("Relação Bancária:")).font = negrito;
    h.addLabel({164, 12, w - 330, 12}, cab.referencia).font = negrito;
    h.addSystem({w - 100, 12, 100, 12}, rp::SystemField::PageNumber, QStringLiteral("Página nº "), Align::Right);
    h.addLabel({0, 24, 70, 12}, QStringLiteral("Período:"));
    h.addLabel({72, 24, 60, 12}, cab.competencia);
    h.addLine({0, 38, w, 0});

    // Colunas: código, nome, conta, valor, CPMF, saque, autorizado.
    const double xs[] = {0, 54, 210, 300, 380, 430, 480, w};
    const char16_t *titulos[] = {u"Cód. Interno", u"Nome", u"Conta Corrente", u"Salário líq. a receber", u"CPMF",
                                 u"Valor Saque", u"Valor Autorizado"};
    const auto alinhamento = [](int i) { return i >= 3 ? Align::Right : Align::Left; };
    auto &c = rel.columnHeader();
    c.height = 28;
    for (int i = 0; i < 7; ++i)
        c.addLabel({xs[i], 2, xs[i + 1] - xs[i] - 3, 24}, QString::fromUtf16(titulos[i]), alinhamento(i)).wordWrap = true;
    c.addLine({0, 27, w, 0});

    auto &d = rel.detail();
    d.height = 12;
    const char *campos[] = {"codigo", "nome", "conta", "valor", "cpmf", "saque", "liquido"};
    for (int i = 0; i < 7; ++i) {
        const QRectF r{xs[i], 0, xs[i + 1] - xs[i] - 3, 12};
        if (i == 5)
            d.addLabel(r, cab.saqueDigitado, Align::Right);
        else
            d.addField(r, QString::fromLatin1(campos[i]), i >= 3 ? QStringLiteral("#,##0.00") : QString(),
                       alinhamento(i));
    }

    const TotaisBanco totais = TotalizarBanco(linhas);
    auto &s = rel.summary();
    s.height = 84;
    s.addLine({0, 2, w, 0});
    if (p.fatorCpmf != Moeda()) {
        s.addLabel({0, 6, 100, 12}, QStringLiteral("Fator CPMF utilizado:"));
        s.addLabel({102, 6, 80, 12}, cab.fatorDigitado);
    }
    s.addLabel({0, 20, 100, 12}, QStringLiteral("Totais")).font = negrito;
    const Moeda somas[] = {totais.valor, totais.cpmf, totais.saque, totais.liquido};
    for (int i = 0; i < 4; ++i)
        s.addLabel({xs[i + 3], 20, xs[i + 4] - xs[i + 3] - 3, 12}, valorBanco(somas[i]), Align::Right);
    s.addLine({w / 2 - 110, 66, 220, 0});
    s.addLabel({w / 2 - 110, 68, 220, 12}, QStringLiteral("assinatura autorizada"), Align::Center);

    // Os subtotais da página: somas das linhas impressas nela, zeradas depois do rodapé.
    auto &f = rel.pageFooter();
    f.height = 16;
    f.addLine({0, 1, w, 0});
    f.addLabel({0, 3, 100, 12}, QStringLiteral("SubTotal"));
    for (int i = 0; i < 4; ++i)
        f.addSum({xs[i + 3], 3, xs[i + 4] - xs[i + 3] - 3, 12}, QString::fromLatin1(campos[i + 3]),
                 QStringLiteral("0.00"));
    return rel.run();
}

QString ArquivoTextoBanco() { return QStringLiteral("C:\\Jub\\Vezav\\RelBanc.txt"); }

platform::Status ExportarTextoBanco(const platform::report::Document &doc)
{
    const QString arquivo = comum::CaminhoDigitado(ArquivoTextoBanco());
    if (!QDir().mkpath(QFileInfo(arquivo).absolutePath()))
        return platform::makeError(QStringLiteral("Não foi possível criar a pasta C:\\Jub\\Vezav."));
    if (platform::Status s = platform::report::writeTextExport(doc, arquivo); !s)
        return platform::makeError(QStringLiteral("Não foi possível gravar o arquivo ") + ArquivoTextoBanco() + u'.',
                                   s.error().text());
    return {};
}

} // namespace folha::pagamentos
