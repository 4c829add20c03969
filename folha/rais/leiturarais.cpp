/*
 * Gathers from the payroll tables what the RAIS of one company and year needs, and prepares the
 * contribution fields it reads. The functions that take a company code check it before building
 * any path. LerDadosRais works in a fixed order: accountant, company and employees first, then
 * salary history, closings and payments, which are attached to the employees already loaded
 * through an index by code. Rows arrive one at a time in callbacks that filter and collect them,
 * and a failed walk ends the function with its error. Writing happens in AcumularContribuicoes
 * alone, within a transaction.
 */
#include "folha/rais/leiturarais.h"

#include "common/regras/textos.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/calculo/salariohistorico.h"
#include "folha/sefip/percursotabela.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/db/transaction.h"

#include <QDir>

#include <map>
#include <set>
#include <vector>

namespace folha::rais {

namespace cf = folha::campos;
using platform::Status;

namespace {

Contribuicoes lerContribuicoes(platform::db::Dataset &q)
{
    Contribuicoes c;
    // Both arrays follow the index order of VerbasContribuicao: associative, union, assistance,
    // confederative. Changing one without the other would pair a CNPJ with the value of another
    // contribution.
    const QString cnpj[] = {cf::CNPJAssoc, cf::CNPJSind, cf::CNPJAssist, cf::CNPJConf};
    const QString valor[] = {cf::VlrAssoc, cf::VlrSind, cf::VlrAssist, cf::VlrConf};
    for (int i = 0; i < 4; ++i) {
        c.cnpj[i] = sefip::Texto(q, cnpj[i]);
        c.valor[i] = sefip::ValorOuVazio(q, valor[i]);
    }
    return c;
}

// O ano de dois algarismos das competências "MM/AA".
QString anoCurto(int anoBase) { return QStringLiteral("%1").arg(anoBase % 100, 2, 10, QLatin1Char('0')); }

// The code becomes a folder name and part of the table names, so it must be accepted before any
// path is made from it.
Status conferirEmpresa(const QString &codigo)
{
    if (!common::tabelas::CodigoEmpresaValido(codigo))
        return platform::makeError(QStringLiteral("Código de empresa inválido: ") + codigo, QStringLiteral("RAIS"));
    return {};
}

} // namespace

QString MensagemSemFechamentoRais()
{
    return QStringLiteral("  Primeiramente, crie os bancos de dados desta empresa,  \n  através do Cadastro de Empregadores.");
}

QString MensagemNenhumaVerba() { return QStringLiteral("Nenhuma verba foi especificada."); }

namespace {

// O nome como a busca o compara: sem acentos, sem distinção de maiúsculas e com um
// branco só entre as palavras ("São  Paulo" e "SAO PAULO" são o mesmo).
QString nomeComparavel(const QString &nome)
{
    // Besides joining inner blanks, simplified trims both ends, so a name made of blanks becomes
    // empty and CodigoMunicipio can leave early.
    return comum::TirarCaracteresEspeciais(nome.simplified(), comum::Pontuacao::Manter).toCaseFolded();
}

} // namespace

platform::Result<QString> CodigoMunicipio(platform::db::Session &sessao, const QString &pastaDados,
                                          const QString &nomeMunicipio)
{
    QString codigo;
    const QString procurado = nomeComparavel(nomeMunicipio);
    // Without this exit an empty name would match a row whose own name is blank. An empty code is
    // a normal result here, not an error.
    if (procurado.isEmpty())
        return codigo;
    const Status s = sefip::PercorrerArquivo(sessao, pastaDados, QStringLiteral("MUNIC.DB"), {}, {}, {}, [&](platform::db::Dataset &q) {
        // The callback returns nothing that could end the walk, so the test on codigo keeps the
        // first code found. A matching row with a blank code does not count, and a later namesake
        // can still supply one.
        if (codigo.isEmpty() && nomeComparavel(sefip::Texto(q, cf::NoMunicipio)) == procurado)
            codigo = sefip::Texto(q, cf::CoMunicipio);
    });
    if (!s)
        return s.error();
    return codigo;
}

platform::Result<DadosRais> LerDadosRais(platform::db::Session &sessao, const QString &pastaDados,
                                         const QString &codigoEmpresa, int anoBase)
{
    if (Status s = conferirEmpresa(codigoEmpresa); !s)
        return s.error();
    const QString pastaEmpresa = QDir(pastaDados).filePath(codigoEmpresa);
    const auto arquivo = [&](const char *prefixo) {
        // The result is dereferenced without a test, so this must run after conferirEmpresa has
        // accepted the code.
        return *common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), codigoEmpresa);
    };
    // A missing closing table is taken to mean that the company's databases were not created.
    // Testing it before any walk gives the user this instruction in place of an error about
    // opening a table.
    if (!platform::db::TableFile(pastaEmpresa, arquivo("Fech")).exists())
        return platform::makeError(MensagemSemFechamentoRais());
    DadosRais d;
    // These flags keep the first row of each table and ignore the others. They differ at the end:
    // without an accountant row the fields keep their defaults, while a missing company is an
    // error.
    bool achouContador = false, achouEmpresa = false;
    Status s = sefip::PercorrerArquivo(sessao, pastaDados, QStringLiteral("CONTADOR.DB"), {}, {}, {}, [&](platform::db::Dataset &q) {
        if (achouContador)
            return;
        achouContador = true;
        ContadorRais &k = d.contador;
        k.tipoInscricao = sefip::Texto(q, cf::TipodeInscricaoResp);
        k.cgcCei = sefip::Texto(q, cf::CGC_CEI);
        k.razaoSocial = sefip::Texto(q, cf::Razao_Social);
        k.endereco = sefip::Texto(q, cf::Endereco);
        k.numero = sefip::Texto(q, cf::Numero);
        k.complemento = sefip::Texto(q, cf::Complemento);
        k.bairro = sefip::Texto(q, cf::Bairro);
        k.cep = sefip::Texto(q, cf::Cep);
        k.cidade = sefip::Texto(q, cf::Cidade);
        k.estado = sefip::Texto(q, cf::Estado);
        k.telefone = sefip::Texto(q, cf::Telefone);
    });
    if (!s)
        return s.error();
    s = sefip::PercorrerArquivo(sessao, pastaDados, QStringLiteral("EMPRESAS.DB"), cf::Codigo, codigoEmpresa, {},
                  [&](platform::db::Dataset &q) {
                      if (achouEmpresa)
                          return;
                      achouEmpresa = true;
                      EmpresaRais &e = d.empresa;
                      e.codigo = sefip::Texto(q, cf::Codigo);
                      e.tipoInscricao = sefip::Texto(q, cf::TipodeInscricaoResp);
                      e.cgcMf = sefip::Texto(q, cf::CGC_MF);
                      e.ceiInss = sefip::Texto(q, cf::CEI_INSS);
                      e.prefixo = sefip::Texto(q, cf::RAIS_Prefixo);
                      e.razaoSocial = sefip::Texto(q, cf::Razao_Social);
                      e.endereco = sefip::Texto(q, cf::Endereco);
                      e.numero = sefip::Texto(q, cf::Numero);
                      e.complemento = sefip::Texto(q, cf::Complemento);
                      e.bairro = sefip::Texto(q, cf::Bairro);
                      e.cep = sefip::Texto(q, cf::Cep);
                      e.codigoMunicipio = sefip::Texto(q, cf::RAIS_Cod_Municipio);
                      e.municipio = sefip::Texto(q, cf::Municipio);
                      e.uf = sefip::Texto(q, cf::UF);
                      e.telefone = sefip::Texto(q, cf::Telefone);
                      e.email = sefip::Texto(q, cf::Correio_Eletronico);
                      e.cnae7 = sefip::Texto(q, cf::CNAE7);
                      e.naturezaJuridica = sefip::Texto(q, cf::Cod_da_natureza_juridica);
                      e.proprietarios = sefip::Texto(q, cf::RAIS_Proprietarios);
                      e.database = sefip::Texto(q, cf::RAIS_Database);
                      e.porte = sefip::Texto(q, cf::Porte_da_empresa);
                      e.participaPat = sefip::Texto(q, cf::ParticipaPAT);
                      e.ativSindAnoBase = sefip::Texto(q, cf::AtivSindAnoBase);
                      e.informacaoExclusiva = sefip::Texto(q, cf::InformacaoExclusiva);
                      e.optanteSimples = q.field(cf::Empresa_optante_Simples).asBool();
                      e.contribuicoes = lerContribuicoes(q);
                  });
    if (!s)
        return s.error();
    if (!achouEmpresa)
        return platform::makeError(QStringLiteral("Empresa não encontrada."), codigoEmpresa);

    // No date filter applies: employees dismissed before the base year are loaded too. They are
    // requested in code order, which is also their order in d.empregados.
    s = sefip::PercorrerArquivo(sessao, pastaDados, QStringLiteral("FUNC.DB"), cf::Codigo_da_empresa, codigoEmpresa,
                  sefip::CampoT(cf::Codigo_do_funcionario), [&](platform::db::Dataset &q) {
                      EmpregadoRais e;
                      e.codigo = sefip::Texto(q, cf::Codigo_do_funcionario);
                      e.pis = sefip::Texto(q, cf::PIS_PASEP);
                      e.nome = sefip::Texto(q, cf::Nome);
                      e.nascimento = q.field(cf::Data_de_nascimento).asDate();
                      e.nacionalidade = sefip::Texto(q, cf::Nacionalidade_RAIS);
                      e.instrucao = sefip::Texto(q, cf::Instrucao);
                      e.cpf = sefip::Texto(q, cf::CPF);
                      e.carteira = sefip::Texto(q, cf::Carteira_Profissional);
                      e.serieCtps = sefip::Texto(q, cf::Serie_da_CTPS);
                      e.admissao = q.field(cf::Data_de_admissao).asDate();
                      e.demissao = q.field(cf::Data_de_demissao).asDate();
                      e.tipoRais = sefip::Texto(q, cf::Tipo_RAIS);
                      e.tipoPagamento = sefip::Texto(q, cf::Tipo_Pagamento);
                      e.horasSemanais = sefip::Texto(q, cf::Horas_semanais);
                      e.novoCbo = sefip::Texto(q, cf::NovoCBO);
                      e.vinculo = sefip::Texto(q, cf::Vinculo);
                      e.causaDemissao = sefip::Texto(q, cf::Causa_Dem_RAIS);
                      e.racaCor = sefip::Texto(q, cf::RacaCor);
                      e.sexoMasculino = q.field(cf::Sexo_Masculino).asBool();
                      // This is the salary in the register today. It is replaced further down for
                      // employees who have rows in the salary history.
                      e.salarioContratual = q.field(cf::Salario_Base).asCurrency();
                      e.feriasIndenizadas = sefip::ValorOuVazio(q, cf::VlrFeriasIndenizadas);
                      e.bancoHoras = sefip::ValorOuVazio(q, cf::VlrBcoHs);
                      e.dissidio = sefip::ValorOuVazio(q, cf::VlrDissidio);
                      e.outrasGratif = sefip::ValorOuVazio(q, cf::VlrOutrasGratif);
                      e.qttvBancoHoras = sefip::Texto(q, cf::QttvCompBcoHs);
                      e.qttvDissidio = sefip::Texto(q, cf::QttvCompDissidio);
                      e.qttvOutrasGratif = sefip::Texto(q, cf::QttvCompOutrasGratif);
                      e.municipioLocal = sefip::Texto(q, cf::MuncLcalTrbl);
                      e.informacaoExclusiva = sefip::Texto(q, cf::InformacaoExclusiva);
                      e.contribuicoes = lerContribuicoes(q);
                      d.empregados.push_back(std::move(e));
                  });
    if (!s)
        return s.error();
    // The map holds pointers into d.empregados, so it is built after the last push_back; growing
    // the vector later could move the elements and leave the pointers dangling. If a code is
    // repeated, the last employee with it receives the rows.
    std::map<QString, EmpregadoRais *> porCodigo;
    for (EmpregadoRais &e : d.empregados)
        porCodigo[e.codigo] = &e;
    // A row whose employee is not in the map gives null, and the callbacks skip it. This is also
    // how rows of unknown codes are left out of the company's tables.
    const auto doEmpregado = [&](platform::db::Dataset &q, const QString &campoCodigo) -> EmpregadoRais * {
        const auto it = porCodigo.find(sefip::Texto(q, campoCodigo));
        return it == porCodigo.end() ? nullptr : it->second;
    };

    // O salário contratual declarado é o que vale no fim do ano-base (ou na demissão,
    // quando ela vem antes): um reajuste gravado depois, como o de janeiro seguinte,
    // não entra na declaração do ano.
    std::map<EmpregadoRais *, std::vector<calculo::LinhaHistoricoSalario>> historicos;
    // Rows are requested by date and then by ID, so each history is chronological and changes made
    // on the same day keep their ID order.
    s = sefip::PercorrerArquivo(sessao, pastaDados, QStringLiteral("SALALTR.DB"), cf::CodgEmpr, codigoEmpresa,
                  sefip::CampoT(cf::Data) + QStringLiteral(", ") + sefip::CampoT(cf::ID), [&](platform::db::Dataset &q) {
                      // A row with a null salary is skipped, so that a blank does not enter the
                      // history as an amount.
                      if (EmpregadoRais *e = doEmpregado(q, cf::CodgFunc); e && !q.field(cf::SalarioBase).isNull())
                          historicos[e].push_back({q.field(cf::Data).asDate(), q.field(cf::SalarioBase).asCurrency()});
                  });
    if (!s)
        return s.error();
    for (auto &[e, linhas] : historicos) {
        // For base year 2024, a dismissal on 10/06/2024 gives that date, while one on 15/01/2025,
        // or none, gives 31/12/2024.
        QDate fim(anoBase, 12, 31);
        if (e->demissao.isValid() && e->demissao < fim)
            fim = e->demissao;
        // Employees without history rows are not in this map and keep the salary from the
        // register.
        e->salarioContratual = calculo::SalarioBaseNaData(linhas, e->salarioContratual, fim);
    }
    // Closings of all years are kept, each with its competence, so whoever uses fech has to pick
    // the year. The values are given by position and must follow the member order of the
    // structure.
    s = sefip::PercorrerArquivo(sessao, pastaEmpresa, arquivo("Fech"), {}, {}, sefip::CampoT(cf::ID), [&](platform::db::Dataset &q) {
        if (EmpregadoRais *e = doEmpregado(q, cf::Codigo_do_funcionario_SemAcento))
            e->fech.push_back({sefip::Texto(q, cf::Competencia_SemAcento), q.field(cf::BC_RAIS).asCurrency(),
                               q.field(cf::C13o_Salario_1a_Parcela).asCurrency(),
                               q.field(cf::C13o_Salario_2a_Parcela).asCurrency(), sefip::Texto(q, cf::Mes_pagto_13o_1a_Parc),
                               sefip::Texto(q, cf::Mes_pagto_13o_2a_Parc)});
    });
    if (!s)
        return s.error();
    // As verbas do reservatório 07 contam como horas extras.
    std::set<QString> reservatorio7;
    // This set must be complete before the payment tables are walked, since it decides there which
    // rows are overtime.
    s = sefip::PercorrerArquivo(sessao, pastaDados, QStringLiteral("VERBAS.DB"), {}, {}, {}, [&](platform::db::Dataset &q) {
        if (q.field(cf::Reservatorio_07).asBool())
            reservatorio7.insert(sefip::Texto(q, cf::Codigo_SemAcento));
    });
    if (!s)
        return s.error();
    // Two digits with a leading zero: 2024 gives "24" and 2005 gives "05", ready to compare with
    // the end of "MM/AA".
    const QString aa = anoCurto(anoBase);
    for (const char *tabela : {"Paga", "PagF", "PagR"}) {
        // The view compares the characters; == on the bare pointers would compare addresses.
        const bool rescisao = QByteArrayView(tabela) == "PagR";
        const bool ferias = QByteArrayView(tabela) == "PagF";
        s = sefip::PercorrerArquivo(sessao, pastaEmpresa, arquivo(tabela), {}, {}, sefip::CampoT(cf::ID), [&](platform::db::Dataset &q) {
            EmpregadoRais *e = doEmpregado(q, cf::Codigo_do_funcionario_SemAcento);
            if (!e)
                return;
            const QString rotina = sefip::Texto(q, cf::Codigo_rotina_mensal);
            const QString competencia = sefip::Texto(q, cf::Competencia_SemAcento);
            // From "05/24", mid(3, 2) takes "24"; a competence that is too short yields no year
            // and is rejected. Overtime is taken from all three tables, one entry per row, with
            // the quantity kept as text.
            if (rotina == u"02" && competencia.mid(3, 2) == aa
                && reservatorio7.count(sefip::Texto(q, cf::Codigo_da_verba_SemAcento)))
                e->horasExtras.push_back({competencia, sefip::Texto(q, cf::Codigo_da_verba_SemAcento), sefip::Texto(q, cf::Referencia)});
            // Once avisoPrevio is filled, later rows no longer replace it. Unlike its neighbours,
            // this rule does not look at the year of the competence.
            if (rescisao && !e->avisoPrevio && rotina == u"78" && sefip::Texto(q, cf::Provento_Desconto) == u"P")
                e->avisoPrevio = q.field(cf::Valor).asCurrency();
            // The test excludes "D" and does not demand "P", so a row with a blank mark also
            // enters.
            if (ferias && rotina == u"35" && competencia.mid(3, 2) == aa
                && sefip::Texto(q, cf::Provento_Desconto) != u"D")
                e->adiantamentos13Ferias.push_back({competencia, q.field(cf::Valor).asCurrency()});
            // Rows here add up to one total per employee, while the vacation advances above stay
            // separate, each with its competence.
            if (rescisao && rotina == u"35" && competencia.mid(3, 2) == aa)
                e->adiantamento13DescontadoNaRescisao += q.field(cf::Valor).asCurrency();
        });
        if (!s)
            return s.error();
    }
    return d;
}

