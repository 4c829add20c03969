// Segundo módulo de dados da folha: os conjuntos, os seus arquivos e ligações, a
// exclusão de um funcionário e a reserva da tabela das listagens.
#include "folha/dados/tdm2.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/dados/exibicaocampos.h"
#include "folha/dados/regrasgravacao.h"
#include "folha/dados/tdm1.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/db/tablefile.h"
#include "platform/errors/logfailure.h"

#include <QDir>

#include <algorithm>

namespace folha::dados {

namespace campos = folha::campos;

namespace {

void apontarDm2(Table &t, const QString &nome, const QString &pasta, const QString &arquivo,
                const QString &indice = {})
{
    t.setName(nome);
    t.setDatabaseName(pasta);
    t.setTableName(arquivo);
    if (!indice.isEmpty())
        platform::logFailure(t.setIndexName(indice), u"TDM2: índice");
}

/// Um manipulador da empresa e o prefixo do arquivo para onde aponta.
struct ManipuladorEmpresa {
    Table TDM2::*tabela;
    const char *prefixo;
    const char *indice;
};

const ManipuladorEmpresa kManipuladores[] = {
    {&TDM2::Paga, "Paga", "Codigo Funcionario"},      {&TDM2::Pg, "Paga", "Codigo Funcionario"},
    {&TDM2::FechPG, "Paga", ""},                       {&TDM2::PagF, "PagF", "Codigo Funcionario"},
    {&TDM2::PgF, "PagF", "Codigo Funcionario"},        {&TDM2::FechPGF, "PagF", ""},
    {&TDM2::PagF2, "PagF", "Codigo Funcionario"},      {&TDM2::PgF2, "PgF2", "Codigo Funcionario"},
    {&TDM2::PagR, "PagR", "Codigo Funcionario"},       {&TDM2::PgR, "PagR", "Codigo Funcionario"},
    {&TDM2::FechPGR, "PagR", ""},                      {&TDM2::Adiantamento, "PagN", "Codigo Funcionario"},
    {&TDM2::PagQ, "PagQ", "Codigo Funcionario"},       {&TDM2::PagC, "PagC", "COMPETENCIA DIAS INDEX"},
    {&TDM2::Fech, "Fech", "Codigo funcionario"},       {&TDM2::FunV, "FunV", "CODIGO EMPRESA FUNC"},
    {&TDM2::CFerias, "Feri", "CODIGO FUNC INDEX"},     {&TDM2::Rescisao, "Resc", "CODIGO FUNC INDEX"},
    {&TDM2::PSAC, "PSAC", "DATA INDEX"},               {&TDM2::Toma, "Toma", "COMP CODIGO TOMADOR"},
    {&TDM2::Aloc, "Aloc", "COMP CODIGO TOMADOR"},
};

} // namespace

TDM2::TDM2(platform::db::Session &sessao, common::Interacao &ui, AmbienteFolha ambiente, JanelasFolha &janelas,
           TDM1 &dm1)
    : Func(&sessao), Dependentes(&sessao), Socios(&sessao), Autonomos(&sessao), ProLabore(&sessao),
      ServAuton(&sessao), FunV(&sessao), Verbas(&sessao), CodVerba(&sessao), CodPVerb(&sessao), Verb(&sessao),
      TabINSS(&sessao), TabIRRF(&sessao), TabSalFam(&sessao), TabSalMin(&sessao), ClasseINSS(&sessao),
      Paga(&sessao), Pg(&sessao), FechPG(&sessao), PagF(&sessao), PgF(&sessao), FechPGF(&sessao), PagF2(&sessao),
      PgF2(&sessao), PagR(&sessao), PgR(&sessao), FechPGR(&sessao), Adiantamento(&sessao), PagQ(&sessao),
      PagC(&sessao), Fech(&sessao), CFerias(&sessao), Rescisao(&sessao), PSAC(&sessao), PontoEletronico(&sessao),
      Retencao11(&sessao), ContrCede(&sessao), Retencao11Hol(&sessao), SefipAdic(&sessao), CRPIRRF(&sessao),
      Toma(&sessao), Aloc(&sessao), ItgrCtbl(&sessao), LotD(&sessao), Diario(&sessao), PesqPlanCont(&sessao),
      HistCont(&sessao), Caixa(&sessao), TbMenuUsr1(&sessao), TbMenuUsr2(&sessao), Rltr_Texto(&sessao),
      Relatorios(&sessao), QuryRltr(&sessao), DemoContab(&sessao), QuryQlqrUso(&sessao), QuryCriaTb(&sessao),
      m_sessao(sessao), m_ui(ui), m_ambiente(std::move(ambiente)), m_janelas(janelas), m_dm1(dm1)
{
    configurar();
    ligarCadastros();
    ligarVerbasEAliquotas();
    ligarItens();
    ligarDocumentos();
    ligarIntegracao();
    m_dm1.LigarSegundoModulo(this);
    // Rótulos, máscaras e campos só de leitura dos dois módulos.
    std::vector<Dataset *> conjuntos = m_dm1.Conjuntos();
    for (Dataset *d : Conjuntos())
        conjuntos.push_back(d);
    AplicarExibicoesCampos(conjuntos);
}

TDM2::~TDM2() = default;

void TDM2::configurar()
{
    const QString &dados = m_ambiente.pastas.dados;
    apontarDm2(Func, QStringLiteral("Func"), dados, QStringLiteral("Func.DB"), QStringLiteral("CÓDIGO EMPRESA INDEX"));
    apontarDm2(Dependentes, QStringLiteral("Dependentes"), dados, QStringLiteral("Depen.DB"),
               QStringLiteral("EMPRESA FUNC INDEX"));
    apontarDm2(Socios, QStringLiteral("Socios"), dados, QStringLiteral("Socios.DB"), QStringLiteral("EMPRESA INDEX"));
    apontarDm2(Autonomos, QStringLiteral("Autonomos"), dados, QStringLiteral("Auton.DB"), QStringLiteral("EMPRESA INDEX"));
    apontarDm2(ProLabore, QStringLiteral("ProLabore"), dados, QStringLiteral("FolhProL.DB"),
               QStringLiteral("EMPRESA INDEX"));
    apontarDm2(ServAuton, QStringLiteral("ServAuton"), dados, QStringLiteral("FolhServ.DB"),
               QStringLiteral("EMPRESA INDEX"));
    apontarDm2(Verbas, QStringLiteral("Verbas"), dados, QStringLiteral("Verbas.DB"), QStringLiteral("CODIGO INDEX"));
    apontarDm2(CodVerba, QStringLiteral("CodVerba"), dados, QStringLiteral("Verbas.DB"), QStringLiteral("CODIGO INDEX"));
    apontarDm2(CodPVerb, QStringLiteral("CodPVerb"), dados, QStringLiteral("CodPVerb.DB"),
               QStringLiteral("COD PADRON VERBA"));
    apontarDm2(Verb, QStringLiteral("Verb"), dados, QStringLiteral("Verb.DB"), QStringLiteral("COD PADRON VERBA"));
    apontarDm2(TabINSS, QStringLiteral("TabINSS"), dados, QStringLiteral("Inss.DB"), QStringLiteral("COMP INDEX"));
    apontarDm2(TabIRRF, QStringLiteral("TabIRRF"), dados, QStringLiteral("Irrf.DB"), QStringLiteral("COMP INDEX"));
    apontarDm2(TabSalFam, QStringLiteral("TabSalFam"), dados, QStringLiteral("SalFam.DB"), QStringLiteral("COMP INDEX"));
    apontarDm2(TabSalMin, QStringLiteral("TabSalMin"), dados, QStringLiteral("SalMin.DB"), QStringLiteral("COMP INDEX"));
    apontarDm2(ClasseINSS, QStringLiteral("ClasseINSS"), dados, QStringLiteral("ClasINSS.DB"),
               QStringLiteral("DATA INDEX"));
    apontarDm2(PontoEletronico, QStringLiteral("PontoEletronico"), dados, QStringLiteral("Ponto.DB"));
    apontarDm2(Retencao11, QStringLiteral("Retencao11"), dados, QStringLiteral("Ret11.db"));
    apontarDm2(ContrCede, QStringLiteral("ContrCede"), dados, QStringLiteral("CtrCed.db"), QStringLiteral("CODIGO INDEX"));
    apontarDm2(Retencao11Hol, QStringLiteral("Retencao11Hol"), dados, QStringLiteral("HolImpr.db"),
               QStringLiteral("CODIGO FUNC INDEX"));
    apontarDm2(SefipAdic, QStringLiteral("SefipAdic"), dados, QStringLiteral("SefipAdi.DB"),
               QStringLiteral("CODIGO EMPRESA INDEX"));
    apontarDm2(CRPIRRF, QStringLiteral("CRPIRRF"), dados, QStringLiteral("CRPIRRF.db"));
    apontarDm2(ItgrCtbl, QStringLiteral("ItgrCtbl"), dados, QStringLiteral("ItgrCtbl.DB"),
               QStringLiteral("EMPR FUNC ORGM VERB INDEX"));
    apontarDm2(LotD, QStringLiteral("LotD"), dados, QStringLiteral("LotD.DB"), QStringLiteral("DATA LOTE INDEX"));
    apontarDm2(Diario, QStringLiteral("Diario"), dados, QStringLiteral("Diar.DB"), QStringLiteral("LOTE INDEX"));
    apontarDm2(PesqPlanCont, QStringLiteral("PesqPlanCont"), m_ambiente.pastaDadosFiscal, QStringLiteral("Cont.DB"));
    apontarDm2(HistCont, QStringLiteral("HistCont"), m_ambiente.pastaDadosFiscal, QStringLiteral("HistCont.db"));
    Caixa.setName(QStringLiteral("Caixa"));
    apontarDm2(TbMenuUsr1, QStringLiteral("TbMenuUsr1"), dados, QStringLiteral("MenuUsr1.db"));
    apontarDm2(TbMenuUsr2, QStringLiteral("TbMenuUsr2"), dados, QStringLiteral("MenuUsr2.db"), QStringLiteral("INDEX MENU"));
    apontarDm2(Rltr_Texto, QStringLiteral("Rltr_Texto"), dados, QStringLiteral("RltrTxt.db"));
    for (Query *q : {&Relatorios, &QuryRltr, &DemoContab, &QuryQlqrUso, &QuryCriaTb})
        q->setDatabaseName(dados);
    Relatorios.setName(QStringLiteral("Relatorios"));
    QuryRltr.setName(QStringLiteral("QuryRltr"));
    DemoContab.setName(QStringLiteral("DemoContab"));
    QuryQlqrUso.setName(QStringLiteral("QuryQlqrUso"));
    QuryCriaTb.setName(QStringLiteral("QuryCriaTb"));

    // Os manipuladores da empresa apontam para os modelos até a primeira empresa.
    for (const ManipuladorEmpresa &m : kManipuladores) {
        Table &t = this->*m.tabela;
        apontarDm2(t, QString(), dados, QString::fromLatin1(m.prefixo) + QStringLiteral(".DB"),
                   QString::fromLatin1(m.indice));
    }
    const std::pair<Table *, const char *> nomes[] = {
        {&Paga, "Paga"}, {&Pg, "Pg"},         {&FechPG, "FechPG"},   {&PagF, "PagF"}, {&PgF, "PgF"},
        {&FechPGF, "FechPGF"}, {&PagF2, "PagF2"}, {&PgF2, "PgF2"}, {&PagR, "PagR"},   {&PgR, "PgR"},
        {&FechPGR, "FechPGR"}, {&Adiantamento, "Adiantamento"}, {&PagQ, "PagQ"}, {&PagC, "PagC"},
        {&Fech, "Fech"}, {&FunV, "FunV"}, {&CFerias, "CFerias"}, {&Rescisao, "Rescisao"}, {&PSAC, "PSAC"},
        {&Toma, "Toma"}, {&Aloc, "Aloc"}};
    for (auto [t, nome] : nomes)
        t->setName(QString::fromLatin1(nome));

    // Detalhes da empresa atual e do funcionário atual.
    Table &empresas = m_dm1.Empresas;
    const QString codigo = campos::Codigo;
    const auto ligar = [](Table &detalhe, Dataset *mestre, const QString &m, const QString &d) {
        platform::logFailure(detalhe.setMasterSource(mestre, m, d), u"TDM2: ligação mestre-detalhe");
    };
    ligar(Func, &empresas, codigo, campos::Codigo_da_empresa);
    ligar(Socios, &empresas, codigo, campos::Codigo_da_empresa);
    ligar(Autonomos, &empresas, codigo, campos::Codigo_da_empresa);
    ligar(ProLabore, &empresas, codigo, campos::Codigo_da_empresa_SemAcento);
    ligar(ServAuton, &empresas, codigo, campos::Codigo_da_empresa_SemAcento);
    ligar(Retencao11, &empresas, codigo, campos::CodigoEmpresa);
    ligar(SefipAdic, &empresas, codigo, campos::CodigoEmpresa);
    ligar(CRPIRRF, &empresas, codigo, campos::CodgEmpresa);
    const QString empresaFuncionario = campos::Codigo_da_empresa + QLatin1Char(';') + campos::Codigo_do_funcionario;
    ligar(Dependentes, &Func, empresaFuncionario,
          campos::Codigo_da_empresa_SemAcento + QLatin1Char(';') + campos::Codigo_do_funcionario_SemAcento);
    ligar(FunV, &Func, empresaFuncionario, empresaFuncionario);
    ligar(PontoEletronico, &Func, empresaFuncionario, campos::CodigoEmpresa + QLatin1Char(';') + campos::CodigoFuncionario);
    // A configuração das verbas da integração contábil: as linhas do funcionário atual.
    ligar(ItgrCtbl, &Func, empresaFuncionario, campos::CodgEmpr + QLatin1Char(';') + campos::CodgFunc);
    for (Table *t : {&Paga, &PagF, &PagF2, &PgF2, &PagR, &PgR, &Adiantamento, &PagQ, &Pg, &PgF, &Fech})
        ligar(*t, &Func, campos::Codigo_do_funcionario, campos::Codigo_do_funcionario_SemAcento);
    for (Table *t : {&CFerias, &Rescisao})
        ligar(*t, &Func, campos::Codigo_do_funcionario, campos::Codigo_do_Funcionario);
    ligar(Verb, &CodPVerb, campos::CodigoPadronizacaoVerba, campos::CodigoPadronizacaoVerba);
    ligar(Diario, &LotD, campos::Lote, campos::Lote);
    ligar(TbMenuUsr2, &TbMenuUsr1, campos::UsoVorn, campos::IDMenuUsr1);
    ligar(Aloc, &Toma, campos::Competencia_SemAcento + QLatin1Char(';') + campos::Codigo_SemAcento,
          campos::Competencia_SemAcento + QLatin1Char(';') + campos::Codigo_SemAcento);
    platform::logFailure(Func.setFilter(QStringLiteral("[Situação]='01' or [Situação]='05' or [Situação]='07'")),
                         u"TDM2: filtro dos funcionários");
    platform::logFailure(Func.setFiltered(true), u"TDM2: filtro dos funcionários");
    platform::logFailure(Retencao11.setFilter(QStringLiteral("[ContratanteOuCedente]='1'")),
                         u"TDM2: filtro das retenções");
    platform::logFailure(Retencao11.setFiltered(true), u"TDM2: filtro das retenções");

    for (Table *t : {&Func, &Dependentes, &Socios, &Autonomos, &ProLabore, &ServAuton, &FunV, &Verbas, &CodVerba,
                     &CodPVerb, &Verb, &TabINSS, &TabIRRF, &TabSalFam, &TabSalMin, &ClasseINSS, &Paga, &Pg, &FechPG,
                     &PagF, &PgF, &FechPGF, &PagF2, &PgF2, &PagR, &PgR, &FechPGR, &Adiantamento, &PagQ, &PagC, &Fech,
                     &CFerias, &Rescisao, &PSAC, &PontoEletronico, &Retencao11, &ContrCede, &Retencao11Hol,
                     &SefipAdic, &CRPIRRF, &Toma, &Aloc, &ItgrCtbl, &PesqPlanCont})
        InstalarErroGravacao(*t, TipoErroGravacao::A, m_ui);
    for (Table *t : {&LotD, &Diario, &Caixa, &TbMenuUsr1, &TbMenuUsr2, &Rltr_Texto})
        InstalarErroGravacao(*t, TipoErroGravacao::B, m_ui);
}

std::vector<Dataset *> TDM2::Conjuntos()
{
    return {&CodPVerb, &Verbas, &Verb, &CodVerba, &ContrCede, &SefipAdic, &Retencao11, &Retencao11Hol, &FunV,
            &Socios, &Autonomos, &ProLabore, &ServAuton, &Dependentes, &CRPIRRF, &TbMenuUsr1, &TbMenuUsr2,
            &PontoEletronico, &TabINSS, &TabIRRF, &TabSalFam, &TabSalMin, &ClasseINSS, &FechPG, &Pg, &Paga,
            &FechPGR, &PgR, &PagR, &QuryRltr, &Fech, &FechPGF, &PgF, &PagF, &CFerias, &Adiantamento, &Relatorios,
            &PSAC, &Func, &PagF2, &PgF2, &PagQ, &PagC, &Rescisao, &Toma, &Aloc, &ItgrCtbl, &LotD, &Diario,
            &PesqPlanCont, &HistCont, &Caixa, &Rltr_Texto, &DemoContab, &QuryQlqrUso, &QuryCriaTb};
}

void TDM2::Reler()
{
    for (Dataset *d : Conjuntos())
        if (d->isActive() && d->state() == platform::db::DatasetState::Browse)
            platform::logFailure(d->refresh(), QString(QStringLiteral("TDM2 ") + d->name() + QStringLiteral(": releitura")));
}

QString TDM2::pastaEmpresa() const
{
    return m_codigoEmpresa.isEmpty() ? QString() : QDir(m_ambiente.pastas.dados).filePath(m_codigoEmpresa);
}

Status TDM2::ApontarEmpresa(const QString &codigo)
{
    if (!common::tabelas::CodigoEmpresaValido(codigo))
        return platform::makeError(QStringLiteral("Código de empresa inválido: ") + codigo,
                                   QStringLiteral("O código da empresa tem quatro letras ou algarismos."));
    m_codigoEmpresa = codigo;
    const QString pasta = pastaEmpresa();
    for (const ManipuladorEmpresa &m : kManipuladores) {
        Table &t = this->*m.tabela;
        auto nome = common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(m.prefixo), codigo);
        if (!nome)
            return nome.error();
        t.close();
        t.setDatabaseName(pasta);
        t.setTableName(*nome);
    }
    return {};
}

