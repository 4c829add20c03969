// A planilha de pagamento: listas das verbas, funcionários e páginas de texto.
#include "folha/pagamentos/planilhapagamento.h"

#include "common/tabelas/camposfolha.h"
#include "folha/movimento/adiantamento.h"
#include "platform/text/brformat.h"
#include "platform/text/codepage.h"
#include "platform/errors/logfailure.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace folha::pagamentos {

namespace cf = folha::campos;
using platform::Status;
using platform::textprint::Pitch;
using platform::textprint::TextAlign;
using platform::textprint::TextDocument;
using platform::textprint::TextStyle;

int MaximoItensPlanilha(ListaPlanilha lista) { return lista == ListaPlanilha::Proventos ? 7 : 4; }

QString ArquivoItensPlanilha(const QString &pastaInstalacao, ListaPlanilha lista)
{
    return QDir(pastaInstalacao).filePath(lista == ListaPlanilha::Proventos ? QStringLiteral("PPP.txt")
                                                                        : QStringLiteral("PPD.txt"));
}

QString TextoItemPlanilha(const QString &codigo, const QString &descricao)
{
    return codigo + QStringLiteral("- ") + descricao;
}

bool AdicionarItemPlanilha(QStringList &lista, int maximo, const QString &item)
{
    if (lista.size() >= maximo)
        return false;
    lista << item;
    return true;
}

