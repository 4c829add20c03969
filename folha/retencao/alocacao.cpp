// A alocação dos trabalhadores aos tomadores de serviço.
#include "folha/retencao/alocacao.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/fechamento/fechamentomes.h"
#include "folha/retencao/retencao11.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/table.h"

#include <QDir>

namespace folha::retencao {

namespace cf = folha::campos;
using platform::Status;

namespace {

// Builds a column reference through the alias T, so a query that uses it must give its table that
// alias. The double quotes let a column name carry spaces or accents.
QString campoAloc(const QString &nome) { return QStringLiteral("T.\"") + nome + QLatin1Char('"'); }

// Trims on reading so that codes padded with blanks compare equal; the other side of the
// comparison has to be trimmed as well.
QString textoAloc(platform::db::Dataset &d, const QString &campo) { return d.field(campo).asString().trimmed(); }

// Turns the false from setAsCurrency into an error that names the field, so the caller can stop
// before it posts the row.
Status gravarMoeda(platform::db::Dataset &d, const QString &campo, Moeda valor)
{
    if (!d.field(campo).setAsCurrency(valor))
        return platform::makeError(QStringLiteral("Campo não gravado: ") + campo, QStringLiteral("Alocação"));
    return {};
}

// The callback holds its own copy of the competência because the table calls it after this
// function has returned. The search keys used in this class leave the competência out and count on
// this filter for it. Only the field is trimmed here, so the value passed in must come trimmed, as
// the constructor stores it.
Status filtrarCompetencia(platform::db::Table &t, const QString &competencia)
{
    if (Status s = t.setFilterCallback([competencia](platform::db::Dataset &d) {
            return textoAloc(d, cf::Competencia_SemAcento) == competencia;
        });
        !s)
        return s;
    return t.setFiltered(true);
}

} // namespace

QString MensagemSemFechamento()
{
    return QStringLiteral("Os valores deste funcionário não foram encontrados.\r Verifique se este funcionário ainda "
                          "está ativo ou \r        imprima o Resumo da Folha antes.");
}

ValoresAlocacao ValoresTrabalhador(ValoresAlocacao v, const FechTrabalhador &f, const QString &situacao,
                                   const QString &competencia)
{
    // Cleared before the branches, so that a complement from an earlier search does not survive
    // when the worker is now away or the FGTS base no longer exceeds the INSS base.
    v.cmplFgts = Moeda();
    // Only the start of the text is tested, so a description may follow the two-digit code. An
    // empty situation falls into the other branch and is treated as a worker who is not away.
    if (situacao.startsWith(QStringLiteral("03")) || situacao.startsWith(QStringLiteral("04"))) {
        v.bcInssAfastado = f.bcFgts;
    } else {
        v.remunSem13 = f.bcFgts;
        // With bcFgts 5.000,00 and bcInss 4.000,00, remunSem13 becomes 4.000,00 and cmplFgts
        // 1.000,00, which together give the FGTS base again. With 3.000,00 and 3.500,00 the test
        // fails: remunSem13 stays at 3.000,00 and the complement at zero.
        if (f.bcFgts > f.bcInss) {
            v.remunSem13 = f.bcInss;
            v.cmplFgts = f.bcFgts - f.bcInss;
        }
    }
    // "12/24" gives "12". The months are compared as text, so the closing row must hold them with
    // two digits: "1" does not equal "01".
    const QString mes = competencia.left(2);
    if (f.mesPrimeiraParcela.trimmed() == mes)
        v.remun13 = f.primeiraParcela13;
    // Tested second so that it overwrites the first instalment: with both paid in month 12, at
    // 800,00 and 750,00, remun13 ends as 750,00. If neither month matches, the amount passed in
    // stays.
    if (f.mesSegundaParcela.trimmed() == mes)
        v.remun13 = f.segundaParcela13;
    v.salFam = f.salarioFamilia;
    return v;
}

// The session is kept by reference and must outlive this object. Nothing is opened here: abrir()
// has to succeed before the other operations, because it creates the tables they use.
AlocacaoTrabalhadores::AlocacaoTrabalhadores(platform::db::Session &sessao, QString pastaDados, QString codigoEmpresa,
                                             QString competencia)
    : m_sessao(sessao), m_pastaDados(std::move(pastaDados)), m_empresa(std::move(codigoEmpresa)),
      m_competencia(std::move(competencia).trimmed())
{
}

// Defined here because the header only forward-declares Table, and unique_ptr needs the complete
// type to destroy it.
AlocacaoTrabalhadores::~AlocacaoTrabalhadores() = default;

// The pointer is null until abrir() creates the table, so neither accessor may be called before
// it.
platform::db::Table &AlocacaoTrabalhadores::tomadores() { return *m_toma; }
platform::db::Table &AlocacaoTrabalhadores::alocacoes() { return *m_aloc; }

Status AlocacaoTrabalhadores::abrir()
{
    // The company's own tables are in a subfolder named by its code, while FUNC.DB, queried
    // further down, is in the data folder itself.
    const QString pasta = QDir(m_pastaDados).filePath(m_empresa);
    // Each pair joins a file prefix to the address of the member that receives the table, so both
    // tables go through the same steps. The file name is checked before the table object is
    // created.
    for (auto [prefixo, tabela] : {std::pair{"Toma", &m_toma}, std::pair{"Aloc", &m_aloc}}) {
        auto arquivo = common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), m_empresa);
        if (!arquivo)
            return arquivo.error();
        *tabela = std::make_unique<platform::db::Table>(&m_sessao);
        (*tabela)->setDatabaseName(pasta);
        (*tabela)->setTableName(*arquivo);
        // The index sets the order in which the scans below meet the rows, and so the order of the
        // semFechamento list.
        if (Status s = (*tabela)->setIndexName(QStringLiteral("COMP CODIGO TOMADOR")); !s)
            return s;
        if (Status s = (*tabela)->open(); !s)
            return s;
        if (Status s = filtrarCompetencia(**tabela, m_competencia); !s)
            return s;
    }
    return {};
}