// Works in two phases: all three payroll tables are summed in memory before FUNC.DB is opened, so
// a failed read leaves the register untouched. Four blank verbas are not refused here: with
// zerarAntes on, the fields of every employee of the company would be zeroed. The caller has to
// stop that case first.
Status AcumularContribuicoes(platform::db::Session &sessao, const QString &pastaDados, const QString &codigoEmpresa,
                             int anoBase, const VerbasContribuicao &verbas, bool zerarAntes)
{
    if (Status s = conferirEmpresa(codigoEmpresa); !s)
        return s;
    const QString pastaEmpresa = QDir(pastaDados).filePath(codigoEmpresa);
    const QString aa = anoCurto(anoBase);
    // Soma por funcionário e contribuição, nas três folhas do ano.
    std::map<QString, std::array<Moeda, 4>> somas;
    for (const char *tabela : {"Paga", "PagF", "PagR"}) {
        const QString arquivo = *common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(tabela), codigoEmpresa);
        const Status s = sefip::PercorrerArquivo(sessao, pastaEmpresa, arquivo, {}, {}, {}, [&](platform::db::Dataset &q) {
            if (sefip::Texto(q, cf::Competencia_SemAcento).mid(3, 2) != aa)
                return;
            const QString verba = sefip::Texto(q, cf::Codigo_da_verba_SemAcento);
            // A blank verba is skipped, otherwise it would match rows without a code. If the same
            // verba is given for two contributions, a row of 100.00 adds 100.00 to both.
            for (int i = 0; i < 4; ++i)
                if (!verbas[i].trimmed().isEmpty() && verba == verbas[i].trimmed())
                    somas[sefip::Texto(q, cf::Codigo_do_funcionario_SemAcento)][i] += q.field(cf::Valor).asCurrency();
        });
        if (!s)
            return s;
    }
    // Same index order as verbas and somas; a swap here would write a sum into the field of
    // another contribution.
    const QString campos[] = {cf::VlrAssoc, cf::VlrSind, cf::VlrAssist, cf::VlrConf};
    platform::db::Table t(&sessao);
    t.setDatabaseName(pastaDados);
    t.setTableName(QStringLiteral("FUNC.DB"));
    if (Status s = t.open(); !s)
        return s;
    // The changes are confirmed by the commit at the end, and the error returns in the loop leave
    // before reaching it.
    platform::db::Transaction transacao(t);
    // FUNC.DB holds the employees of several companies, so the whole table is walked and the
    // others are skipped; continue still passes through t.next().
    for (Status s = t.first(); !t.eof() && !t.isEmpty(); s = t.next()) {
        if (!s)
            return s;
        if (sefip::Texto(t, cf::Codigo_da_empresa) != codigoEmpresa)
            continue;
        const auto it = somas.find(sefip::Texto(t, cf::Codigo_do_funcionario));
        // Avoids editing rows that would not change. With zerarAntes every employee of the company
        // is edited, even without a sum; otherwise at least one of the four sums must differ from
        // zero.
        bool muda = zerarAntes;
        if (it != somas.end())
            for (const Moeda &v : it->second)
                muda = muda || v != Moeda();
        if (!muda)
            continue;
        if (Status e = t.edit(); !e)
            return e;
        // Zeroing comes before the sum, or it would erase it. With 80.00 stored, a sum of 50.00
        // leaves 50.00, since it replaces and does not add, so repeating the run gives the same
        // result. A zero sum leaves 80.00, or zero with zerarAntes.
        for (int i = 0; i < 4; ++i) {
            if (zerarAntes)
                t.field(campos[i]).setAsCurrency(Moeda());
            if (it != somas.end() && it->second[i] != Moeda())
                t.field(campos[i]).setAsCurrency(it->second[i]);
        }
        if (Status p = t.post(); !p)
            return p;
    }
    return transacao.commit();
}

