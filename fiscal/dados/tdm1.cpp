// As tabelas do sistema do programa fiscal e as regras dos seus registros.
#include "fiscal/dados/tdm1.h"
#include "common/tabelas/apagararquivos.h"
#include "fiscal/tabelas/campos.h"
#include "platform/errors/logfailure.h"
#include "fiscal/regras/camposregras.h"
#include "fiscal/regras/codigoacesso.h"

#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/errosgravacao.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/errors.h"
#include "platform/db/filelocks.h"
#include "platform/db/tablefile.h"
#include "platform/plain/currency.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace fiscal::dados {

using platform::Status;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::db::FieldKind;
using platform::db::Table;
using platform::text::Currency;

namespace {

// Key field of Empresas, used both to search for a company and as the master side of the links
// made in configurarTabelas.
const QString kCodigo = fiscal::campos::Codigo;

// Spaces alone count as blank here, unlike a plain isEmpty() on the field text.
bool vazio(const QString &texto) { return texto.trimmed().isEmpty(); }

/// Campo pelo nome; nullptr quando a tabela não o tem (arquivo antigo ainda sem o campo).
platform::db::Field *campo(Dataset &ds, const QString &nome) { return ds.findField(nome); }

// Supplies a default without overwriting: a field that already holds visible text keeps it, and a
// field the table lacks is skipped. A value made up of spaces is replaced.
void seVazio(Dataset &ds, const QString &nome, const QString &valor)
{
    if (auto *f = campo(ds, nome); f && vazio(f->asString()))
        f->setAsString(valor);
}

// Overwrites whatever the field holds, so it suits new records. An invalid QVariant passes through
// as the value, which TbMailing uses to clear fields.
void definir(Dataset &ds, const QString &nome, const QVariant &valor)
{
    if (auto *f = campo(ds, nome))
        f->setValue(valor);
}

// A missing field reads the same as an empty one, so a caller cannot tell the two apart.
// EmpresasBeforePost, for instance, reports both as a code not filled in.
QString texto(Dataset &ds, const QString &nome)
{
    auto *f = campo(ds, nome);
    return f ? f->asString() : QString();
}

} // namespace

// Hands the work to regras::ZerarCampos, which gets a callback for its messages instead of the
// Interacao itself. The callback holds ui by reference.
void ZerarCampos(Dataset &dataset, common::Interacao &ui)
{
    regras::ZerarCampos(dataset, [&ui](const QString &texto) { ui.informar(texto); });
}

bool CodigoReservadoCaixa(const QString &codigo)
{
    // The match is exact text: "0001" is reserved, while "1" or " 0001" is not. Built once, on the
    // first call.
    static const QStringList reservados{QStringLiteral("0000"), QStringLiteral("0001"), QStringLiteral("0002"),
                                        QStringLiteral("0003")};
    return reservados.contains(codigo);
}

// Puts a semicolon at both ends of the group list: "3" becomes "3;" and then ";3;", and "3;5"
// becomes ";3;5;". With both ends closed, group 3 can be searched for as ";3;" without also
// matching 13. An empty list stays empty instead of turning into a lone separator, and a list
// already in this form comes back unchanged.
QString NormalizarGruposMailing(const QString &grupos)
{
    if (grupos.isEmpty())
        return grupos;
    QString r = grupos;
    if (!r.contains(QLatin1Char(';')))
        r += QLatin1Char(';');
    // When the step above has just added the separator this test fails, so it is not doubled. This
    // one serves lists such as "3;5", which have a separator inside but not at the end.
    if (!r.endsWith(QLatin1Char(';')))
        r += QLatin1Char(';');
    if (!r.startsWith(QLatin1Char(';')))
        r.prepend(QLatin1Char(';'));
    return r;
}

// --- o módulo ----------------------------------------------------------------------

TDM1::TDM1(platform::db::Session &sessao, common::Interacao &ui, ContextoDM1 contexto)
    : m_sessao(sessao), m_ui(ui), m_contexto(std::move(contexto)), m_empresas(&sessao), m_codigos(&sessao),
      m_contador(&sessao), m_cfop(&sessao), m_novoCfop(&sessao), m_cfopFat(&sessao), m_cfopFatD(&sessao),
      m_cfopComp(&sessao), m_cfopComD(&sessao), m_arquivos(&sessao), m_fornecedores(&sessao), m_fornAlt(&sessao),
      m_darfSimples(&sessao), m_darfNormal(&sessao), m_gare(&sessao), m_historic(&sessao), m_contasCx(&sessao),
      m_nfMod(&sessao), m_mapaFiscal(&sessao), m_unddMdda(&sessao), m_mailing(&sessao), m_grpMail(&sessao),
      m_email(&sessao), m_ieStUf(&sessao), m_munic(&sessao), m_paises(&sessao), m_sitDocF(&sessao), m_natZ(&sessao),
      m_infC(&sessao), m_obsv(&sessao), m_cadEcf(&sessao), m_spedPrmt(&sessao), m_query(&sessao)
{
    // No step here calls open. The tables get their names and links first, then the field
    // adjustments over conjuntos(), then the handlers. Several tables check or create their file
    // in beforeOpen, so the handlers must be in place before anyone opens them.
    configurarTabelas();
    AplicarAjustesCampos(AjustesCampos(), conjuntos());
    ligarEventos();
    instalarErrosGravacao();
}