platform::Result<bool> AlocacaoTrabalhadores::alocarTomador(const TomadorServico &t)
{
    // The competência filter is on, so a row for the same tomador in another month does not count
    // as found.
    auto achou = m_toma->locate(cf::Codigo_SemAcento, {t.codigo});
    if (!achou)
        return achou.error();
    const bool novo = !*achou;
    // A row that already exists keeps its name, address and typed amounts; only the two sums
    // fetched below are refreshed.
    if (novo) {
        if (Status s = m_toma->append(); !s)
            return s.error();
        m_toma->field(cf::Competencia_SemAcento).setAsString(m_competencia);
        m_toma->field(cf::Codigo_SemAcento).setAsString(t.codigo);
        m_toma->field(cf::RazaoSocial).setAsString(t.razaoSocial);
        m_toma->field(cf::CnpjCei).setAsString(t.cnpjCei);
        m_toma->field(cf::Endereco_SemAcento).setAsString(t.endereco);
        m_toma->field(cf::Municipio_SemAcento).setAsString(t.municipio);
        m_toma->field(cf::UF).setAsString(t.uf);
        m_toma->field(cf::ExportarRegistro21).setAsString(QStringLiteral("N"));
        // These amounts start as explicit zeros. SalFam and VlrRetencao are replaced right
        // afterwards by buscarInformacoesTomador; the others wait for the user to type them.
        for (const QString &c : {QString(cf::SalFam), QString(cf::VlrRetencao), QString(cf::ContribDescEmpreg),
                                 QString(cf::VlrDevidoInss13), QString(cf::FaturasEmitidasTom),
                                 QString(cf::CompensacaoVlrCorrigido), QString(cf::RecCompAntVlrInss),
                                 QString(cf::RecCompAntVlrTerceiros)})
            if (Status s = gravarMoeda(*m_toma, c, Moeda()); !s)
                return s.error();
        if (Status s = m_toma->post(); !s)
            return s.error();
    }
    // Has to come after the post, because the search locates the row by its code again and puts it
    // in edit state itself.
    if (Status s = buscarInformacoesTomador(t.codigo); !s)
        return s.error();
    return novo;
}

