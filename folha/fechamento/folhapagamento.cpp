// A folha de pagamento do fechamento: as linhas em duas colunas, o relatório em
// faixas e o modo texto para a impressora matricial.
#include "folha/fechamento/impressaofechamento.h"
#include "folha/fechamento/paginatexto.h"

#include "folha/shell/competencia.h"
#include "platform/report/datasource.h"
#include "platform/report/report.h"
#include "platform/text/brformat.h"
#include "platform/errors/logfailure.h"

#include <algorithm>

namespace folha::fechamento {

using platform::report::Align;
using platform::report::Band;
using platform::report::MemoryDataSource;
using platform::report::Report;
using platform::textprint::TextAlign;
using platform::textprint::TextDocument;

bool FiltroFolha::passa(const QString &centroCustoPessoa, const QString &setorPessoa) const
{
    if (!centroCusto.isEmpty() && centroCusto != centroCustoPessoa)
        return false;
    return setor.isEmpty() || setor == setorPessoa;
}

QString FiltroFolha::rotulo() const
{
    if (!centroCusto.isEmpty() && !setor.isEmpty())
        return QStringLiteral("C.Custo: ") + centroCusto + QStringLiteral(" Setor: ") + setor;
    if (!centroCusto.isEmpty())
        return QStringLiteral("C.Custo: ") + centroCusto;
    if (!setor.isEmpty())
        return QStringLiteral("Setor: ") + setor;
    return {};
}

double Percentual(const QString &texto)
{
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0.0;
}

QString RotuloProdutor() { return QStringLiteral("Vorn - Folha de Pagamento"); }

QString TituloFolha(TipoFolhaFechamento tipo)
{
    switch (tipo) {
    case TipoFolhaFechamento::PrimeiraParcela:
        return QStringLiteral("FOLHA DE PAGTº 1ª PARC. 13º SALÁRIO");
    case TipoFolhaFechamento::SegundaParcela:
        return QStringLiteral("FOLHA DE QUITAÇÃO 2ª PARC. 13º SALÁRIO");
    case TipoFolhaFechamento::Mensal:
        break;
    }
    return QStringLiteral("FOLHA DE PAGAMENTO MENSAL");
}

int VerbasNaDireita(int total) { return std::max(total / 2 - 1, 0); }

namespace {

const QString &separadorFolha()
{
    static const QString igual(122, QLatin1Char('='));
    return igual;
}

// A linha de base que antecede a verba, quando a rotina gravada na linha pede.
std::optional<QString> descricaoDaBase(const ItemFolha &i)
{
    if (i.rotina == QLatin1String("84"))
        return QStringLiteral("B.C. INSS s/ 13º Salário");
    if (i.rotina == QLatin1String("11"))
        return QStringLiteral("B.C. I.N.S.S.");
    if (i.rotina == QLatin1String("14"))
        return QStringLiteral("B.C. F.G.T.S.");
    if (i.rotina == QLatin1String("12") && i.base > Moeda())
        return QStringLiteral("B.C. I.R.R.F.");
    return std::nullopt;
}

class MontagemFolha {
public:
    explicit MontagemFolha(std::vector<LinhaFolha> &linhas) : m_linhas(linhas) {}

    void funcionario(const FuncionarioFolha &f) { m_func = &f; }

    LinhaFolha nova() const
    {
        LinhaFolha l;
        l.funcionario = m_func->codigo;
        l.nome = m_func->nome;
        return l;
    }

    void texto(const QString &t)
    {
        LinhaFolha l = nova();
        l.codigo1 = t;
        m_linhas.push_back(std::move(l));
    }

    void cabecalho()
    {
        const FuncionarioFolha &f = *m_func;
        texto(separadorFolha());
        texto(QStringLiteral(" Nº Reg.: ") + f.codigo + QStringLiteral("  ") + f.nome.leftJustified(30, QLatin1Char(' '))
              + QStringLiteral("     Admissão: ")
              + (f.admissao.isValid() ? f.admissao.toString(QStringLiteral("dd/MM/yyyy")) : QString())
              + QStringLiteral("         Cargo: ") + f.cargo);
        texto(separadorFolha());
    }

