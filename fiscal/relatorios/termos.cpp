// Os termos de abertura e de encerramento dos livros.
#include "fiscal/relatorios/termos.h"

#include "common/relatorios/paginarelatorio.h"
#include "fiscal/relatorios/tabelaimpressa.h"
#include "platform/report/report.h"
#include "platform/report/textwrap.h"
#include "platform/text/brformat.h"

#include <algorithm>

namespace fiscal::relatorios {

using platform::report::Band;
using platform::report::mmRect;

const std::vector<LivroTermo> &LivrosTermo()
{
    static const std::vector<LivroTermo> livros = {
        {QStringLiteral("01- Livro Reg. de Entradas"), QStringLiteral("REGISTRO DE ENTRADAS"),
         QStringLiteral("Livro Reg. de Entradas"), QStringLiteral("P1/A"), true},
        {QStringLiteral("02- Livro Reg. de Saídas"), QStringLiteral("REGISTRO DE SAÍDAS"),
         QStringLiteral("Livro Reg. de Saídas"), QStringLiteral("P2/A"), true},
        {QStringLiteral("03- Livro Reg. Apuração ICMS"), QStringLiteral("REGISTRO DE APURAÇÃO DE ICMS"),
         QStringLiteral("Livro Reg. de Apuração de Icms"), QStringLiteral("P9"), true},
        {QStringLiteral("04- Livro Reg. Apuração IPI"), QStringLiteral("REGISTRO DE APURAÇÃO DE IPI"),
         QStringLiteral("Livro Reg. de Apuração de Ipi"), QString(), true},
        {QStringLiteral("05- Livro Prestação Serviços"), QStringLiteral("REGISTRO DE PRESTAÇÃO DE SERVIÇOS"),
         QStringLiteral("Livro Reg. de Prestação de Serviços"), QString(), false},
        {QStringLiteral("06- Livro Caixa"), QStringLiteral("LIVRO CAIXA"), QStringLiteral("Livro Caixa"), QString(),
         false},
        {QStringLiteral("07- Livro Reg. Inventário"), QStringLiteral("REGISTRO DE INVENTÁRIO"),
         QStringLiteral("Livro Reg. de Inventário"), QString(), true},
        {QStringLiteral("20- Livro Diário"), QStringLiteral("LIVRO DIÁRIO"), QStringLiteral("Livro Diário"), QString(),
         false},
        {QStringLiteral("21- Livro Razão"), QStringLiteral("LIVRO RAZÃO"), QStringLiteral("Livro Razão"), QString(),
         false},
        {QStringLiteral("22- Lalur - Livro de Apuração do Lucro Real"),
         QStringLiteral("LIVRO DE APURAÇÃO DO LUCRO REAL (Lalur)"),
         QStringLiteral("Livro de Apuração do Lucro Real (Lalur)"), QString(), false},
    };
    return livros;
}

QString LinhaConvenio() { return QStringLiteral("(Convênio ICMS nº 57/95, Cláusula Vigésima Terceira)"); }

QString LocalEData(const QString &municipio, const QDate &data)
{
    return municipio + QStringLiteral(", ") + QString::number(data.day()).rightJustified(2, u'0')
           + QStringLiteral(" de ") + platform::text::BrFormat::monthName(data.month()) + QStringLiteral(" de ")
           + QString::number(data.year()).rightJustified(4, u'0');
}

TextosTermo TextosDoTermo(const EmpresaTermo &e, const PedidoTermo &p)
{
    const std::vector<LivroTermo> &livros = LivrosTermo();
    const LivroTermo &livro = livros[size_t(std::clamp(p.livro, 0, int(livros.size()) - 1))];
    const QString &f = p.vezavFinal;
    const QString &n = p.numeroOrdem;
    TextosTermo t;
    t.titulo = p.abertura ? QStringLiteral("TERMO DE ABERTURA") : QStringLiteral("TERMO DE ENCERRAMENTO");
    t.cabecalho = livro.cabecalho;
    t.linhaModelo = p.modelo.isEmpty() ? QString() : QStringLiteral("Modelo ") + p.modelo;
    t.linhaOrdem = QStringLiteral("Nº de Ordem  ") + n;
    t.linhaRegistro = p.registradoEm;
    if (e.uf == u"MS")
        t.declaracaoMS = {
            QStringLiteral("Declaramos sob pena de responsabilidade que foram escrituradas folhas de nº 001 a X$F de "
                           "acordo com a instrução normativa nº 107 de  23/05/2008 baixada pelo diretor regional do  "
                           "registro do comércio,  que autoriza  a  escrituração")
                .replace(QStringLiteral("X$F"), f),
            QStringLiteral("mercantil pelo sistema de processamento por computador.")};
    t.localData = LocalEData(e.municipio, p.abertura ? p.dataInicial : p.dataFinal);
    t.linhaCnpj = FormatarCnpjCpf(e.cnpj);
    t.linhaEndereco = e.endereco + QStringLiteral(", ") + e.numero + QStringLiteral(" - ") + e.bairro;
    if (!e.complemento.isEmpty())
        t.linhaEndereco += QStringLiteral(" - ") + e.complemento;
    t.nomeEmpresa = e.razaoSocial60.size() > e.razaoSocial.size() ? e.razaoSocial60 : e.razaoSocial;
    if (p.abertura) {
        t.linhaFolha = QStringLiteral("Folha nº 001");  // o termo de abertura é a primeira folha do livro
        t.corpo = QStringLiteral("Contém este ") + livro.nome + QStringLiteral(" Nº ") + n + QStringLiteral(", ")
                  + QStringLiteral(" ") + f
                  + QStringLiteral(" folhas numeradas por Sistema de Processamento de Dados, e seguidamente ")
                  + QStringLiteral("do nº 001 ao nº ") + f
                  + QStringLiteral(" e servirá para os lançamentos das operações próprias");
        if (e.uf != u"MG")
            t.corpo += QStringLiteral(", referentes ao período de ") + DataCurta(p.dataInicial) + QStringLiteral(" a ")
                       + DataCurta(p.dataFinal) + u',';
        t.corpo += QStringLiteral(" do estabelecimento do contribuinte abaixo identificado:");
    } else {
        t.linhaFolha = QStringLiteral("Folha nº ") + f;
        if (livro.convenio)
            t.convenio = LinhaConvenio();
        t.corpo = QStringLiteral("Nesta data, procedemos ao encerramento do presente ") + livro.nome
                  + QStringLiteral(", de nº ") + n + QStringLiteral(" constituído por formulários, com ") + f
                  + QStringLiteral(" folhas, contendo a escrituração efetuada no período de ") + DataCurta(p.dataInicial)
                  + QStringLiteral(" a ") + DataCurta(p.dataFinal) + QStringLiteral(" do contribuinte abaixo identificado:");
    }
    return t;
}

namespace {

constexpr double kLarguraTermo = 190;  // a largura do texto dentro das margens de 10 mm
constexpr double kLinhaTermo = 6;

/// O tamanho da letra, de `tamanho` para baixo, em que `texto` cabe numa linha de
/// `larguraMm`: o nome de 60 letras sai inteiro sobre a linha da assinatura.
double TamanhoQueCabe(const QString &texto, double larguraMm, double tamanho)
{
    while (tamanho > 5
           && platform::report::wrapText(platform::report::defaultFont(tamanho), texto, platform::report::mm(larguraMm))
                      .size() > 1)
        tamanho -= 0.5;
    return tamanho;
}

struct PaginaTermo {
    Band &b;
    double y = 0;