Status AlocacaoTrabalhadores::buscarInformacoesTomador(const QString &tomador)
{
    Moeda salFam;
    // This scan moves the cursor of the allocations table, so a caller that needs a given row must
    // position it again afterwards.
    for (Status s = m_aloc->first(); s && !m_aloc->eof() && !m_aloc->isEmpty(); s = m_aloc->next())
        if (textoAloc(*m_aloc, cf::Codigo_SemAcento) == tomador.trimmed())
            salFam += m_aloc->field(cf::SalFam).asCurrency();
    auto notas = LerNotas(m_sessao, m_pastaDados, m_empresa, TipoRetencao::Contratante, m_competencia);
    if (!notas)
        return notas.error();
    // LerNotas is not told the tomador, so its notes are narrowed here by code: 110,00 and 55,00
    // for this tomador and 90,00 for another give 165,00.
    Moeda retencao;
    for (const NotaRetencao &n : *notas)
        if (n.codigo.trimmed() == tomador.trimmed())
            retencao += n.retencao;
    auto achou = m_toma->locate(cf::Codigo_SemAcento, {tomador});
    if (!achou)
        return achou.error();
    // A tomador without a row in the competência is not an error: the sums are dropped and nothing
    // is written.
    if (!*achou)
        return {};
    if (Status s = m_toma->edit(); !s)
        return s;
    if (Status s = gravarMoeda(*m_toma, cf::SalFam, salFam); !s)
        return s;
    if (Status s = gravarMoeda(*m_toma, cf::VlrRetencao, retencao); !s)
        return s;
    return m_toma->post();
}

platform::Result<bool> AlocacaoTrabalhadores::posicionarAlocacao(const QString &tomador, const QString &codFunc)
{
    // The semicolon separates the two key fields, and the values must follow the same order. When
    // the row is found the cursor stays on it, and the callers edit or delete that current row.
    return m_aloc->locate(QString(cf::Codigo_SemAcento) + QLatin1Char(';') + cf::CodFunc, {tomador, codFunc});
}

platform::Result<bool> AlocacaoTrabalhadores::incluirAlocacao(const QString &tomador, const QString &codFunc,
                                                              const QString &nome)
{
    auto achou = posicionarAlocacao(tomador, codFunc);
    if (!achou)
        return achou.error();
    // This early return is what keeps a worker to one row per tomador; the existing row, with its
    // amounts, is left untouched.
    if (*achou)
        return false;
    if (Status s = m_aloc->append(); !s)
        return s.error();
    m_aloc->field(cf::Competencia_SemAcento).setAsString(m_competencia);
    m_aloc->field(cf::Codigo_SemAcento).setAsString(tomador);
    m_aloc->field(cf::CodFunc).setAsString(codFunc);
    m_aloc->field(cf::NomeFunc).setAsString(nome);
    for (const QString &c : {QString(cf::RemunSem13), QString(cf::Remun13), QString(cf::SalFam),
                             QString(cf::ContribDescEmpreg), QString(cf::BCInssEmpregAfastado),
                             QString(cf::BCInss13Mov), QString(cf::BCInss13Gps), QString(cf::CmplFgts)})
        if (Status s = gravarMoeda(*m_aloc, c, Moeda()); !s)
            return s.error();
    if (Status s = m_aloc->post(); !s)
        return s.error();
    return true;
}

platform::Result<bool> AlocacaoTrabalhadores::alocarTrabalhador(const QString &tomador, const QString &codFunc,
                                                                const QString &nome)
{
    auto novo = incluirAlocacao(tomador, codFunc, nome);
    if (!novo)
        return novo.error();
    // The search also refreshes the totals of the tomador. Whether it found closing values is not
    // passed on: the result says only if a row was added.
    auto buscou = buscarInformacoesTrabalhador(tomador, codFunc);
    if (!buscou)
        return buscou.error();
    return *novo;
}