    // Um bloco em duas colunas: a esquerda com as primeiras verbas, a direita com as
    // últimas, começando na primeira linha do bloco e descendo uma linha por entrada.
    void bloco(const std::vector<ItemFolha> &itens)
    {
        const int total = static_cast<int>(itens.size());
        if (total == 0)
            return;
        const int direita = VerbasNaDireita(total);
        const int esquerda = total - direita;
        const size_t inicio = m_linhas.size();
        for (int k = 0; k < esquerda; ++k) {
            const ItemFolha &i = itens[static_cast<size_t>(k)];
            if (auto base = descricaoDaBase(i)) {
                LinhaFolha b = nova();
                b.codigo1 = QStringLiteral("0000");
                b.descricao1 = *base;
                b.valor1 = i.base;
                m_linhas.push_back(std::move(b));
            }
            LinhaFolha l = nova();
            l.codigo1 = i.verba;
            l.descricao1 = i.descricao;
            l.referencia1 = i.referencia;
            l.valor1 = i.valor;
            m_linhas.push_back(std::move(l));
        }
        size_t destino = inicio;
        const auto proxima = [&]() -> LinhaFolha & {
            if (destino >= m_linhas.size())
                m_linhas.push_back(nova());
            return m_linhas[destino++];
        };
        for (int k = esquerda; k < total; ++k) {
            const ItemFolha &i = itens[static_cast<size_t>(k)];
            if (auto base = descricaoDaBase(i)) {
                LinhaFolha &d = proxima();
                d.codigo2 = QStringLiteral("0000");
                d.descricao2 = *base;
                d.valor2 = i.base;
            }
            LinhaFolha &d = proxima();
            d.codigo2 = i.verba;
            d.descricao2 = i.descricao;
            d.referencia2 = i.referencia;
            d.valor2 = i.valor;
        }
    }

private:
    std::vector<LinhaFolha> &m_linhas;
    const FuncionarioFolha *m_func = nullptr;
};

// Os funcionários na ordem pedida: pelo código ou pelo nome (sem distinção de caixa).
std::vector<const FuncionarioFolha *> naOrdem(const std::vector<FuncionarioFolha> &funcionarios, OrdemFolha ordem)
{
    std::vector<const FuncionarioFolha *> r;
    for (const FuncionarioFolha &f : funcionarios)
        r.push_back(&f);
    std::stable_sort(r.begin(), r.end(), [ordem](const FuncionarioFolha *a, const FuncionarioFolha *b) {
        if (ordem == OrdemFolha::Nome)
            return a->nome.compare(b->nome, Qt::CaseInsensitive) < 0;
        return a->codigo < b->codigo;
    });
    return r;
}

} // namespace

FolhaMontada PreparaFolha(const MovimentoEmpresa &movimento, const OpcoesFolha &opcoes)
{
    FolhaMontada r;
    r.titulo = TituloFolha(opcoes.tipo);
    MontagemFolha m(r.linhas);
    for (const FuncionarioFolha *f : naOrdem(movimento.funcionarios, opcoes.ordem)) {
        if (!opcoes.filtro.passa(f->centroCusto, f->setor))
            continue;
        m.funcionario(*f);
        if (opcoes.tipo == TipoFolhaFechamento::Mensal) {
            if (f->mensal.empty() && f->ferias.empty() && f->rescisao.empty() && !opcoes.semVerbas)
                continue;
            ++r.listados;
            m.cabecalho();
            m.bloco(f->mensal);
            if (!f->ferias.empty()) {
                m.texto(QStringLiteral("*******   F É R I A S   *******"));
                m.bloco(f->ferias);
            }
            if (!f->rescisao.empty()) {
                m.texto(QStringLiteral("*******   R E S C I S Ã O   *******"));
                m.bloco(f->rescisao);
            }
        } else {
            const auto &itens =
                opcoes.tipo == TipoFolhaFechamento::PrimeiraParcela ? f->primeiraParcela : f->segundaParcela;
            if (itens.empty() && !opcoes.semVerbas)
                continue;
            ++r.listados;
            m.cabecalho();
            m.bloco(itens);
        }
    }
    return r;
}

namespace {

QString valorFolha(const std::optional<Moeda> &v)
{
    return v ? platform::text::BrFormat::format(*v, u"#,##0.00") : QString();
}

QString enderecoEmpresa(const EmpresaFolha &e) { return e.endereco + QStringLiteral(", ") + e.numero; }

QString periodoPorExtenso(const QString &competencia)
{
    return competencia.size() == 5 ? shell::CompPorExtenso(competencia) : competencia;
}

} // namespace

void CabecalhoRelatorioFechamento(Report &rel, const CabecalhoFechamento &c)
{
    Band &h = rel.pageHeader();
    const double w = rel.page.bodyPoints().width();
    h.height = 76;
    QFont negrito = platform::report::defaultFont();
    negrito.setBold(true);
    h.addLine({0, 0, w, 0});
    h.addLabel({2, 4, 80, 12}, QStringLiteral("Empresa ......:"));
    h.addLabel({84, 4, w - 200, 12}, c.empresa.razaoSocial);
    h.addSystem({w - 110, 4, 108, 12}, platform::report::SystemField::PageNumber, QStringLiteral("Página nº "),
                Align::Right);
    h.addLabel({2, 16, 80, 12}, QStringLiteral("Endereço ......:"));
    h.addLabel({84, 16, w - 86, 12}, enderecoEmpresa(c.empresa));
    h.addLabel({2, 28, 80, 12}, QStringLiteral("Relatório .....:"));
    h.addLabel({84, 28, w - 86, 12}, c.titulo).font = negrito;
    h.addLabel({2, 40, 50, 12}, QStringLiteral("CNPJ/CEI:"));
    h.addLabel({54, 40, 120, 12}, c.empresa.cnpj);
    h.addLabel({180, 40, 36, 12}, QStringLiteral("Cidade:"));
    h.addLabel({218, 40, 160, 12}, c.empresa.municipio);
    h.addLabel({384, 40, 24, 12}, QStringLiteral("Cep:"));
    h.addLabel({410, 40, 70, 12}, c.empresa.cep);
    h.addLabel({2, 52, 50, 12}, QStringLiteral("Período:"));
    h.addLabel({54, 52, 160, 12}, periodoPorExtenso(c.competencia));
    h.addLabel({w - 250, 52, 248, 12}, c.filtro, Align::Right);
    h.addLine({0, 68, w, 0});
}

platform::report::Document DocumentoFolha(const CabecalhoFechamento &cabecalho, const FolhaMontada &folha)
{
    MemoryDataSource dados({QStringLiteral("texto"), QStringLiteral("c1"), QStringLiteral("d1"), QStringLiteral("r1"),
                            QStringLiteral("v1"), QStringLiteral("c2"), QStringLiteral("d2"), QStringLiteral("r2"),
                            QStringLiteral("v2")});
    for (const LinhaFolha &l : folha.linhas) {
        // Separadores, cabeçalhos e títulos de bloco ocupam a linha toda a partir do código.
        const bool texto = l.codigo1.size() > 4;
        dados.append({texto ? l.codigo1 : QString(), texto ? QString() : l.codigo1, l.descricao1, l.referencia1,
                      valorFolha(l.valor1), l.codigo2, l.descricao2, l.referencia2, valorFolha(l.valor2)});
    }
    Report rel;
    rel.page.paper = platform::report::Paper::Letter;
    rel.title = QStringLiteral("Folha de Pagamento");
    rel.data = &dados;
    CabecalhoRelatorioFechamento(rel, cabecalho);
    const double w = rel.page.bodyPoints().width();
    // As posições do formulário numa faixa de 926 unidades, levadas à largura da página.
    const auto x = [w](double u) { return u * w / 926.0; };
    Band &d = rel.detail();
    d.height = 11;
    d.addField({x(10), 0, w - x(10), 11}, QStringLiteral("texto")).font = QFont(QStringLiteral("Courier New"), 6);
    d.addField({x(10), 0, x(44), 11}, QStringLiteral("c1"));
    d.addField({x(54), 0, x(205), 11}, QStringLiteral("d1"));
    d.addField({x(260), 0, x(61), 11}, QStringLiteral("r1"));
    d.addField({x(330), 0, x(109), 11}, QStringLiteral("v1"), {}, Align::Right);
    d.addField({x(488), 0, x(39), 11}, QStringLiteral("c2"));
    d.addField({x(531), 0, x(205), 11}, QStringLiteral("d2"));
    d.addField({x(738), 0, x(61), 11}, QStringLiteral("r2"));
    d.addField({x(808), 0, x(109), 11}, QStringLiteral("v2"), {}, Align::Right);
    d.beforePrint = [&dados](platform::report::PrintContext &ctx) {
        const auto cheio = [&dados](const char *f) { return !dados.value(QString::fromLatin1(f)).toString().isEmpty(); };
        ctx.print = cheio("texto") || cheio("c1") || cheio("d1") || cheio("c2") || cheio("d2");
    };
    Band &s = rel.summary();
    s.height = 20;
    s.addLine({0, 2, w, 0});
    s.addLabel({2, 6, w / 2, 12}, QStringLiteral("Qtde. de funcionários listados: ") + QString::number(folha.listados));
    s.addLabel({w / 2, 6, w / 2 - 2, 12}, RotuloProdutor(), Align::Right);
    Band &p = rel.pageFooter();
    p.height = 6;
    p.addLine({0, 2, w, 0});
    return rel.run();
}


PaginaTextoFechamento::PaginaTextoFechamento(TextDocument &doc, const CabecalhoFechamento &c) : m_doc(doc), m_c(c) {}

void PaginaTextoFechamento::escrever(int linha, int coluna, const QString &t, TextAlign a)
{
    if (!t.isEmpty())
        platform::logFailure(m_doc.print(linha, coluna, t, a, condensada()), u"Folha de pagamento: texto fora da página");
}

void PaginaTextoFechamento::regua(int linha, int de, int ate, QChar c)
{
    escrever(linha, de, QString(ate - de + 1, c));
}

void PaginaTextoFechamento::cabecalho()
{
    if (m_paginas++ > 0)
        m_doc.newPage();
    escrever(1, 5, QStringLiteral("Processado por: ") + m_c.escritorio);
    regua(2, 5, 80);
    escrever(3, 5, QStringLiteral("Empresa: ") + m_c.empresa.razaoSocial);
    escrever(3, 40, QStringLiteral("CNPJ/CEI: ") + m_c.empresa.cnpj);
    escrever(3, 80, QStringLiteral("Página: ") + QString::number(m_paginas), TextAlign::Right);
    escrever(4, 5, QStringLiteral("Endereço: ") + enderecoEmpresa(m_c.empresa));
    escrever(4, 40, QStringLiteral("Cidade: ") + m_c.empresa.municipio);
    escrever(4, 80, RotuloProdutor(), TextAlign::Right);
    escrever(5, 5, QStringLiteral("Relatório: ") + m_c.titulo);
    escrever(5, 40, QStringLiteral("Período: ") + periodoPorExtenso(m_c.competencia));
    regua(6, 5, 80);
}

platform::textprint::TextStyle PaginaTextoFechamento::condensada()
{
    platform::textprint::TextStyle s;
    s.pitch = platform::textprint::Pitch::Cpi17;
    return s;
}

TextDocument DocumentoTextoFechamento(const QString &titulo)
{
    platform::textprint::PageFormat formato;
    formato.lines = 66;
    TextDocument doc(formato);
    doc.setTitle(titulo);
    return doc;
}

namespace {

QString valorTexto(const std::optional<Moeda> &v)
{
    // A máscara da impressora de texto: dez posições, o valor encostado à direita.
    return v ? platform::text::BrFormat::format(*v, u"###,##0.00").rightJustified(10, QLatin1Char(' ')) : QString();
}

} // namespace

TextDocument FolhaModoTexto(const CabecalhoFechamento &cabecalho, const FolhaMontada &folha)
{
    TextDocument doc = DocumentoTextoFechamento(QStringLiteral("Folha de Pagamento"));
    PaginaTextoFechamento p(doc, cabecalho);
    int l = 1;
    for (const LinhaFolha &x : folha.linhas) {
        if (x.codigo1.isEmpty() && x.codigo2.isEmpty())
            continue;
        if (l == 1) {
            p.cabecalho();
            l = 7;
        }
        if (x.codigo1.startsWith(QStringLiteral("======="))) {
            p.regua(l, 5, 80, QLatin1Char('='));
        } else {
            p.escrever(l, 5, x.codigo1);
            p.escrever(l, 8, x.descricao1);
            p.escrever(l, 25, x.referencia1);
            if (x.codigo1.size() == 4)
                p.escrever(l, 33, valorTexto(x.valor1));
            p.escrever(l, 41, x.codigo2);
            p.escrever(l, 44, x.descricao2);
            p.escrever(l, 61, x.referencia2);
            if (x.codigo2.size() == 4)
                p.escrever(l, 69, valorTexto(x.valor2));
        }
        if (++l >= 66)
            l = 1;
    }
    // A contagem precisa de duas linhas: sem elas na página, vai para uma nova.
    if (l == 1 || l > 64) {
        p.cabecalho();
        l = 7;
    }
    p.regua(l, 5, 80);
    p.escrever(l + 1, 5, QStringLiteral("Qtde. de funcionários listados: ") + QString::number(folha.listados));
    p.escrever(l + 1, 80, RotuloProdutor(), TextAlign::Right);
    return doc;
}

} // namespace folha::fechamento