Status TDM2::ApontarCaixa(const QString &codigoFiscal, const QString &competencia)
{
    if (!common::tabelas::CodigoEmpresaValido(codigoFiscal))
        return platform::makeError(QStringLiteral("Código de empresa inválido: ") + codigoFiscal,
                                   QStringLiteral("O código da empresa tem quatro letras ou algarismos."));
    const bool forma = competencia.size() == 5 && competencia.at(2) == u'/'
                       && std::all_of(competencia.begin(), competencia.end(),
                                      [](QChar c) { return c == u'/' || (c >= u'0' && c <= u'9'); });
    if (!forma)
        return platform::makeError(QStringLiteral("Competência inválida: ") + competencia,
                                   QStringLiteral("A competência tem a forma MM/AA."));
    auto nome = common::tabelas::NomeArquivoEmpresa(QStringLiteral("Caix"), codigoFiscal);
    if (!nome)
        return nome.error();
    // O exercício da competência: "20" + os dois algarismos do ano.
    const QString exercicio = QStringLiteral("20") + competencia.mid(3, 2);
    Caixa.close();
    Caixa.setDatabaseName(QDir(m_ambiente.pastaDadosFiscal).filePath(exercicio));
    Caixa.setTableName(*nome);
    return Caixa.setIndexName(QStringLiteral("DATA E/S INDEX"));
}

