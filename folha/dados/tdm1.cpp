// Primeiro módulo de dados da folha: tabelas do sistema e as suas regras de gravação.
#include "folha/dados/tdm1.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "common/tabelas/reparotabela.h"
#include "folha/dados/regrasgravacao.h"
#include "folha/dados/tdm2.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/errors/logfailure.h"
#include "platform/settings/registry.h"

#include <QDir>
#include <QFileInfo>

namespace folha::dados {

namespace campos = folha::campos;
using platform::db::DatasetState;

namespace {

/// O campo `nome` de `ds`, ou nullptr quando o arquivo não o tem.
platform::db::Field *campoDm1(Dataset &ds, const QString &nome)
{
    return ds.findField(nome);
}

// A field the file lacks is skipped silently, so the event handlers can set defaults on tables
// whose structure is older or different without failing.
void definirDm1(Dataset &ds, const QString &nome, const QVariant &valor)
{
    if (auto *f = campoDm1(ds, nome))
        f->setValue(valor);
}

// An absent field reads as empty text, so callers cannot tell it from an empty one; those that
// must do so use campoDm1 and test the pointer.
QString textoDm1(Dataset &ds, const QString &nome)
{
    auto *f = campoDm1(ds, nome);
    return f ? f->asString() : QString();
}

// This only sets the name, folder, file and index; nothing is opened. A refused index is logged
// and the setup goes on, so one bad index does not stop the module from being built.
void apontarDm1(Table &t, const QString &nome, const QString &pasta, const QString &arquivo,
                const QString &indice = {})
{
    t.setName(nome);
    t.setDatabaseName(pasta);
    t.setTableName(arquivo);
    if (!indice.isEmpty())
        platform::logFailure(t.setIndexName(indice), u"TDM1: índice");
}

} // namespace

// The session, the user interface and the windows are kept by reference and are used later from
// inside the events, so they must outlive the module. The environment is moved into the module.
// The tables leave here configured and with their events attached, but closed, and without the
// employee link, which waits for LigarSegundoModulo.
TDM1::TDM1(platform::db::Session &sessao, common::Interacao &ui, AmbienteFolha ambiente, JanelasFolha &janelas)
    : Contador(&sessao), Arquivos(&sessao), Codigos(&sessao), Empresas(&sessao), Nacion(&sessao), CBO(&sessao),
      Vinculo(&sessao), Munic(&sessao), NatJur(&sessao), TPADM(&sessao), Instrucao(&sessao), Deslig(&sessao),
      GRFC(&sessao), Info1(&sessao), Info2(&sessao), CadSind(&sessao), DARFSimples(&sessao), DARFNormal(&sessao),
      TbMailing(&sessao), TbGrpMail(&sessao), TbEmail(&sessao), Historic(&sessao), ContasCx(&sessao),
      Afastam(&sessao), SalAltr(&sessao), CrossTab(&sessao), QuryQlqrUso(&sessao), m_sessao(sessao), m_ui(ui),
      m_ambiente(std::move(ambiente)), m_janelas(janelas)
{
    configurar();
    ligarEventos();
}

TDM1::~TDM1() = default;

// ModulosDadosFolha relies on this list to find the tables its fixed sequences do not name. A
// dataset added to the class must be added here too, or maintenance may leave its file open.
std::vector<Dataset *> TDM1::Conjuntos()
{
    return {&Empresas, &Contador, &CadSind, &Nacion, &CBO,       &Vinculo,     &Munic,      &NatJur,
            &TPADM,    &Instrucao, &Deslig, &Info1,  &Info2,     &Afastam,     &SalAltr,    &Codigos,
            &Arquivos, &GRFC,      &DARFSimples, &DARFNormal, &TbMailing, &TbGrpMail, &TbEmail, &Historic,
            &ContasCx, &CrossTab,  &QuryQlqrUso};
}

// Three folders are in play: most tables sit in the data folder, Arquivos, Info1 and Info2 in the
// installation folder, and Historic and ContasCx in the fiscal data folder. A table pointed at the
// wrong one would look for its file elsewhere.
void TDM1::configurar()
{
    const QString &dados = m_ambiente.pastas.dados;
    const QString &instalacao = m_ambiente.pastas.instalacao;
    apontarDm1(Contador, QStringLiteral("Contador"), dados, QStringLiteral("CONTADOR.DB"));
    apontarDm1(Arquivos, QStringLiteral("Arquivos"), instalacao, QStringLiteral("Arquivos.DB"));
    // Codigos and Empresas open the same file as separate tables, each with its own current row.
    // Moving through Codigos therefore does not change the company in use, which CodigoEmpresa()
    // reads from Empresas.
    apontarDm1(Codigos, QStringLiteral("Codigos"), dados, QStringLiteral("EMPRESAS.DB"));
    apontarDm1(Empresas, QStringLiteral("Empresas"), dados, QStringLiteral("EMPRESAS.DB"), QStringLiteral("CODIGO INDEX"));
    apontarDm1(Nacion, QStringLiteral("Nacion"), dados, QStringLiteral("Nacion.DB"));
    apontarDm1(CBO, QStringLiteral("CBO"), dados, QStringLiteral("CBO.DB"));
    apontarDm1(Vinculo, QStringLiteral("Vinculo"), dados, QStringLiteral("Vinculo.DB"));
    apontarDm1(Munic, QStringLiteral("Munic"), dados, QStringLiteral("Munic.DB"));
    apontarDm1(NatJur, QStringLiteral("NatJur"), dados, QStringLiteral("NatJur.DB"));
    apontarDm1(TPADM, QStringLiteral("TPADM"), dados, QStringLiteral("TPADM.DB"));
    apontarDm1(Instrucao, QStringLiteral("Instrucao"), dados, QStringLiteral("Instruc.DB"));
    apontarDm1(Deslig, QStringLiteral("Deslig"), dados, QStringLiteral("Deslig.DB"));
    apontarDm1(GRFC, QStringLiteral("GRFC"), dados, QStringLiteral("GRFC.db"), QStringLiteral("CODGEMPR INDEX"));
    apontarDm1(Info1, QStringLiteral("Info1"), instalacao, QStringLiteral("Info1.db"));
    apontarDm1(Info2, QStringLiteral("Info2"), instalacao, QStringLiteral("Info2.db"));
    apontarDm1(CadSind, QStringLiteral("CadSind"), dados, QStringLiteral("CadSind.db"));
    apontarDm1(DARFSimples, QStringLiteral("DARFSimples"), dados, QStringLiteral("DARFSimp.db"));
    apontarDm1(DARFNormal, QStringLiteral("DARFNormal"), dados, QStringLiteral("DARFNorm.db"));
    apontarDm1(TbMailing, QStringLiteral("TbMailing"), dados, QStringLiteral("Mailing.DB"));
    apontarDm1(TbGrpMail, QStringLiteral("TbGrpMail"), dados, QStringLiteral("GrpMail.db"));
    apontarDm1(TbEmail, QStringLiteral("TbEmail"), dados, QStringLiteral("Email.DB"));
    apontarDm1(Historic, QStringLiteral("Historic"), m_ambiente.pastaDadosFiscal, QStringLiteral("Historic.DB"));
    apontarDm1(ContasCx, QStringLiteral("ContasCx"), m_ambiente.pastaDadosFiscal, QStringLiteral("ContaCx.db"));
    apontarDm1(Afastam, QStringLiteral("Afastam"), dados, QStringLiteral("Afastam.db"), QStringLiteral("INDEX"));
    apontarDm1(SalAltr, QStringLiteral("SalAltr"), dados, QStringLiteral("SalAltr.db"), QStringLiteral("INDEX_DATA"));
    apontarDm1(CrossTab, QStringLiteral("CrossTab"), dados, QStringLiteral("CROSSTAB.DB"));
    // The query receives only a name and a folder; its SQL has to be set by whoever uses it.
    QuryQlqrUso.setName(QStringLiteral("QuryQlqrUso"));
    QuryQlqrUso.setDatabaseName(dados);

    const auto mascara = [](Table &t, const QString &campo, const QString &m) { t.fieldDisplay(campo).editMask = m; };
    mascara(Empresas, campos::UF, QStringLiteral(">a>a;0;_"));
    mascara(Empresas, campos::Cep, QStringLiteral("99.999-999;0;_"));
    // O telefone sem máscara: o cadastro aceita "(11) 3333-4444", "011 3333-4444",
    // "11 93333-4444" ou só os algarismos, e confere o DDD e o número ao sair do campo.
    mascara(Empresas, campos::CGC_MF, QStringLiteral("99.999.999/9999-99;0;_"));
    mascara(Empresas, campos::Inicio_Atividade, QStringLiteral("!99/99/0000;1;_"));
    mascara(Contador, campos::Cep, QStringLiteral("99.999-999;0;_"));
    mascara(Contador, campos::Estado, QStringLiteral(">a>a;0;_"));
    mascara(Contador, campos::Estado_2, QStringLiteral(">a>a;0;_"));
    mascara(Contador, campos::CPF, QStringLiteral("999.999.999-99;1;_"));

    for (Table *t : {&Empresas, &Codigos, &Contador, &Arquivos, &Nacion, &CBO, &Vinculo, &Munic, &NatJur, &TPADM,
                     &Instrucao, &Deslig, &GRFC})
        InstalarErroGravacao(*t, TipoErroGravacao::A, m_ui);
    // With type B the handler shows no message of its own after a failed repair: the failure goes
    // back to the code that asked for the post. Each table of the module belongs to exactly one of
    // the three groups, and a new one must be placed in the group whose message fits it.
    for (Table *t : {&TbMailing, &TbGrpMail, &TbEmail, &Afastam, &SalAltr, &Info1, &Info2, &ContasCx, &Historic,
                     &DARFSimples, &DARFNormal, &CrossTab})
        InstalarErroGravacao(*t, TipoErroGravacao::B, m_ui);
    // CadSind stands alone because its key failure is reported as a CNPJ already registered, with
    // no attempt to correct a counter.
    InstalarErroGravacao(CadSind, TipoErroGravacao::C, m_ui);
}

// The second module is not owned, only remembered. Passing null clears the pointer and returns
// before the links are touched, and the insert events then stop filling in employee data because
// they test m_dm2.
void TDM1::LigarSegundoModulo(TDM2 *dm2)
{
    m_dm2 = dm2;
    if (!dm2)
        return;
    // Master and detail fields are paired by position: Codigo_da_empresa with CodgEmpr, then
    // Codigo_do_funcionario with CodgFunc. Changing the order in one string requires the same
    // change in the other.
    const QString mestre = campos::Codigo_da_empresa + QLatin1Char(';') + campos::Codigo_do_funcionario;
    const QString detalhe = campos::CodgEmpr + QLatin1Char(';') + campos::CodgFunc;
    for (Table *t : {&GRFC, &Afastam, &SalAltr})
        platform::logFailure(t->setMasterSource(&dm2->Func, mestre, detalhe), u"TDM1: ligação ao funcionário");
}

// The handlers capture this and some reach Func through m_dm2, which may still be null when they
// are attached; that is why each one tests it when it runs and not here.
void TDM1::ligarEventos()
{
    // Gravações e exclusões das tabelas compartilhadas vão ao disco e são relidas.
    for (Table *t : {&Contador, &Arquivos, &Codigos, &Empresas, &DARFSimples, &DARFNormal}) {
        // The success status is fixed: when the reread fails, SalvaRede logs it and the post,
        // already done, is not reported as failed.
        t->events().afterPost = [this](Dataset &ds) {
            SalvaRede(ds);
            EsvaziarBuffer(ds);
            return Status();
        };
        // Deletion follows the same path, since ApagaRede ends in SalvaRede.
        t->events().afterDelete = [this](Dataset &ds) {
            ApagaRede(ds);
            EsvaziarBuffer(ds);
            return Status();
        };
    }
    const auto soZerar = [this](Dataset &ds) {
        ZerarCampos(ds);
        return Status();
    };
    Arquivos.events().beforePost = soZerar;
    CrossTab.events().beforePost = soZerar;
    GRFC.events().beforePost = soZerar;
    Afastam.events().beforePost = soZerar;

    // For types "1" and "2" the number is filled with zeros on the left up to 14 characters:
    // "12345678901" becomes "00012345678901". Longer texts are not cut, and an empty one becomes
    // fourteen zeros. Other types are saved as typed.
    Contador.events().beforePost = [this](Dataset &ds) {
        ZerarCampos(ds);
        const QString tipo = textoDm1(ds, campos::TipodeInscricaoResp);
        const QString cgc = textoDm1(ds, campos::CGC_CEI);
        if ((tipo == QStringLiteral("1") || tipo == QStringLiteral("2")) && cgc.size() < 14)
            definirDm1(ds, campos::CGC_CEI, cgc.rightJustified(14, QLatin1Char('0')));
        return Status();
    };

    // The structure check runs before the file is opened and its status is returned as the result
    // of the event. Without an update object attached the check is skipped. The cast is valid
    // because this handler is attached only to Empresas, which is a Table.
    Empresas.events().beforeOpen = [this](Dataset &ds) {
        return m_atualizacao ? m_atualizacao->VerificarAlteracoesEstrutura(static_cast<Table &>(ds),
                                                                            QStringLiteral("EMPRESAS.DB"))
                             : Status();
    };
    // Opening puts the cursor on the company recorded in the settings, or on "0001" when there are
    // no settings or no entry. This matters beyond the screen: CodigoEmpresa(), PastaEmpresa() and
    // the deletion all work on the current row.
    Empresas.events().afterOpen = [this](Dataset &ds) {
        const QString ultima = m_ambiente.configuracao
                                   ? m_ambiente.configuracao->readString(u"Tabelas", u"UltmEmpresa", QStringLiteral("0001"))
                                   : QStringLiteral("0001");
        auto achou = ds.locate(campos::Codigo, {ultima});
        // A failed search and a search that finds nothing are treated alike: both fall back to the
        // first row, and an error there is only logged.
        if (!achou || !*achou)
            platform::logFailure(ds.first(), u"TDM1: primeira empresa");
        return Status();
    };
    // The code becomes editable here and is locked again by empresasAntesDeGravar once the new row
    // passes its checks.
    Empresas.events().afterInsert = [this](Dataset &ds) {
        if (m_janelas.cadastroEmpresaAberto())
            m_janelas.liberarCodigoEmpresa(true);
        definirDm1(ds, campos::RAIS_Prefixo, QStringLiteral("01"));
        definirDm1(ds, campos::ParticipaPAT, QStringLiteral("N"));
        // ZerarCampos would also turn these into true when saving, if still empty. Setting them
        // now lets the user see the values and change them before that.
        for (const auto &c : {campos::Empresa_optante_Simples, campos::FGTS_em_disquete, campos::RAIS_em_disquete,
                              campos::CAGED_em_disquete})
            definirDm1(ds, c, true);
        return Status();
    };
    Empresas.events().beforePost = [this](Dataset &ds) { return empresasAntesDeGravar(ds); };
    Empresas.events().beforeDelete = [this](Dataset &ds) { return empresasAntesDeApagar(ds); };

    // The new row takes the same two codes that link GRFC to Func, so it belongs to the employee
    // currently selected. With Func closed or not linked, the codes are left for someone else to
    // fill in.
    GRFC.events().afterInsert = [this](Dataset &ds) {
        if (m_dm2 && m_dm2->Func.isActive()) {
            definirDm1(ds, campos::CodgEmpr, m_dm2->Func.field(campos::Codigo_da_empresa).asString());
            definirDm1(ds, campos::CodgFunc, m_dm2->Func.field(campos::Codigo_do_funcionario).asString());
        }
        return Status();
    };
    // Zeroing comes first and the identification afterwards, so the codes and names copied from
    // the current company and employee are what remains in the row. The names are copies: a later
    // change in the registers does not alter rows already saved.
    const auto dadosDoFuncionario = [this](Dataset &ds) {
        ZerarCampos(ds);
        definirDm1(ds, campos::CodgEmpr, CodigoEmpresa());
        definirDm1(ds, campos::NomeEmpr, textoDm1(Empresas, campos::Razao_Social));
        if (m_dm2 && m_dm2->Func.isActive()) {
            definirDm1(ds, campos::CodgFunc, m_dm2->Func.field(campos::Codigo_do_funcionario).asString());
            definirDm1(ds, campos::NomeFunc, m_dm2->Func.field(campos::Nome).asString());
        }
        return Status();
    };
    Afastam.events().afterInsert = dadosDoFuncionario;
    SalAltr.events().afterInsert = dadosDoFuncionario;
    SalAltr.events().beforePost = [this](Dataset &ds) {
        ZerarCampos(ds);
        auto *data = campoDm1(ds, campos::Data);
        // ZerarCampos leaves dates alone, so a date not typed is still null here and can be
        // refused. A file without the field is refused in the same way.
        if (!data || data->isNull()) {
            m_ui.informar(QStringLiteral("Data do reajuste não informada corretamente."));
            return Status(platform::db::abortError());
        }
        auto *salario = campoDm1(ds, campos::SalarioBase);
        // ZerarCampos has already turned an empty money value into 0, so one comparison refuses
        // both a blank salary and a typed zero.
        if (!salario || salario->asCurrency() == platform::text::Currency()) {
            m_ui.informar(QStringLiteral("Salário Base em vigor não informado corretamente."));
            // The abort status stops the post after the user has seen the specific message, so
            // there is no need for a second one.
            return Status(platform::db::abortError());
        }
        return Status();
    };
}

QString TDM1::TextoCodigoObrigatorio()
{
    return QStringLiteral("O campo código é de preenchimento obrigatório.");
}

QString TDM1::TextoCodigoInvalido()
{
    return QStringLiteral("O código da empresa deve ter quatro letras ou algarismos.");
}

QString TDM1::TextoCodigoRepetido()
{
    return QStringLiteral("Código já existente.");
}

QString TDM1::TextoCodigoGravado()
{
    return QStringLiteral("O código de uma empresa já gravada não pode ser alterado.");
}

// This answers whether a company other than the one being edited uses the code, by reading the
// file from the first row to the last. The comparison ignores case, so "ab01" collides with
// "AB01": both would name the same folder on a file system that does not distinguish case.
bool TDM1::codigoEmUsoPorOutra(const QString &codigo)
{
    // Outro objeto sobre o mesmo arquivo, para não mover Empresas nem Codigos.
    Table outras(&m_sessao);
    outras.setDatabaseName(Empresas.databaseName());
    outras.setTableName(Empresas.tableName());
    if (!outras.open())
        return false;
    const bool inserindo = Empresas.state() == DatasetState::Insert;
    const qint64 numero = Empresas.field(campos::NUMEMPRESA).asInteger();
    for (Status s = outras.first(); s && !outras.eof(); s = outras.next()) {
        if (outras.field(campos::Codigo).asString().trimmed().compare(codigo, Qt::CaseInsensitive) != 0)
            continue;
        // On insertion the row is not in the file yet, so any match is another company. When
        // editing, the company's own saved row also matches, and NUMEMPRESA is what tells it
        // apart.
        if (inserindo || outras.field(campos::NUMEMPRESA).asInteger() != numero)
            return true;
    }
    return false;
}

// Values are normalised first and the code is checked afterwards, from the cheapest test to the
// scan of the whole file. Every refusal shows its own message and returns the abort status, so the
// row is not saved and the user can correct it.
Status TDM1::empresasAntesDeGravar(Dataset &ds)
{
    ZerarCampos(ds);
    // These percentages are tested as text because ZerarCampos fills only numeric, money and
    // logical fields; one kept as text would otherwise be saved blank.
    for (const auto &c : {campos::Percentual_de_Empregador, campos::Percentual_de_Autonomos,
                          campos::Percentual_de_Terceiros, campos::Percentual_de_SAT})
        if (auto *f = campoDm1(ds, c); f && f->asString().isEmpty())
            f->setAsString(QStringLiteral("0"));
    // Only the first three characters are kept: "1150" is saved as "115", and shorter values pass
    // unchanged.
    if (auto *f = campoDm1(ds, campos::CodRecSefip); f && f->asString().size() > 3)
        f->setAsString(f->asString().left(3));
    const QString codigo = textoDm1(ds, campos::Codigo).trimmed();
    if (codigo.isEmpty()) {
        m_ui.mensagem(TextoCodigoObrigatorio());
        return platform::db::abortError();
    }
    // O código vira pasta e nome de arquivo: só quatro letras ou algarismos, e de uma
    // empresa só.
    if (!common::tabelas::CodigoEmpresaValido(codigo)) {
        m_ui.mensagem(TextoCodigoInvalido());
        return platform::db::abortError();
    }
    // O código gravado nomeia a pasta da empresa, os seus arquivos e os seus
    // funcionários: mudado, a empresa os perderia.
    if (ds.state() == DatasetState::Edit) {
        // The value the row had before editing is compared with the new one, both without outer
        // blanks and with case taken into account, so changing "ab01" to "AB01" is refused too. A
        // saved row whose code was blank may still receive one.
        const QVariant antes = ds.field(campos::Codigo).oldValue();
        const QString gravado = antes.isValid() ? antes.toString().trimmed() : QString();
        if (!gravado.isEmpty() && gravado != codigo) {
            m_ui.mensagem(TextoCodigoGravado());
            return platform::db::abortError();
        }
    }
    if (codigoEmUsoPorOutra(codigo)) {
        m_ui.mensagem(TextoCodigoRepetido());
        return platform::db::abortError();
    }
    // Locking comes last so that a refused code stays editable for the user to fix.
    if (ds.state() == DatasetState::Insert && m_janelas.cadastroEmpresaAberto())
        m_janelas.liberarCodigoEmpresa(false);
    return {};
}

// This runs while the company row still exists, which is what lets ApagarDadosEmpresa read its
// code. Returning the abort status, whether the user declined or the cleanup failed, keeps the
// company row, so its data never loses the record that leads to it.
Status TDM1::empresasAntesDeApagar(Dataset &ds)
{
    if (!m_ui.simCancelar(QStringLiteral("Tem certeza que deseja apagar todas as tabelas\rda empresa ")
                          + textoDm1(ds, campos::Razao_Social) + QStringLiteral(" ?")))
        return platform::db::abortError();
    m_janelas.andamentoExclusaoEmpresa(0);
    const Status s = ApagarDadosEmpresa();
    // The bar has no intermediate steps: it jumps to 100 on success or stays at 0 on failure, and
    // the next call resets it for the following use.
    m_janelas.andamentoExclusaoEmpresa(s ? 100 : 0);
    m_janelas.andamentoExclusaoEmpresa(0);
    if (!s) {
        m_ui.erro(QStringLiteral("Não foi possível apagar a empresa. Nada foi apagado.\r\rMensagem para suporte: ")
                  + s.error().message + (s.error().context.isEmpty() ? QString() : u' ' + s.error().context));
        return platform::db::abortError();
    }
    return {};
}

// The work is tied to the current row of Empresas, whose own record is not among the targets: it
// goes with the deletion that triggered this. Without a current company, or with a blank code, the
// function returns success with nothing removed.
Status TDM1::ApagarDadosEmpresa()
{
    const QString codigo = CodigoEmpresa();
    if (codigo.isEmpty())
        return {};
    const QString &dados = m_ambiente.pastas.dados;
    // Each target gets a single condition, the company code, under the field name that particular
    // file uses. Those names differ from file to file, so a new table must be added with its own
    // spelling.
    const auto linhas = [&](const char *arquivo, const QString &campo) {
        return LinhasAApagar{dados, QString::fromLatin1(arquivo), {{campo, codigo}}};
    };
    const std::vector<LinhasAApagar> alvos{
        linhas("FUNC.DB", campos::Codigo_da_empresa),        linhas("DEPEN.DB", campos::Codigo_da_empresa_SemAcento),
        linhas("AFASTAM.DB", campos::CodgEmpr),              linhas("SALALTR.DB", campos::CodgEmpr),
        linhas("GRFC.DB", campos::CodgEmpr),                 linhas("PONTO.DB", campos::CodigoEmpresa),
        linhas("SOCIOS.DB", campos::Codigo_da_empresa),      linhas("AUTON.DB", campos::Codigo_da_empresa),
        linhas("FOLHPROL.DB", campos::Codigo_da_empresa_SemAcento),
        linhas("FOLHSERV.DB", campos::Codigo_da_empresa_SemAcento),
        linhas("RET11.DB", campos::CodigoEmpresa),           linhas("CRPIRRF.DB", campos::CodgEmpresa),
        linhas("SEFIPADI.DB", campos::CodigoEmpresa),
    };
    // Os arquivos da pasta da empresa: só com um código de quatro letras ou algarismos
    // se chega a uma pasta.
    QStringList arquivos;
    // An invalid code yields an empty path, and then only rows are deleted. Without this test,
    // QDir would take the empty path as the current directory and files there could be gathered.
    const QString pasta = PastaEmpresa();
    if (!pasta.isEmpty()) {
        // The session lets go of the folder first, because files it still holds open could not be
        // set aside by ApagarJuntos.
        m_sessao.closeFolder(pasta);
        const QString sufixo = codigo + QStringLiteral(".DB");
        // Only files directly in the folder whose names end in the code plus ".DB" are taken, in
        // any case: for company 0001, a name ending in "0001.db" matches, while one ending in
        // "0001.txt" stays. The folder itself is not removed.
        for (const QFileInfo &info : QDir(pasta).entryInfoList(QDir::Files))
            if (info.fileName().endsWith(sufixo, Qt::CaseInsensitive))
                arquivos << info.absoluteFilePath();
    }
    const Status s = ApagarJuntos(m_sessao, alvos, arquivos);
    // The second module is reread on success and on failure alike, after its files were worked on
    // through other table objects. The status is kept aside so that the reread does not hide the
    // result of the deletion.
    if (m_dm2)
        m_dm2->Reler();
    return s;
}

// Empty text means there is no current company, either because the table is closed or because it
// has no rows; callers treat that as nothing to do. The const_cast is there because field() is not
// const, and the row is only read.
QString TDM1::CodigoEmpresa() const
{
    if (!Empresas.isActive() || Empresas.isEmpty())
        return {};
    return const_cast<Table &>(Empresas).field(campos::Codigo).asString().trimmed();
}

// The path is the data folder plus the code, such as "0001" inside it. An empty return means the
// code is not valid as a folder name. Whether the folder exists is not checked.
QString TDM1::PastaEmpresa() const
{
    const QString codigo = CodigoEmpresa();
    if (!common::tabelas::CodigoEmpresaValido(codigo))
        return {};
    return QDir(m_ambiente.pastas.dados).filePath(codigo);
}

// The namespace qualifier is essential: without it the name would resolve to this same method and
// recurse without end. The parameter called `dados` does not get in the way, because a name before
// :: is looked up only among namespaces and types.
void TDM1::ZerarCampos(Dataset &dados) { dados::ZerarCampos(dados); }

void TDM1::TirarEspacosInicioFim(Dataset &dados) { dados::TirarEspacosInicioFim(dados); }

// This shows the same text as the handler set by InstalarErroGravacao, but without trying to
// repair the key or deciding what the post does next.
void TDM1::PostError_Global(const Table &tabela, const platform::Error &erro)
{
    m_ui.informar(common::tabelas::TextoErroGravacao(tabela, erro));
}

// The reread happens only when the dataset is at rest; one that is closed, or has a row in edit or
// insertion, is left as it is. A failure goes to the log with the table's name and does not reach
// the caller.
void TDM1::SalvaRede(Dataset &dados)
{
    if (dados.state() == DatasetState::Browse)
        platform::logFailure(dados.refresh(), QString(QStringLiteral("TDM1 ") + dados.name() + QStringLiteral(": releitura")));
}

void TDM1::ApagaRede(Dataset &dados)
{
    SalvaRede(dados);
}

void TDM1::EsvaziarBuffer(Dataset &)
{
    // Cada gravação e cada exclusão já estão no disco quando a sua transação termina.
}

} // namespace folha::dados