TDM1::~TDM1()
{
    // Os detalhes seguem os mestres: fecham primeiro.
    for (Dataset *ds : {static_cast<Dataset *>(&m_fornAlt), static_cast<Dataset *>(&m_ieStUf),
                        static_cast<Dataset *>(&m_cadEcf), static_cast<Dataset *>(&m_spedPrmt)}) {
        // Each detail drops its link before it closes, so it no longer depends on m_empresas or
        // m_fornecedores. A destructor has no Status to return, so a failure is logged and the
        // loop goes on to the next table.
        platform::logFailure(ds->setMasterSource(nullptr, {}, {}), QString(QStringLiteral("TDM1 ") + (*ds).name() + QStringLiteral(": ligação ao mestre")));
        ds->close();
    }
}

void TDM1::configurarTabelas()
{
    // One row per table: the member, the name used in log messages, the database alias, the file
    // and the index. The texts are literals and become QString in the loop below.
    struct Def {
        Table *tabela;
        const char *nome;
        const char *apelido;
        const char *arquivo;
        const char *indice;
    };
    // Empresas and Codigos point to the same file on purpose. Codigos is a second cursor, with
    // which codigoRepetido can search the companies without moving Empresas off the record being
    // written. A table added here also belongs in conjuntos() and in one of the groups of
    // instalarErrosGravacao.
    const Def defs[] = {
        {&m_empresas, "Empresas", "JubFisc2", "Empresa2.DB", "CODIGO INDEX"},
        {&m_codigos, "Codigos", "JubFisc2", "Empresa2.DB", "CODIGO INDEX"},
        {&m_contador, "Contador", "JubFisc2", "Contador.DB", ""},
        {&m_cfop, "CFOP", "JubFisc2", "CFOP.db", "CFOP INDEX"},
        {&m_novoCfop, "NovoCFOP", "JubFisc2", "NovoCFOP.db", "CFOP INDEX"},
        {&m_cfopFat, "CFOPFat", "JubFisc2", "CFOPFat.db", ""},
        {&m_cfopFatD, "CFOPFatD", "JubFisc2", "CFOPFatD.db", ""},
        {&m_cfopComp, "CFOPComp", "JubFisc2", "CFOPComp.db", ""},
        {&m_cfopComD, "CFOPComD", "JubFisc2", "CFOPComD.db", ""},
        {&m_arquivos, "Arquivos", "JubFisc1", "Arquivos.DB", ""},
        {&m_fornecedores, "Fornecedores", "JubFisc2", "Forneced.db", "CGC INDEX"},
        {&m_fornAlt, "Forn_Alt", "JubFisc2", "FORN_ALT.DB", ""},
        {&m_darfSimples, "DARFSimples", "JubFisc2", "DARFSimp.db", ""},
        {&m_darfNormal, "DARFNormal", "JubFisc2", "DARFNorm.db", ""},
        {&m_gare, "Gare", "JubFisc2", "Gare.db", ""},
        {&m_historic, "Historic", "JubFisc2", "Historic.DB", "CodHistDescricao_Indice"},
        {&m_contasCx, "ContasCx", "JubFisc2", "ContaCx.db", "CodContaDescricao_Indice"},
        {&m_nfMod, "TbNFMod", "JubFisc2", "NFMod.db", ""},
        {&m_mapaFiscal, "TbMapaFiscal", "JubFisc2", "MapaFisc.db", "INDICE PRINCIPAL"},
        {&m_unddMdda, "UnddMdda", "JubFisc2", "UnddMdda.db", ""},
        {&m_mailing, "TbMailing", "JubFisc2", "Mailing.DB", ""},
        {&m_grpMail, "TbGrpMail", "JubFisc2", "GrpMail.db", ""},
        {&m_email, "TbEmail", "JubFisc2", "Email.DB", ""},
        {&m_ieStUf, "TbIE_ST_UF", "JubFisc2", "IE_ST_UF.DB", ""},
        {&m_munic, "Munic", "JubFolha2", "Munic.DB", ""},
        {&m_paises, "Paises", "JubFisc2", "Paises.DB", ""},
        {&m_sitDocF, "TbSitDocF", "JubFisc2", "SitDocF.DB", ""},
        {&m_natZ, "TbNatZ", "JubFisc2", "NATZ.DB", ""},
        {&m_infC, "TbInfC", "JubFisc2", "INFC.DB", ""},
        {&m_obsv, "TbObsv", "JubFisc2", "Obsv.DB", ""},
        {&m_cadEcf, "TbCad_ECF", "JubFisc2", "CAD_ECF.DB", ""},
        {&m_spedPrmt, "TbSpedPrmt", "JubFisc2", "SpedPrmt.db", "INDEX"},
    };
    for (const Def &d : defs) {
        d.tabela->setName(QString::fromUtf8(d.nome));
        d.tabela->setDatabaseName(QString::fromUtf8(d.apelido));
        d.tabela->setTableName(QString::fromUtf8(d.arquivo));
        // The index is chosen after the database and the file are set. A failure is logged and
        // does not stop construction, so the remaining tables are still configured.
        platform::logFailure(d.tabela->setIndexName(QString::fromUtf8(d.indice)), QString(QStringLiteral("TDM1 ") + (*d.tabela).name() + QStringLiteral(": índice")));
    }
    // The query gets a database but no table or index, which is why it stays out of the list
    // above.
    m_query.setName(QStringLiteral("QuryQlqrUso"));
    m_query.setDatabaseName(QStringLiteral("JubFisc2"));

    // The rows of Forn_Alt follow the current supplier, by CGC in the master and CNPJ in the
    // detail. The onNewRecord handler of Forn_Alt copies the same key, so a new row belongs to the
    // supplier in view.
    platform::logFailure(m_fornAlt.setMasterSource(&m_fornecedores, fiscal::campos::CGC, fiscal::campos::CNPJ),
                          u"TDM1 fornAlt: ligação ao mestre");
    // This table and the two below follow the current company, Codigo in the master against
    // CodgEmpr in the detail. Their shared onNewRecord handler fills CodgEmpr from
    // codigoEmpresaAtual().
    platform::logFailure(m_ieStUf.setMasterSource(&m_empresas, kCodigo, fiscal::campos::CodgEmpr),
                          u"TDM1 ieStUf: ligação ao mestre");
    platform::logFailure(m_cadEcf.setMasterSource(&m_empresas, kCodigo, fiscal::campos::CodgEmpr),
                          u"TDM1 cadEcf: ligação ao mestre");
    platform::logFailure(m_spedPrmt.setMasterSource(&m_empresas, kCodigo, fiscal::campos::CodgEmpr),
                          u"TDM1 spedPrmt: ligação ao mestre");
}