Status TDM2::ApagarDadosFuncionario()
{
    if (!Func.isActive() || Func.isEmpty())
        return {};
    const QString empresa = Func.field(campos::Codigo_da_empresa).asString().trimmed();
    const QString funcionario = Func.field(campos::Codigo_do_funcionario).asString().trimmed();
    const QString &dados = m_ambiente.pastas.dados;
    std::vector<LinhasAApagar> alvos{
        {dados, QStringLiteral("DEPEN.DB"),
         {{campos::Codigo_da_empresa_SemAcento, empresa}, {campos::Codigo_do_funcionario_SemAcento, funcionario}}},
        {dados, QStringLiteral("AFASTAM.DB"), {{campos::CodgEmpr, empresa}, {campos::CodgFunc, funcionario}}},
        {dados, QStringLiteral("SALALTR.DB"), {{campos::CodgEmpr, empresa}, {campos::CodgFunc, funcionario}}},
        {dados, QStringLiteral("GRFC.DB"), {{campos::CodgEmpr, empresa}, {campos::CodgFunc, funcionario}}},
        {dados, QStringLiteral("PONTO.DB"),
         {{campos::CodigoEmpresa, empresa}, {campos::CodigoFuncionario, funcionario}}},
        {dados, QStringLiteral("CRPIRRF.DB"), {{campos::CodgEmpresa, empresa}, {campos::CodgFunc, funcionario}}},
    };
    // As tabelas da empresa: o código entra no nome do arquivo só depois de conferido.
    if (common::tabelas::CodigoEmpresaValido(empresa)) {
        const QString pasta = QDir(dados).filePath(empresa);
        const std::pair<const char *, QString> daEmpresa[] = {
            {"Paga", campos::Codigo_do_funcionario_SemAcento}, {"PagN", campos::Codigo_do_funcionario_SemAcento},
            {"PagF", campos::Codigo_do_funcionario_SemAcento}, {"PgF2", campos::Codigo_do_funcionario_SemAcento},
            {"PagR", campos::Codigo_do_funcionario_SemAcento}, {"PagD", campos::Codigo_do_funcionario_SemAcento},
            {"PgD2", campos::Codigo_do_funcionario_SemAcento}, {"PagQ", campos::Codigo_do_funcionario_SemAcento},
            {"Fech", campos::Codigo_do_funcionario_SemAcento}, {"Feri", campos::Codigo_do_Funcionario},
            {"Resc", campos::Codigo_do_Funcionario},          {"FunV", campos::Codigo_do_funcionario}};
        for (const auto &[prefixo, campo] : daEmpresa) {
            auto nome = common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), empresa);
            if (!nome)
                return nome.error();
            alvos.push_back({pasta, *nome, {{campo, funcionario}}});
        }
    }
    return ApagarJuntos(m_sessao, alvos);
}

QString TDM2::TextoDataNotaObrigatoria()
{
    return QStringLiteral("Data de emissão da nota fiscal não informada corretamente.");
}

QString TDM2::TextoListagemEmUso()
{
    return QStringLiteral("A tabela das listagens está sendo usada por outra estação.\r"
                          "Aguarde o fim da outra listagem e tente novamente.");
}

platform::Result<std::unique_ptr<platform::db::TableLock>> TDM2::ReservarRltrTexto()
{
    auto caminho = m_sessao.tablePath(Rltr_Texto.databaseName(), Rltr_Texto.tableName());
    if (!caminho)
        return caminho.error();
    auto trava = platform::db::TableLock::acquire(*caminho);
    if (!trava) {
        if (platform::db::isError(trava.error(), platform::db::DbErrorCode::Busy))
            m_ui.informar(TextoListagemEmUso());
        return trava.error();
    }
    return std::move(*trava);
}

} // namespace folha::dados