QStringList LerItensPlanilha(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString texto = platform::text::fromCp1252(f.readAll());
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList linhas = texto.split(u'\n');
    // A última quebra de linha não abre um item.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

Status GravarItensPlanilha(const QString &arquivo, const QStringList &itens)
{
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return platform::makeError(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo
                                   + QStringLiteral(": ") + f.errorString());
    QString texto;
    for (const QString &item : itens)
        texto += item + QStringLiteral("\r\n");
    f.write(platform::text::toCp1252Replacing(texto));
    if (!f.commit())
        return platform::makeError(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo
                                   + QStringLiteral(": ") + f.errorString());
    return {};
}

QString EnderecoPlanilha(const QString &endereco, const QString &numero, const QString &complemento,
                         const QString &bairro, const QString &municipio, const QString &uf, const QString &cep)
{
    return endereco + QStringLiteral(", ") + numero + u' ' + complemento + QStringLiteral(" - ") + bairro
           + QStringLiteral(" - ") + municipio + u'/' + uf + QStringLiteral(" - ") + cep;
}

platform::Result<std::vector<FuncionarioPlanilha>> LerFuncionariosPlanilha(platform::db::Table &func,
                                                                           platform::db::Table *salAltr,
                                                                           const QString &competencia)
{
    std::vector<FuncionarioPlanilha> r;
    if (!func.isActive() || func.isEmpty())
        return r;
    const auto marca = func.bookmark();
    for (Status s = func.first(); !func.eof(); s = func.next()) {
        if (!s)
            return s.error();
        FuncionarioPlanilha f;
        f.codigo = func.field(cf::Codigo_do_funcionario).asString();
        f.nome = func.field(cf::Nome).asString();
        f.admissao = func.field(cf::Data_de_admissao).asDate();
        f.salario = movimento::SalarioBaseCompetencia(salAltr, func, competencia);
        r.push_back(f);
    }
    platform::logFailure(func.gotoBookmark(marca), u"Planilha: volta ao funcionário atual");
    return r;
}

namespace {

const QString kRegua = QString(79, u'-');
constexpr int kUltimaLinha = 65;
constexpr int kBarras[] = {24, 29, 34, 39, 44, 49, 54, 59, 64, 69, 74, 79};

TextStyle comprimido()
{
    TextStyle s;
    s.pitch = Pitch::Cpi12;
    return s;
}

/// Escreve numa página; as posições vêm da própria planilha e sempre cabem.
class Pagina {
public:
    explicit Pagina(TextDocument &doc) : m_doc(doc) {}
    void texto(int linha, int coluna, const QString &t, TextAlign a = TextAlign::Left, TextStyle s = {})
    {
        if (m_status)
            m_status = m_doc.print(linha, coluna, t, a, s);
    }
    void barras(int linha)
    {
        for (int c : kBarras)
            texto(linha, c, QStringLiteral("|"));
    }
    Status status() const { return m_status; }

private:
    TextDocument &m_doc;
    Status m_status;
};

} // namespace

platform::Result<TextDocument> DocumentoPlanilha(const QString &competencia, const EmpresaPlanilha &empresa,
                                                 const QStringList &proventos, const QStringList &descontos,
                                                 const std::vector<FuncionarioPlanilha> &funcionarios)
{
    TextDocument doc;
    doc.setTitle(QStringLiteral("Planilha de Pagamento"));
    Pagina p(doc);
    p.texto(1, 1, kRegua);
    p.texto(2, 40, QStringLiteral("PLANILHA DE PAGAMENTO - PERIODO: ") + competencia, TextAlign::Center);
    p.texto(3, 1, QStringLiteral("CNPJ/CEI: ") + empresa.cnpj);
    p.texto(3, 28, QStringLiteral("Empresa: ") + empresa.razaoSocial);
    p.texto(4, 1, QStringLiteral("Endereço: "));
    p.texto(4, 11, empresa.endereco, TextAlign::Left, comprimido());
    p.texto(5, 1, kRegua);
    p.texto(6, 20, QStringLiteral("PROVENTOS"), TextAlign::Center);
    p.texto(6, 60, QStringLiteral("DESCONTOS"), TextAlign::Center);
    const int itens = std::max(proventos.size(), descontos.size());
    for (int i = 0; i < itens; ++i) {
        if (i < proventos.size())
            p.texto(7 + i, 1, proventos.at(i));
        if (i < descontos.size())
            p.texto(7 + i, 41, descontos.at(i));
    }
    const auto cabecalhoGrade = [&](int linha) {
        p.texto(linha, 1, QStringLiteral("Func."));
        p.texto(linha, 8, QStringLiteral("Adm."));
        p.texto(linha, 14, QStringLiteral("Salário"));
        p.barras(linha);
        for (int i = 0; i < std::min<qsizetype>(proventos.size(), 7); ++i)
            p.texto(linha, 25 + 5 * i, proventos.at(i).left(4));
        for (int i = 0; i < std::min<qsizetype>(descontos.size(), 4); ++i)
            p.texto(linha, 60 + 5 * i, descontos.at(i).left(4));
    };
    const int g = 7 + itens;
    p.texto(g, 1, kRegua);
    cabecalhoGrade(g + 1);
    p.texto(g + 2, 1, kRegua);

    int l = g + 3;
    // Página nova: a grade no alto (com a régua, salvo antes da régua do funcionário).
    const auto quebra = [&](bool comRegua) {
        if (l <= kUltimaLinha)
            return;
        doc.newPage();
        cabecalhoGrade(1);
        if (comRegua) {
            p.texto(2, 1, kRegua);
            l = 3;
        } else {
            l = 2;
        }
    };
    for (const FuncionarioPlanilha &f : funcionarios) {
        quebra(true);
        p.texto(l, 1, f.codigo);
        p.texto(l, 6, f.admissao.isValid() ? f.admissao.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
                TextAlign::Left, comprimido());
        const QString salario = platform::text::BrFormat::format(f.salario, u"###,##0.00;;0.00",
                                                                 platform::text::BrFormat::Rounding::HalfAwayFromZero);
        p.texto(l, 15, salario.rightJustified(10), TextAlign::Left, comprimido());
        p.barras(l);
        ++l;
        quebra(true);
        p.texto(l, 1, f.nome.left(23));
        p.barras(l);
        ++l;
        quebra(false);
        p.texto(l, 1, kRegua);
        ++l;
    }
    if (!p.status())
        return p.status().error();
    return doc;
}

} // namespace folha::pagamentos