// The order matters at the end: tabelasParaFechar() removes the last element, counting on it to be
// m_query. New tables must go in before it.
std::vector<Dataset *> TDM1::conjuntos()
{
    return {&m_empresas,  &m_codigos,   &m_contador,    &m_cfop,       &m_novoCfop,   &m_cfopFat,   &m_cfopFatD,
            &m_cfopComp,  &m_cfopComD,  &m_arquivos,    &m_fornecedores, &m_fornAlt,  &m_darfSimples,
            &m_darfNormal, &m_gare,     &m_historic,    &m_contasCx,   &m_nfMod,      &m_mapaFiscal, &m_unddMdda,
            &m_mailing,   &m_grpMail,   &m_email,       &m_ieStUf,     &m_munic,      &m_paises,    &m_sitDocF,
            &m_natZ,      &m_infC,      &m_obsv,        &m_cadEcf,     &m_spedPrmt,   &m_query};
}

// Builds the list in a fixed order, with the tables of the second module split in two: its first
// goes right after Forn_Alt and the others go to the end. If DM2 gives A, B and C, the result is
// five tables, A, fourteen tables, B and C, 22 entries in all. The entries hold pointers to
// members of this object, so the list must not outlive it.
std::vector<tabelas::TabelaDoSistema> TDM1::tabelasDoSistema()
{
    auto t = [](Table &tabela, const char *rotulo) {
        return tabelas::TabelaDoSistema{&tabela, QString::fromUtf8(rotulo), false};
    };
    std::vector<tabelas::TabelaDoSistema> dm2;
    if (m_contexto.tabelasDoSistemaDM2)
        dm2 = m_contexto.tabelasDoSistemaDM2();
    std::vector<tabelas::TabelaDoSistema> lista{t(m_empresas, "Empresa2.db"), t(m_ieStUf, "ie_st_uf.db"),
                                                t(m_sitDocF, "SitDocF.db"), t(m_munic, "Munic.db"),
                                                t(m_fornAlt, "Forn_Alt.db")};
    // With no callback, or with an empty answer from it, dm2 has no front() to read.
    if (!dm2.empty())
        lista.push_back(dm2.front());
    for (auto &&x : {t(m_codigos, "Empresa2.db"), t(m_contador, "Contador.db"), t(m_arquivos, "Arquivos.db"),
                     t(m_fornecedores, "Forneced.db"), t(m_nfMod, "NFMod.db"), t(m_cfop, "CFOP.db"),
                     t(m_novoCfop, "NovoCFOP.db"), t(m_cfopFat, "CFOPFat.db"), t(m_cfopFatD, "CFOPFatD.db"),
                     t(m_cfopComp, "CFOPComp.db"), t(m_cfopComD, "CFOPComD.db"), t(m_historic, "Historic.db"),
                     t(m_contasCx, "ContasCx.db"), t(m_unddMdda, "UnddMdda.db")})
        lista.push_back(x);
    // The first table of DM2 is already in the list, so the copy starts at the second. The size
    // test also keeps begin() + 1 within the vector.
    if (dm2.size() > 1)
        lista.insert(lista.end(), dm2.begin() + 1, dm2.end());
    return lista;
}

// Takes conjuntos() without its last element and adds what the context supplies. The removal goes
// by position, not by name, so it depends on m_query staying last there.
std::vector<Dataset *> TDM1::tabelasParaFechar()
{
    std::vector<Dataset *> lista = conjuntos();
    lista.pop_back();  // QuryQlqrUso: as consultas dos módulos não fecham
    if (m_contexto.outrasTabelasParaFechar)
        for (Dataset *ds : m_contexto.outrasTabelasParaFechar())
            lista.push_back(ds);
    return lista;
}

Status TDM1::abrirPreferencias()
{
    // Without a callback there is nothing to open, and the empty Status counts as success.
    return m_contexto.abrirPreferencias ? m_contexto.abrirPreferencias() : Status{};
}

void TDM1::definirMascaraCfop(const QString &mascara)
{
    if (m_contexto.definirMascaraCfop)
        m_contexto.definirMascaraCfop(mascara);
}