platform::Result<AlocacaoTrabalhadores::AlocacaoDeTodos> AlocacaoTrabalhadores::alocarTodos(const QString &tomador)
{
    platform::db::Query q(&m_sessao);
    q.setDatabaseName(m_pastaDados);
    // The base selection is by the tomador recorded for the employee. Whether the employee was
    // active depends on the situation and the two dates, and is decided row by row below.
    q.setSql(QStringLiteral("SELECT * FROM \"FUNC.DB\" T WHERE ") + campoAloc(cf::Codigo_da_empresa)
             + QStringLiteral(" = :CodEmp AND ") + campoAloc(cf::CodTomador) + QStringLiteral(" = :Tomador ORDER BY ")
             + campoAloc(cf::Codigo_do_funcionario));
    q.setParam(QStringLiteral("CodEmp"), m_empresa);
    q.setParam(QStringLiteral("Tomador"), tomador);
    if (Status s = q.open(); !s)
        return s.error();
    // The chosen employees are copied to memory first, so the query has been read to its end
    // before rows are added to the allocations.
    std::vector<std::pair<QString, QString>> escolhidos;
    for (Status s = q.first(); s && !q.eof() && !q.isEmpty(); s = q.next()) {
        fechamento::FuncionarioFechamento f;
        f.codigo = textoAloc(q, cf::Codigo_do_funcionario);
        f.situacao = q.field(cf::Situacao).asString();
        f.admissao = q.field(cf::Data_de_admissao).asDate();
        f.demissao = q.field(cf::Data_de_demissao).asDate();
        if (fechamento::AtivoNaCompetencia(f, m_competencia))
            escolhidos.emplace_back(f.codigo, q.field(cf::Nome).asString());
    }
    AlocacaoDeTodos feito;
    for (const auto &[codigo, nome] : escolhidos) {
        auto r = incluirAlocacao(tomador, codigo, nome);
        if (!r)
            return r.error();
        // With five employees chosen and two of them already allocated, this ends at 3.
        feito.incluidos += *r ? 1 : 0;
    }
    // Depois, as informações de cada alocação do tomador, na ordem da tabela (a busca
    // move o cursor: os funcionários são lidos antes).
    QStringList alocados;
    // Goes through the table rather than the chosen list, so workers allocated earlier by hand are
    // refreshed too.
    for (Status s = m_aloc->first(); s && !m_aloc->eof() && !m_aloc->isEmpty(); s = m_aloc->next())
        if (textoAloc(*m_aloc, cf::Codigo_SemAcento) == tomador.trimmed())
            alocados << textoAloc(*m_aloc, cf::CodFunc);
    for (const QString &codFunc : alocados) {
        auto buscou = buscarInformacoesTrabalhador(tomador, codFunc);
        if (!buscou)
            return buscou.error();
        if (!*buscou)
            feito.semFechamento << codFunc;
    }
    return feito;
}