platform::Result<std::vector<std::pair<QString, QString>>>
VerbasUsadasNoAno(platform::db::Session &sessao, const QString &pastaDados, const QString &codigoEmpresa, int anoBase)
{
    if (Status s = conferirEmpresa(codigoEmpresa); !s)
        return s.error();
    // The map serves as an ordered set, and its bool is not read. The key is the pair, so a code
    // recorded with two descriptions appears twice: "0500 Contribuição" and then "0500 Sindical",
    // however many rows each has.
    std::map<std::pair<QString, QString>, bool> verbas;
    const QString aa = anoCurto(anoBase);
    const Status s = sefip::PercorrerArquivo(sessao, QDir(pastaDados).filePath(codigoEmpresa),
                               *common::tabelas::NomeArquivoEmpresa(u"Paga", codigoEmpresa), {}, {}, {},
                               [&](platform::db::Dataset &q) {
                                   if (sefip::Texto(q, cf::Competencia_SemAcento).mid(3, 2) == aa)
                                       verbas[{sefip::Texto(q, cf::Codigo_da_verba_SemAcento), sefip::Texto(q, cf::Descricao_da_verba)}] = true;
                               });
    if (!s)
        return s.error();
    std::vector<std::pair<QString, QString>> r;
    // Copying in map order gives the list sorted by code as text, then by description. A year
    // without rows gives an empty list, not an error.
    for (const auto &[v, _] : verbas)
        r.push_back(v);
    return r;
}

} // namespace folha::rais