// A closed table gives false just like an empty one. When companies are already loaded the answer
// comes without any reading.
bool TDM1::haEmpresas()
{
    if (!m_empresas.isActive())
        return false;
    if (!m_empresas.isEmpty())
        return true;
    // Vazia como foi lida: outro programa (a folha, ao enviar uma empresa) pode ter
    // gravado a primeira empresa depois. Só então a tabela é lida de novo, o que não
    // pesa nos menus quando já há empresas; uma inclusão em curso fica como está.
    if (m_empresas.isEditing())
        return false;
    // If the new reading fails, the failure is logged and the answer comes from what the dataset
    // holds at that point.
    platform::logFailure(m_empresas.refresh(), u"ler de novo o cadastro de empresas");
    return !m_empresas.isEmpty();
}

// Moves the cursor of Empresas, so after a success codigoEmpresaAtual() and the linked detail
// tables refer to the company found. A code not found and a search that failed both give false.
bool TDM1::posicionarEmpresa(const QString &codigo)
{
    if (!m_empresas.isActive())
        return false;
    auto achou = m_empresas.locate(kCodigo, {codigo});
    return achou && *achou;
}

// Without a callback no company can be chosen, and the answer is false.
bool TDM1::escolherEmpresa() { return m_contexto.escolherEmpresa && m_contexto.escolherEmpresa(); }

void TDM1::PostError_Global(Table &tabela, const platform::Error &erro)
{
    m_ui.informar(tabelas::TextoErroGravacao(tabela, erro));
}

void TDM1::instalarErrosGravacao()
{
    using tabelas::TipoEventoErro;
    // Each table named in configurarTabelas goes into exactly one group: nineteen in A, twelve in
    // B and SpedPrmt alone in E. The installer lives in a member, so it lasts beyond this method.
    m_erros = std::make_unique<tabelas::ErrosGravacao>(m_ui);
    tabelas::ErrosGravacao &erros = *m_erros;
    for (Table *t : {&m_contador, &m_cfop, &m_arquivos, &m_codigos, &m_fornecedores, &m_cfopFat, &m_cfopFatD,
                     &m_cfopComp, &m_cfopComD, &m_darfSimples, &m_darfNormal, &m_empresas, &m_gare, &m_historic,
                     &m_contasCx, &m_nfMod, &m_novoCfop, &m_mapaFiscal, &m_unddMdda})
        erros.Instalar(*t, TipoEventoErro::A);
    for (Table *t : {&m_mailing, &m_grpMail, &m_email, &m_ieStUf, &m_munic, &m_paises, &m_sitDocF, &m_natZ, &m_infC,
                     &m_obsv, &m_cadEcf, &m_fornAlt})
        erros.Instalar(*t, TipoEventoErro::B);
    erros.Instalar(m_spedPrmt, TipoEventoErro::E);
}

// --- gravação em disco --------------------------------------------------------------

void TDM1::ZerarCampos(Dataset &dataset) { dados::ZerarCampos(dataset, m_ui); }

// Runs from the afterPost handlers. The state test keeps the refresh away from a record still
// being edited or inserted.
void TDM1::SalvaRede(Dataset &dataset)
{
    // Cada gravação já vai ao disco na sua transação; resta reler para ver o que as
    // outras estações gravaram. A falha da releitura é ignorada, como a da gravação.
    if (dataset.state() == DatasetState::Browse)
        platform::logFailure(dataset.refresh(), QString(QStringLiteral("TDM1 ") + dataset.name() + QStringLiteral(": releitura")));
}

// Counterpart of SalvaRede for afterDelete, with the same state test. A failed refresh is logged
// and the handler carries on, since the deletion itself is already done.
void TDM1::ApagaRede(Dataset &dataset)
{
    if (dataset.state() == DatasetState::Browse)
        platform::logFailure(dataset.refresh(), QString(QStringLiteral("TDM1 ") + dataset.name() + QStringLiteral(": releitura")));
}

// Ends a pending edit: a changed record is posted and an untouched one is cancelled, so no write
// is made for nothing. A post can lead back here through afterPost; once the table has left edit
// mode the first test ends that chain. An error from post or cancel goes back to the caller.
Status TDM1::Flush(Dataset &dataset)
{
    if (!dataset.isEditing())
        return {};
    return dataset.isModified() ? dataset.post() : dataset.cancel();
}

// --- a empresa atual ------------------------------------------------------------------

QString TDM1::codigoEmpresaAtual() const
{
    // The method is const but calls non-const members of the table. The cast serves for reading
    // only: neither the record nor the cursor changes.
    auto &e = const_cast<Table &>(m_empresas);
    // With the table closed or empty there is no current record to read, so the result is an empty
    // text. New rows of the tables kept by company then receive an empty CodgEmpr.
    if (!e.isActive() || e.isEmpty())
        return {};
    return e.field(kCodigo).asString();
}

QString TDM1::razaoSocialAtual() const
{
    auto &e = const_cast<Table &>(m_empresas);
    if (!e.isActive() || e.isEmpty())
        return {};
    return e.field(fiscal::campos::Razao_Social).asString();
}