platform::Result<bool> AlocacaoTrabalhadores::buscarInformacoesTrabalhador(const QString &tomador,
                                                                           const QString &codFunc)
{
    auto arquivo = common::tabelas::NomeArquivoEmpresa(QStringLiteral("Fech"), m_empresa);
    if (!arquivo)
        return arquivo.error();
    platform::db::Query fech(&m_sessao);
    fech.setDatabaseName(QDir(m_pastaDados).filePath(m_empresa));
    fech.setSql(QStringLiteral("SELECT * FROM \"") + *arquivo + QStringLiteral("\" T WHERE ")
                + campoAloc(cf::Competencia_SemAcento) + QStringLiteral(" = :Comp AND ")
                + campoAloc(cf::Codigo_do_funcionario_SemAcento) + QStringLiteral(" = :Func ORDER BY ")
                + campoAloc(cf::ID));
    fech.setParam(QStringLiteral("Comp"), m_competencia);
    fech.setParam(QStringLiteral("Func"), codFunc);
    if (Status s = fech.open(); !s)
        return s.error();
    bool encontrado = false;
    // Only the first row is used; if the worker has several closing rows in the competência, the
    // one with the lowest ID counts.
    if (Status s = fech.first(); s && !fech.eof() && !fech.isEmpty()) {
        platform::db::Query func(&m_sessao);
        func.setDatabaseName(m_pastaDados);
        func.setSql(QStringLiteral("SELECT * FROM \"FUNC.DB\" T WHERE ") + campoAloc(cf::Codigo_da_empresa)
                    + QStringLiteral(" = :CodEmp AND ") + campoAloc(cf::Codigo_do_funcionario) + QStringLiteral(" = :Func ORDER BY ")
                    + campoAloc(cf::ID));
        func.setParam(QStringLiteral("CodEmp"), m_empresa);
        func.setParam(QStringLiteral("Func"), codFunc);
        if (Status so = func.open(); !so)
            return so.error();
        // The situation comes from the employee's register, not from the closing row. Without a
        // register it is empty, and the worker is treated as not away.
        const QString situacao = func.isEmpty() ? QString() : func.field(cf::Situacao).asString();
        FechTrabalhador f;
        f.bcFgts = fech.field(cf::BC_FGTS).asCurrency();
        f.bcInss = fech.field(cf::BC_INSS).asCurrency();
        f.primeiraParcela13 = fech.field(cf::C13o_Salario_1a_Parcela).asCurrency();
        f.segundaParcela13 = fech.field(cf::C13o_Salario_2a_Parcela).asCurrency();
        f.mesPrimeiraParcela = fech.field(cf::Mes_pagto_13o_1a_Parc).asString();
        f.mesSegundaParcela = fech.field(cf::Mes_pagto_13o_2a_Parc).asString();
        f.salarioFamilia = fech.field(cf::Valor_Salario_Familia).asCurrency();
        auto achou = posicionarAlocacao(tomador, codFunc);
        if (!achou)
            return achou.error();
        if (*achou) {
            // The row's present amounts are loaded because ValoresTrabalhador leaves some of them
            // as they are. The initializers follow the field order of ValoresAlocacao, so changing
            // that order means changing this list.
            ValoresAlocacao v{m_aloc->field(cf::RemunSem13).asCurrency(), m_aloc->field(cf::Remun13).asCurrency(),
                              m_aloc->field(cf::SalFam).asCurrency(),
                              m_aloc->field(cf::BCInssEmpregAfastado).asCurrency(),
                              m_aloc->field(cf::CmplFgts).asCurrency()};
            v = ValoresTrabalhador(v, f, situacao, m_competencia);
            if (Status se = m_aloc->edit(); !se)
                return se.error();
            for (auto [campo, valor] : {std::pair{QString(cf::RemunSem13), v.remunSem13},
                                        std::pair{QString(cf::Remun13), v.remun13}, std::pair{QString(cf::SalFam), v.salFam},
                                        std::pair{QString(cf::BCInssEmpregAfastado), v.bcInssAfastado},
                                        std::pair{QString(cf::CmplFgts), v.cmplFgts}})
                if (Status sg = gravarMoeda(*m_aloc, campo, valor); !sg)
                    return sg.error();
            if (Status sp = m_aloc->post(); !sp)
                return sp.error();
            // Set only after the post, so false also covers a worker who has closing values but no
            // allocation to this tomador.
            encontrado = true;
        }
    }
    // Runs even when no closing row was found, and after the post, so that the tomador's sum takes
    // in the family allowance just written.
    if (Status s = buscarInformacoesTomador(tomador); !s)
        return s.error();
    return encontrado;
}

Status AlocacaoTrabalhadores::excluirTrabalhador(const QString &tomador, const QString &codFunc)
{
    auto achou = posicionarAlocacao(tomador, codFunc);
    if (!achou)
        return achou.error();
    // A worker who is not allocated counts as success, with nothing deleted.
    return *achou ? m_aloc->deleteRecord() : Status();
}

Status AlocacaoTrabalhadores::excluirTodos(const QString &tomador)
{
    // Searches again from the key after each deletion instead of stepping a cursor over rows that
    // are vanishing. Three rows take four searches, the last of which finds nothing and ends the
    // loop.
    for (;;) {
        auto achou = m_aloc->locate(cf::Codigo_SemAcento, {tomador});
        if (!achou)
            return achou.error();
        if (!*achou)
            return {};
        if (Status s = m_aloc->deleteRecord(); !s)
            return s;
    }
}

Status AlocacaoTrabalhadores::excluirTomador(const QString &tomador)
{
    // If this step fails the tomador's row is still there, so the user can see it and repeat the
    // deletion, and no allocation is left without its tomador.
    if (Status s = excluirTodos(tomador); !s)
        return s;
    auto achou = m_toma->locate(cf::Codigo_SemAcento, {tomador});
    if (!achou)
        return achou.error();
    return *achou ? m_toma->deleteRecord() : Status();
}

} // namespace folha::retencao