    void linha(const QString &texto, Align a = Align::Left, bool negrito = false, double x = 0,
               double w = kLarguraTermo, double tamanho = 10)
    {
        if (!texto.isEmpty()) {
            auto &e = b.addLabel(mmRect(x, y, w, kLinhaTermo), texto, a);
            e.font = platform::report::defaultFont(tamanho);
            e.font.setBold(negrito);
        }
        y += kLinhaTermo;
    }
    void rotulo(const QString &r, const QString &v, double x = 0, double wr = 45, double wv = 145)
    {
        auto &e = b.addLabel(mmRect(x, y, wr, kLinhaTermo), r);
        e.font = platform::report::defaultFont(10);
        e.font.setBold(true);
        auto &f = b.addLabel(mmRect(x + wr, y, wv, kLinhaTermo), v);
        f.font = platform::report::defaultFont(10);
    }
    void texto(const QString &t, double linhas)
    {
        auto &e = b.addMemo(mmRect(0, y, kLarguraTermo, kLinhaTermo * linhas), t, Align::Left);
        e.font = platform::report::defaultFont(11);
        e.wordWrap = true;
        e.stretch = true;
        y += kLinhaTermo * linhas;
    }
};

} // namespace

platform::report::Document ImprimirTermo(const EmpresaTermo &e, const PedidoTermo &p)
{
    const TextosTermo t = TextosDoTermo(e, p);
    platform::report::Report r;
    r.title = p.abertura ? QStringLiteral("Termo de Abertura") : QStringLiteral("Termo de Encerramento");
    r.page.paper = platform::report::Paper::Letter;
    r.page.leftMm = r.page.topMm = r.page.rightMm = r.page.bottomMm = 10;
    r.data = nullptr;

    Band &b = r.titleBand();
    PaginaTermo pg{b};
    pg.linha(t.linhaFolha, Align::Right);
    pg.y += kLinhaTermo * 2;
    pg.linha(t.cabecalho, Align::Center, true, 0, kLarguraTermo, 14);
    pg.linha(t.linhaModelo, Align::Center);
    pg.linha(t.linhaOrdem, Align::Center);
    pg.y += kLinhaTermo;
    pg.linha(t.titulo, Align::Center, true, 0, kLarguraTermo, 14);
    pg.linha(t.convenio, Align::Center);
    pg.y += kLinhaTermo;
    pg.texto(t.corpo, 5);
    pg.y += kLinhaTermo;
    pg.rotulo(QStringLiteral("Nome:"), t.nomeEmpresa);
    pg.y += kLinhaTermo;
    pg.rotulo(QStringLiteral("Endereço:"), t.linhaEndereco);
    pg.y += kLinhaTermo;
    pg.rotulo(QStringLiteral("Município"), e.municipio, 0, 45, 90);
    pg.rotulo(QStringLiteral("UF:"), e.uf, 140, 15, 35);
    pg.y += kLinhaTermo;
    pg.rotulo(QStringLiteral("Registro:"), t.linhaRegistro);
    pg.y += kLinhaTermo;
    pg.rotulo(QStringLiteral("NIRE Sob nº"), e.nirc, 0, 45, 50);
    pg.rotulo(QStringLiteral("Arquivado em:"), DataCurta(e.registroJunta), 100, 30, 60);
    pg.y += kLinhaTermo;
    pg.rotulo(QStringLiteral("Inscrição CNPJ (MF):"), t.linhaCnpj);
    pg.y += kLinhaTermo;
    pg.rotulo(QStringLiteral("Inscrição Estadual:"), comum::InscricaoEstadualImpressa(e.inscricaoEstadual, e.uf));
    pg.y += kLinhaTermo;
    if (!e.inscricaoMunicipal.trimmed().isEmpty()) {
        pg.rotulo(QStringLiteral("Inscrição Municipal:"), e.inscricaoMunicipal);
        pg.y += kLinhaTermo;
    }
    pg.y += kLinhaTermo;
    if (!t.declaracaoMS.isEmpty()) {
        pg.texto(t.declaracaoMS[0], 3);
        pg.linha(t.declaracaoMS[1]);
        pg.y += kLinhaTermo;
    }
    pg.linha(t.localData, Align::Center);
    pg.y += kLinhaTermo * 4;
    constexpr double kMeia = kLarguraTermo / 2;
    b.addLine(mmRect(5, pg.y, kMeia - 15, 0));
    b.addLine(mmRect(kMeia + 10, pg.y, kMeia - 15, 0));
    pg.y += 1;
    const QString esquerda[] = {t.nomeEmpresa, e.nomeSocio, e.cargoSocio, QStringLiteral("CPF: ") + FormatarCnpjCpf(e.cpfSocio),
                                QStringLiteral("RG: ") + e.rgSocio};
    const QString direita[] = {QString(), e.nomeContador, e.cargoContador,
                               QStringLiteral("CPF: ") + FormatarCnpjCpf(e.cpfContador),
                               QStringLiteral("RG: ") + e.rgContador};
    for (int i = 0; i < 5; ++i) {
        const double y = pg.y;
        pg.linha(esquerda[i], Align::Center, false, 0, kMeia, TamanhoQueCabe(esquerda[i], kMeia, 8));
        pg.y = y;
        pg.linha(direita[i], Align::Center, false, kMeia, kMeia, TamanhoQueCabe(direita[i], kMeia, 8));
    }
    b.height = platform::report::mm(pg.y + 2);
    return r.run();
}

} // namespace fiscal::relatorios