void TDM1::posicionarUltimaEmpresa()
{
    // The code falls back to "0001" twice: when there is no callback and when the callback answers
    // with an empty text. If the code is not found, or the search fails, the cursor goes to the
    // first row.
    const QString codigo = m_contexto.ultimaEmpresa ? m_contexto.ultimaEmpresa() : QStringLiteral("0001");
    auto achou = m_empresas.locate(kCodigo, {codigo.isEmpty() ? QStringLiteral("0001") : codigo});
    if (!achou || !*achou)
        platform::logFailure(m_empresas.first(), u"TDM1 Empresas: primeira linha");
}

// A folder that cannot be resolved comes back as an empty text. The callers test for it and return
// an error instead of building a path from nothing.
QString TDM1::pastaDados() const
{
    auto pasta = m_sessao.resolveFolder(QStringLiteral("JubFisc2"));
    return pasta ? *pasta : QString();
}

// --- regras das empresas ------------------------------------------------------------------

Status TDM1::codigoRepetido(Dataset &ds)
{
    const QString codigo = ds.field(kCodigo).asString();
    // An edit that keeps the code needs no search, and a change of case alone counts as keeping
    // it: "ab01" to "AB01" passes here.
    if (ds.state() == DatasetState::Edit
        && codigo.compare(ds.field(kCodigo).oldValue().toString(), Qt::CaseInsensitive) == 0)
        return {};
    // A segunda leitura do cadastro vê o que as outras estações gravaram. Os nomes
    // dos arquivos da empresa não distinguem maiúsculas: nem o código.
    const bool estavaAberta = m_codigos.isActive();
    // The table is left as it was found: refreshed if already open, otherwise opened now and
    // closed after the search. A failed refresh is only logged and the search goes on with the
    // rows at hand, but a failed open stops the post, as there would be nothing to search.
    if (estavaAberta)
        platform::logFailure(m_codigos.refresh(), u"TDM1 Codigos: releitura");
    else if (Status s = m_codigos.open(); !s)
        return s;
    // In an edit, the old NUMEMPRESA tells the record's own row apart from the others. A new
    // record has no row yet, so the value stays invalid and any row with the same code is a
    // repetition.
    const QVariant proprio = ds.state() == DatasetState::Edit ? ds.field(fiscal::campos::NUMEMPRESA).oldValue()
                                                               : QVariant();
    bool repetido = false;
    // findKey lands on a row with the code, and the loop walks on while the code stays the same.
    // The first row found may be the record's own, so finding one is not enough. Say company 7 is
    // edited to code "AB01": a row "AB01" with NUMEMPRESA 7 is passed over, and one with
    // NUMEMPRESA 9 is a repetition.
    if (auto achou = m_codigos.findKey({codigo}); achou && *achou) {
        // Uma leitura que falha encerra a procura em vez de rodar na mesma linha.
        for (; !m_codigos.eof(); ) {
            if (m_codigos.field(kCodigo).asString().compare(codigo, Qt::CaseInsensitive) != 0)
                break;
            if (!proprio.isValid() || m_codigos.field(fiscal::campos::NUMEMPRESA).value() != proprio) {
                repetido = true;
                break;
            }
            if (!platform::logFailure(m_codigos.next(), u"TDM1 Codigos: próxima linha"))
                break;
        }
    }
    // Closed before the message and the return, so both outcomes leave Codigos as it was.
    if (!estavaAberta)
        m_codigos.close();
    if (!repetido)
        return {};
    m_ui.informar(QStringLiteral("       Código já existente.       "));
    // The user has already been told, so what goes back is the abort error, which stops the post.
    return platform::db::abortError();
}

// Prepares and checks the company before it is written. Values are adjusted first, then the code
// is checked from the cheapest test to the one that reads the table. Any failed Status returned
// here stops the post.
Status TDM1::EmpresasBeforePost(Dataset &ds)
{
    ZerarCampos(ds);
    // Only the first character is stored, so a text such as "1 - description" is reduced to "1".
    // Empty fields are left alone.
    for (const char *nome : {fiscal::campos::Sped_Ind_Perfil, fiscal::campos::Sped_Ind_Ativ})
        if (auto *f = campo(ds, QString::fromUtf8(nome)); f && !f->asString().isEmpty())
            f->setAsString(f->asString().left(1));
    // These rates must not be written empty: any that still read empty after ZerarCampos receive
    // "0".
    for (const char *nome : {fiscal::campos::Perc_de_acrescimo, fiscal::campos::Aliq_do_Lucro_Presumido, fiscal::campos::Aliq_do_IR, fiscal::campos::Aliq_da_BC_da_CS,
                             fiscal::campos::Aliq_da_CS, fiscal::campos::Aliq_do_Cofins, fiscal::campos::Aliq_do_PIS, fiscal::campos::BC_Simples_Estadual,
                             fiscal::campos::Aliq_Simples_Estadual, fiscal::campos::Aliq_do_Simples})
        if (auto *f = campo(ds, QString::fromUtf8(nome)); f && f->asString().isEmpty())
            f->setAsString(QStringLiteral("0"));
    // Tested apart from the format below, so that a blank code gets its own message instead of the
    // one about four characters.
    if (vazio(texto(ds, kCodigo))) {
        m_ui.informar(QStringLiteral("O campo código é de preenchimento obrigatório."));
        return platform::db::abortError();
    }
    // O código dá nome aos arquivos da empresa: quatro letras ou algarismos, seja
    // qual for a janela que o escreveu.
    const QString codigo = texto(ds, kCodigo);
    if (!tabelas::CodigoEmpresaValido(codigo)) {
        // The length decides which message is shown: "AB1" is told about the four characters,
        // "AB-1" about letters and digits.
        m_ui.informar(codigo.size() != 4 ? QStringLiteral("       Este código deve ter 4 caracteres.       ")
                                         : QStringLiteral("O código da empresa deve ter somente letras e algarismos."));
        return platform::db::abortError();
    }
    // The search comes after the format test, so it runs only with a well-formed code.
    if (Status s = codigoRepetido(ds); !s)
        return s;
    // O código de acesso ao portal vai para o cofre; a tabela guarda só a marca.
    return regras::GuardarCodigoAcesso(ds);
}

