// A relação de descontos da contribuição sindical.
#include "folha/listas/relacaosindical.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/errors/logfailure.h"
#include "platform/text/brformat.h"

#include <QDir>

#include <algorithm>

namespace folha::listas {

namespace cf = folha::campos;
using platform::Status;
using platform::textprint::Pitch;
using platform::textprint::TextAlign;
using platform::textprint::TextDocument;
using platform::textprint::TextStyle;

QString MensagemEmpresaSemFuncionarios()
{
    return QStringLiteral("Esta empresa não possui funcionários registrados.");
}

platform::Result<DescontosSindicais> LerDescontosSindicais(platform::db::Session &sessao, const QString &pastaDados,
                                                           const QString &codigoEmpresa, const QString &competencia)
{
    DescontosSindicais r;
    const QString pasta = QDir(pastaDados).filePath(codigoEmpresa);
    static const char16_t *const bases[3] = {u"Paga", u"PagF", u"PagR"};
    for (size_t i = 0; i < 3; ++i) {
        const auto nome = common::tabelas::NomeArquivoEmpresa(bases[i], codigoEmpresa);
        if (!nome)
            return nome.error();
        if (!platform::db::TableFile(pasta, *nome).exists())
            continue;
        platform::db::Table t(&sessao);
        t.setDatabaseName(pasta);
        t.setTableName(*nome);
        if (Status s = t.open(); !s)
            return s.error();
        for (Status s = t.first(); s && !t.eof(); s = t.next()) {
            if (t.field(cf::Competencia_SemAcento).asString().trimmed() != competencia)
                continue;
            const QString rotina = t.field(cf::Codigo_rotina_mensal).asString().trimmed();
            if (rotina != u"09" && rotina != u"9A")
                continue;
            r[i].push_back({t.field(cf::Codigo_do_funcionario_SemAcento).asString().trimmed(),
                            t.field(cf::Valor).asCurrency()});
        }
        std::stable_sort(r[i].begin(), r[i].end(), [](const DescontoSindical &a, const DescontoSindical &b) {
            return a.codigoFuncionario < b.codigoFuncionario;
        });
    }
    return r;
}

namespace {

/// O cadastro sem filtro enquanto vive; o filtro e o empregado atual voltam no fim.
class CadastroSemFiltro {
public:
    explicit CadastroSemFiltro(platform::db::Dataset &func)
        : m_func(func), m_ligado(func.isFiltered()), m_marca(func.bookmark())
    {
    }
    ~CadastroSemFiltro()
    {
        platform::logFailure(m_func.setFiltered(m_ligado), u"Sindical: filtro dos funcionários");
        if (m_marca.isValid() && m_func.bookmarkValid(m_marca))
            platform::logFailure(m_func.gotoBookmark(m_marca), u"Sindical: funcionário atual");
    }
    CadastroSemFiltro(const CadastroSemFiltro &) = delete;
    CadastroSemFiltro &operator=(const CadastroSemFiltro &) = delete;
    Status abrir() { return m_func.setFiltered(false); }

private:
    platform::db::Dataset &m_func;
    bool m_ligado;
    platform::db::Bookmark m_marca;
};

} // namespace

platform::Result<LinhasSindicais> MontarLinhasSindicais(const DescontosSindicais &descontos,
                                                        platform::db::Dataset &func,
                                                        const SalarioDoEmpregado &salario)
{
    LinhasSindicais r;
    CadastroSemFiltro semFiltro(func);
    if (Status s = semFiltro.abrir(); !s)
        return s.error();
    for (size_t i = 0; i < descontos.size(); ++i) {
        for (const DescontoSindical &d : descontos[i]) {
            const auto achou = func.locate(cf::Codigo_do_funcionario, {d.codigoFuncionario});
            if (!achou)
                return achou.error();
            if (!*achou)
                continue;
            LinhaSindical l;
            l.nome = func.field(cf::Nome).asString();
            l.ctps = func.field(cf::Carteira_Profissional).asString() + u'-' + func.field(cf::Serie_da_CTPS).asString()
                     + u'/' + func.field(cf::UF_da_CTPS).asString();
            if (!func.field(cf::Data_de_admissao).isNull())
                l.admissao = func.field(cf::Data_de_admissao).asDate();
            auto s = salario(func);
            if (!s)
                return s.error();
            l.salario = *s;
            l.valor = d.valor;
            r[i].push_back(std::move(l));
        }
    }
    return r;
}

namespace {

constexpr int kLinhasPagina = 66;
constexpr int kPrimeiraLinha = 8;

TextStyle estilo(Pitch p)
{
    TextStyle s;
    s.pitch = p;
    return s;
}

QString valor(platform::text::Currency v)
{
    return platform::text::BrFormat::format(v, u"###,##0.00;;0.00").rightJustified(10);
}

void traco(TextDocument &doc, int linha)
{
    platform::logFailure(doc.print(linha, 1, QString(79, u'-'), TextAlign::Left, estilo(Pitch::Cpi10)),
                         u"Sindical: traço");
}

void cabecalho(TextDocument &doc, const EmpresaSindical &e, const QString &competencia)
{
    const auto p = [&](int linha, int coluna, const QString &texto, Pitch pitch,
                       TextAlign a = TextAlign::Left) {
        platform::logFailure(doc.print(linha, coluna, texto, a, estilo(pitch)), u"Sindical: cabeçalho");
    };
    traco(doc, 1);
    p(2, 40, QStringLiteral("SINDICAL: RELAÇÃO DE DESCONTOS - PERIODO: ") + competencia, Pitch::Cpi10,
      TextAlign::Center);
    p(3, 1, QStringLiteral("CNPJ/CEI: ") + e.cnpj, Pitch::Cpi10);
    p(3, 28, QStringLiteral("Empresa: ") + e.razaoSocial, Pitch::Cpi10);
    p(4, 1, QStringLiteral("Endereço: "), Pitch::Cpi10);
    p(4, 11,
      e.endereco + QStringLiteral(", ") + e.numero + u' ' + e.complemento + QStringLiteral(" - ") + e.bairro
          + QStringLiteral(" - ") + e.municipio + u'/' + e.uf + QStringLiteral(" - ") + e.cep,
      Pitch::Cpi12);
    traco(doc, 5);
    const int colunas[] = {1, 33, 47, 60, 71};
    const char16_t *titulos[] = {u"NOME", u"CTPS", u"ADMISSÃO", u"SALÁRIO", u"SINDICAL"};
    for (int i = 0; i < 5; ++i)
        p(6, colunas[i], QString::fromUtf16(titulos[i]), Pitch::Cpi12);
    traco(doc, 7);
}

} // namespace

TextDocument RelacaoSindical(const EmpresaSindical &empresa, const QString &competencia, const LinhasSindicais &linhas)
{
    TextDocument doc;
    doc.setTitle(QStringLiteral("Sindical - Relação com Descontos"));
    cabecalho(doc, empresa, competencia);
    int n = kPrimeiraLinha;
    bool impressa = false;
    // O que não cabe na página continua na seguinte, depois do cabeçalho.
    const auto proxima = [&] {
        if (n <= kLinhasPagina)
            return;
        doc.newPage();
        cabecalho(doc, empresa, competencia);
        n = kPrimeiraLinha;
    };
    const TextStyle doze = estilo(Pitch::Cpi12);
    for (const auto &bloco : linhas) {
        for (const LinhaSindical &l : bloco) {
            proxima();
            const auto p = [&](int coluna, const QString &texto) {
                platform::logFailure(doc.print(n, coluna, texto, TextAlign::Left, doze), u"Sindical: linha");
            };
            p(1, l.nome);
            p(33, l.ctps);
            p(47, l.admissao.isValid() ? l.admissao.toString(QStringLiteral("dd/MM/yyyy")) : QString());
            p(60, valor(l.salario));
            p(71, valor(l.valor));
            ++n;
            impressa = true;
        }
        proxima();
        traco(doc, n);
        ++n;
    }
    if (!impressa)
        platform::logFailure(doc.print(11, 40, QStringLiteral("*** A EMPRESA NÃO TEVE FUNCIONÁRIOS ATIVOS NO PERÍODO ***"),
                                       TextAlign::Center, estilo(Pitch::Cpi10)),
                             u"Sindical: sem descontos");
    return doc;
}

} // namespace folha::listas