// Runs as beforeDelete, while the record can still supply its name and code. The files go first,
// and a failure there is returned and stops the deletion, so the company stays registered.
Status TDM1::empresasAntesExcluir(Dataset &ds)
{
    if (!m_ui.simCancelar(QStringLiteral("Tem certeza que deseja apagar todas as tabelas\rda empresa ")
                        + texto(ds, fiscal::campos::Razao_Social) + QStringLiteral(" ?")))
        return platform::db::abortError();
    return excluirTabelasEmpresa(texto(ds, kCodigo));
}

Status TDM1::excluirTabelasEmpresa(const QString &codigo)
{
    // Only the folder of the current exercise is touched; files of the same company in other
    // exercises remain.
    const QString exercicio = m_contexto.exercicioAtual ? m_contexto.exercicioAtual() : QString();
    // Sem exercício não há pasta de exercício: nada a apagar. Um código fora do
    // padrão não monta nomes de arquivo (nunca sai da pasta do exercício).
    if (exercicio.trimmed().isEmpty() || !tabelas::CodigoEmpresaValido(codigo))
        return {};
    const QString dados = pastaDados();
    if (dados.isEmpty())
        return platform::makeError(QStringLiteral("Pasta de dados não definida."), QStringLiteral("JubFisc2"));
    // The exercise is a subfolder of the data folder: with "/dados" and "2024", the files are
    // looked for in "/dados/2024".
    const QString pasta = QDir(dados).filePath(exercicio);

    common::Ampulheta ampulheta(m_ui);
    // Remembers whether Arquivos was open, so that a table in use elsewhere is not closed at the
    // end.
    const bool estavaAberta = m_arquivos.isActive();
    if (!estavaAberta)
        if (Status s = m_arquivos.open(); !s)
            return s;
    // The paths are gathered first and erased together afterwards, so nothing has been removed yet
    // if the reading of Arquivos breaks off.
    QStringList caminhos;
    Status lida;
    // The loop ends at the last row or at the first failure, and lida keeps which of the two it
    // was.
    for (lida = m_arquivos.first(); lida && !m_arquivos.eof(); lida = m_arquivos.next()) {
        // Each row gives a file name that is combined with the company code. Rows from which no
        // name can be made are skipped.
        auto nome = tabelas::NomeArquivoEmpresa(m_arquivos.field(fiscal::campos::Arquivo).asString().trimmed(), codigo);
        if (!nome)
            continue;
        const platform::db::TableFile arquivo(pasta, *nome);
        // A company need not have every file in the list; the missing ones are left out rather
        // than treated as errors.
        if (arquivo.exists())
            caminhos << arquivo.path();
    }
    if (!estavaAberta)
        m_arquivos.close();
    // A list read halfway erases nothing: the error is returned before ApagarArquivosJuntos is
    // called.
    if (!lida)
        return lida;
    return common::tabelas::ApagarArquivosJuntos(caminhos);
}

// --- eventos ----------------------------------------------------------------------------

void TDM1::ligarEventos()
{
    using H = platform::db::DatasetEvents::Handler;
    // The handlers below capture this and are kept in the tables, which are members of the same
    // object.
    auto zerarAntes = [this](Dataset &ds) -> Status {
        ZerarCampos(ds);
        return {};
    };

    // Depois de gravar ou apagar: reler a tabela e terminar a edição pendente das empresas.
    auto salvaEmpresas = [this](Dataset &ds) -> Status {
        SalvaRede(ds);
        // Whatever table was written, it is the edit in Empresas that is closed. When the table is
        // Empresas itself, this ends its own edit.
        return Flush(m_empresas);
    };
    auto apagaEmpresas = [this](Dataset &ds) -> Status {
        ApagaRede(ds);
        return Flush(m_empresas);
    };
    for (Table *t : {&m_empresas, &m_codigos, &m_contador, &m_cfop, &m_novoCfop, &m_cfopFat, &m_cfopFatD, &m_cfopComp,
                     &m_cfopComD, &m_arquivos, &m_darfSimples, &m_darfNormal}) {
        t->events().afterPost = salvaEmpresas;
        t->events().afterDelete = apagaEmpresas;
    }
    // For these tables the edit closed is that of the table written, and a pending edit in
    // Empresas is left alone.
    auto salvaPropria = [this](Dataset &ds) -> Status {
        SalvaRede(ds);
        return Flush(ds);
    };
    auto apagaPropria = [this](Dataset &ds) -> Status {
        ApagaRede(ds);
        return Flush(ds);
    };
    for (Table *t : {&m_fornecedores, &m_fornAlt, &m_ieStUf, &m_sitDocF, &m_natZ, &m_infC, &m_obsv}) {
        t->events().afterPost = salvaPropria;
        t->events().afterDelete = apagaPropria;
    }
    m_spedPrmt.events().afterPost = salvaPropria;
    // These two only read the table again, with no Flush afterwards.
    for (Table *t : {&m_mapaFiscal, &m_cadEcf}) {
        t->events().afterPost = [this](Dataset &ds) -> Status {
            SalvaRede(ds);
            return {};
        };
        t->events().afterDelete = [this](Dataset &ds) -> Status {
            ApagaRede(ds);
            return {};
        };
    }

    // Atualização de estrutura ao abrir.
    auto estrutura = [this](Table &tabela, const char *nome) -> H {
        // The handler outlives this call and keeps the nome pointer as it is, so the name must be
        // a string literal or something just as lasting. The table is held by reference and is a
        // member of this object.
        return [this, &tabela, nome](Dataset &) -> Status {
            // Without the callback the table opens with no check of its structure.
            if (!m_contexto.verificarAlteracoesEstrutura)
                return {};
            return m_contexto.verificarAlteracoesEstrutura(tabela, QString::fromUtf8(nome));
        };
    };
    m_empresas.events().beforeOpen = estrutura(m_empresas, "EMPRESA2.DB");
    m_fornecedores.events().beforeOpen = estrutura(m_fornecedores, "FORNECED.DB");
    m_contador.events().beforeOpen = estrutura(m_contador, "CONTADOR.DB");
    m_novoCfop.events().beforeOpen = estrutura(m_novoCfop, "NOVOCFOP.DB");
    m_mapaFiscal.events().beforeOpen = estrutura(m_mapaFiscal, "MAPAFISC.DB");
    m_fornAlt.events().beforeOpen = estrutura(m_fornAlt, "FORN_ALT.DB");
    m_cadEcf.events().beforeOpen = estrutura(m_cadEcf, "CAD_ECF.DB");
    // Unlike the others, this table may not exist yet: its file is created from the stored
    // definition before the usual check runs. A failure at any of these steps is returned instead
    // of letting the open go on.
    m_ieStUf.events().beforeOpen = [this, verificar = estrutura(m_ieStUf, "IE_ST_UF.DB")](Dataset &ds) -> Status {
        const QString pasta = pastaDados();
        if (pasta.isEmpty())
            return platform::makeError(QStringLiteral("Pasta de dados não definida."), QStringLiteral("JubFisc2"));
        const platform::db::TableFile arquivo(pasta, QStringLiteral("IE_ST_UF.DB"));
        if (!arquivo.exists()) {
            // Without a definition there is nothing to create the file from, so the opening ends
            // with an error.
            const tabelas::DefTabela *def = tabelas::CarregarEstrutura("IE_ST_UF.DB");
            if (!def)
                return platform::makeError(QStringLiteral("Tabela não encontrada."), arquivo.path());
            if (Status s = arquivo.create(tabelas::DefinicaoTabela(*def)); !s)
                return s;
        }
        // The check comes last because it needs the file to be there, whether found or just
        // created.
        return verificar(ds);
    };

    // Empresas.
    m_empresas.events().afterOpen = [this](Dataset &) -> Status {
        // Códigos de acesso em texto, de versões anteriores, passam para o cofre.
        platform::logFailure(regras::MoverCodigosAcessoParaCofre(m_empresas),
                             u"TDM1 Empresas: levar os códigos de acesso ao cofre");
        // Comes after the access codes are moved, so the row chosen here is the one left current.
        // A failure in the move is only logged and does not stop the opening.
        posicionarUltimaEmpresa();
        return {};
    };
    // Initial values for a new company. The accountant's name and CRC come from Contador if it is
    // open and has a row; otherwise those two fields are left as they are.
    m_empresas.events().onNewRecord = [this](Dataset &ds) -> Status {
        definir(ds, fiscal::campos::Tipo_de_empresa, QStringLiteral("2"));
        definir(ds, fiscal::campos::Tipo_de_estabelecimento, QStringLiteral("1"));
        definir(ds, fiscal::campos::Contribuinte_do_ICMS, true);
        definir(ds, fiscal::campos::Aliq_do_Simples, QStringLiteral("0"));
        if (m_contador.isActive() && !m_contador.isEmpty()) {
            definir(ds, fiscal::campos::Blco_NomeContador,
                    m_contador.field(fiscal::campos::Nome_do_Contabilista).asString());
            definir(ds, fiscal::campos::Blco_CargoContador,
                    QString(QStringLiteral("Contador  -  CRC: ") + m_contador.field(fiscal::campos::CRC).asString()));
        }
        definir(ds, fiscal::campos::Blco_CargoSocio, QStringLiteral("Sócio Administrador"));
        return {};
    };
    // Gives existing companies the same signature data as new ones, but through seVazio, so names
    // and positions already typed are kept.
    m_empresas.events().afterEdit = [this](Dataset &ds) -> Status {
        if (m_contador.isActive() && !m_contador.isEmpty()) {
            seVazio(ds, fiscal::campos::Blco_NomeContador,
                    m_contador.field(fiscal::campos::Nome_do_Contabilista).asString());
            seVazio(ds, fiscal::campos::Blco_CargoContador,
                    QStringLiteral("Contador  -  CRC: ") + m_contador.field(fiscal::campos::CRC).asString());
        }
        // The partner's name, when blank, is taken from the contact person of the same record.
        seVazio(ds, fiscal::campos::Blco_NomeSocio, texto(ds, fiscal::campos::Pessoa_p_Contato));
        seVazio(ds, fiscal::campos::Blco_CargoSocio, QStringLiteral("Sócio Administrador"));
        return {};
    };
    m_empresas.events().beforePost = [this](Dataset &ds) { return EmpresasBeforePost(ds); };
    m_empresas.events().beforeDelete = [this](Dataset &ds) { return empresasAntesExcluir(ds); };

    // Escritório e tabelas que só zeram os numéricos.
    for (Table *t : {&m_contador, &m_cfop, &m_novoCfop, &m_cfopFat, &m_cfopFatD, &m_cfopComp, &m_cfopComD, &m_arquivos,
                     &m_darfNormal, &m_gare, &m_mapaFiscal, &m_unddMdda, &m_ieStUf, &m_fornAlt})
        t->events().beforePost = zerarAntes;

    // Fornecedores.
    m_fornecedores.events().onNewRecord = [](Dataset &ds) -> Status {
        definir(ds, fiscal::campos::Pais, QStringLiteral("BRASIL"));
        return {};
    };
    // Country and FornMEouEPP are filled if blank before ZerarCampos goes over the record, so that
    // step already finds them with a value.
    m_fornecedores.events().beforePost = [this](Dataset &ds) -> Status {
        seVazio(ds, fiscal::campos::Pais, QStringLiteral("BRASIL"));
        seVazio(ds, fiscal::campos::FornMEouEPP, QStringLiteral("00"));
        ZerarCampos(ds);
        return {};
    };
    m_fornAlt.events().onNewRecord = [this](Dataset &ds) -> Status {
        // The new row takes the key of the supplier in view, matching the link set in
        // configurarTabelas. With Fornecedores closed, the field is left as it is.
        if (m_fornecedores.isActive())
            definir(ds, fiscal::campos::CNPJ, m_fornecedores.field(fiscal::campos::CGC).asString());
        return {};
    };

    // Tabelas por empresa: o código da empresa atual.
    for (Table *t : {&m_ieStUf, &m_cadEcf, &m_spedPrmt})
        t->events().onNewRecord = [this](Dataset &ds) -> Status {
            definir(ds, fiscal::campos::CodgEmpr, codigoEmpresaAtual());
            return {};
        };
    m_unddMdda.events().onNewRecord = [](Dataset &ds) -> Status {
        // The field may be text or number depending on the table, so the factor 1 is written in
        // the kind the field has.
        if (auto *f = campo(ds, fiscal::campos::FtorCnvs))
            f->setValue(platform::db::isTextKind(f->kind()) ? QVariant(QStringLiteral("1")) : QVariant(1));
        return {};
    };
    for (Table *t : {&m_darfSimples, &m_mapaFiscal})
        t->events().onNewRecord = [this](Dataset &ds) -> Status {
            // DARFSimples is zeroed only here, when the record is created. MapaFiscal is zeroed
            // here and again before each post.
            ZerarCampos(ds);
            return {};
        };

    // Caixa: código obrigatório (só aviso) e códigos reservados.
    auto caixa = [this](Table &t, const QString &campoCodigo) {
        // The field name is captured by value because the handlers remain in the table after this
        // call ends. An empty code is reported, but the success returned lets the post go ahead.
        t.events().beforePost = [this, campoCodigo](Dataset &ds) -> Status {
            if (texto(ds, campoCodigo).isEmpty())
                m_ui.informar(QStringLiteral("Código não preenchido"));
            return {};
        };
        t.events().beforeDelete = [this, campoCodigo](Dataset &ds) -> Status {
            // Deleting "0002" is refused with a message, while "0004" goes through. The abort
            // error returned below is what stops the deletion.
            if (!CodigoReservadoCaixa(texto(ds, campoCodigo)))
                return {};
            m_ui.informar(QStringLiteral("Este código é para uso interno do sistema"));
            return platform::db::abortError();
        };
    };
    caixa(m_historic, fiscal::campos::CodHist);
    caixa(m_contasCx, fiscal::campos::CodConta);

    // Mala direta.
    m_mailing.events().onNewRecord = [](Dataset &ds) -> Status {
        definir(ds, fiscal::campos::Sexo, QStringLiteral("M"));
        definir(ds, fiscal::campos::RcbrEmailPbct, QStringLiteral("S"));
        return {};
    };
    m_mailing.events().beforePost = [](Dataset &ds) -> Status {
        // A list typed as "3;5" is stored as ";3;5;". An empty list is left as it is.
        if (auto *g = campo(ds, fiscal::campos::ID_Grupo); g && !g->asString().isEmpty())
            g->setAsString(NormalizarGruposMailing(g->asString()));
        // Without a company id, the company name is cleared along with it, so the contact does not
        // keep the name of a company it is no longer tied to. An id made of spaces also counts as
        // none.
        if (vazio(texto(ds, fiscal::campos::ID_Empresa))) {
            definir(ds, fiscal::campos::ID_Empresa, QVariant());
            definir(ds, fiscal::campos::RazaoSocialEmpresa, QVariant());
        }
        return {};
    };
    m_email.events().onNewRecord = [](Dataset &ds) -> Status {
        definir(ds, fiscal::campos::OpcEmail, QStringLiteral("99"));
        definir(ds, fiscal::campos::FiltroSexo, QStringLiteral("3"));
        definir(ds, fiscal::campos::FiltroRcbrEmailPbct, QStringLiteral("S"));
        return {};
    };
}

} // namespace fiscal::dados
