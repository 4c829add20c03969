// Conjuntos do terceiro módulo de dados e a ligação dos seus eventos às regras.
#include "fiscal/dados/tdm3.h"
#include "fiscal/dados/tdm1.h"
#include "fiscal/tabelas/campos.h"
#include "platform/errors/logfailure.h"

#include "fiscal/regras/camposregras.h"
#include "fiscal/regras/regrascomplementos.h"
#include "fiscal/tabelas/errosgravacao.h"
#include "fiscal/tabelas/nomearquivo.h"

#include <QFileInfo>

namespace fiscal::dados {

using namespace fiscal::regras;

namespace {
// Master and detail key lists are paired by position, so the order of the fields matters as much
// as their names. These two come from the rules module, which keeps the links made here and the
// rules that copy the key on the same fields.
const QString kChaveLivro = CamposMestreComplemento();
const QString kChaveComplemento = CamposDetalheComplemento();
// The stock record's side of the link. It is matched against the same detail fields as a book's
// key, so it must list its fields in that same order.
const QString kChaveEstoque = QStringLiteral("ID;Data;Especie;Serie;Nota;NotaA;CNPJ");
} // namespace

// The module keeps a reference to dm2 and links its own tables to tables inside it, so dm2 must
// outlive this object. A link or index that fails is only logged and construction goes on, because
// a constructor has no Status to return.
TDM3::TDM3(regras::AmbienteRegras ambiente, TDM2 &dm2, platform::db::Session *sessao)
    : TbNFRf(sessao), TbPCRf(sessao), TbDORf(sessao), TbCFRf(sessao), TbOpIm(sessao), TbNFTb(sessao), TbSdCb(sessao),
      TbOpMd(sessao), TbOpAF(sessao), TbOpVc(sessao), TbCCRC(sessao), TbCCAC(sessao), TbCCAR(sessao), TbTnqu(sessao),
      TbBomb(sessao), TbLacr(sessao), TbBico(sessao), TbLMC1(sessao), TbLMC2(sessao), TbLMC3(sessao), TbLMC4(sessao),
      TbLMC5(sessao), TbLMC_ImprLivro(sessao), m_ambiente(std::move(ambiente)), m_dm2(dm2)
{
    // The last column tells where ApontarEmpresa will look: true for one file per company in the
    // exercise folder, false for a single file in the data folder. The equipment tables and
    // TbLMC_ImprLivro are the shared ones, so company rows there are told apart by CodgEmpr.
    const std::tuple<Table *, const char *, const char *, bool> tabelas[] = {
        {&TbNFRf, "TbNFRf", "NFRF.DB", true},   {&TbPCRf, "TbPCRf", "PCRF.DB", true},
        {&TbDORf, "TbDORf", "DORF.DB", true},   {&TbCFRf, "TbCFRf", "CFRF.DB", true},
        {&TbOpIm, "TbOpIm", "OPIM.DB", true},   {&TbNFTb, "TbNFTb", "NFTB.DB", true},
        {&TbSdCb, "TbSdCb", "SDCB.DB", true},   {&TbOpMd, "TbOpMd", "OPMD.DB", true},
        {&TbOpAF, "TbOpAF", "OPAF.DB", true},   {&TbOpVc, "TbOpVc", "OPVC.DB", true},
        {&TbCCRC, "TbCCRC", "CCRC.DB", true},   {&TbCCAC, "TbCCAC", "CCAC.DB", true},
        {&TbCCAR, "TbCCAR", "CCAR.DB", true},   {&TbTnqu, "TbTnqu", "TNQU.DB", false},
        {&TbBomb, "TbBomb", "BOMB.DB", false},  {&TbLacr, "TbLacr", "LACR.DB", false},
        {&TbBico, "TbBico", "BICO.DB", false},  {&TbLMC1, "TbLMC1", "LMC1.DB", true},
        {&TbLMC2, "TbLMC2", "LMC2.DB", true},   {&TbLMC3, "TbLMC3", "LMC3.DB", true},
        {&TbLMC4, "TbLMC4", "LMC4.DB", true},   {&TbLMC5, "TbLMC5", "LMC5.DB", true},
        {&TbLMC_ImprLivro, "TbLMC_ImprLivro", "TBLMC.DB", false},
    };
    for (const auto &[tabela, nome, catalogo, porEmpresa] : tabelas) {
        tabela->setName(QString::fromLatin1(nome));
        // An initial value for both kinds of table; ApontarEmpresa later replaces it with the
        // folder that fits each one.
        tabela->setDatabaseName(QStringLiteral("JubFisc2"));
        m_tabelas.push_back({tabela, QString::fromLatin1(catalogo), porEmpresa, true});
    }

    // Entradas is only the starting master for these four. DefinirLivro moves a complement to
    // another book, and the ones not linked here, such as TbPCRf, have no master until it is
    // called.
    for (Table *t : {&TbNFRf, &TbCCRC, &TbCCAC, &TbCCAR})
        platform::logFailure(t->setMasterSource(&m_dm2.Entradas, kChaveLivro, kChaveComplemento),
                              QString(QStringLiteral("TDM3 ") + t->name() + QStringLiteral(": ligação ao mestre")));
    for (Table *t : {&TbSdCb, &TbOpMd, &TbOpAF, &TbOpVc})
        platform::logFailure(t->setMasterSource(&m_dm2.RCPE, kChaveEstoque, kChaveComplemento),
                              QString(QStringLiteral("TDM3 ") + t->name() + QStringLiteral(": ligação ao mestre")));
    platform::logFailure(TbBomb.setMasterSource(&TbTnqu, QStringLiteral("CodgEmpr;Tanque"), QStringLiteral("CodgEmpr;Tanque")),
                          u"TDM3 TbBomb: ligação ao mestre");
    // The pump's Serie and Fabricante have other names in the detail: Serie pairs with Bomba_Serie
    // and Fabricante with Bomba_Fabricante. The afterInsert of these tables fills the same four
    // fields, otherwise a new row would fall outside its pump.
    for (Table *t : {&TbLacr, &TbBico})
        platform::logFailure(t->setMasterSource(&TbBomb, QStringLiteral("CodgEmpr;Tanque;Serie;Fabricante"),
                                                QStringLiteral("CodgEmpr;Tanque;Bomba_Serie;Bomba_Fabricante")),
                             QString(QStringLiteral("TDM3 ") + t->name() + QStringLiteral(": ligação ao mestre")));
    platform::logFailure(TbLMC1.setIndexName(QStringLiteral("INDEX")), u"TDM3 TbLMC1: índice INDEX");
    platform::logFailure(TbLMC1.setMasterSource(&m_dm2.Itens, fiscal::campos::CodgItem, fiscal::campos::CodgItem),
                          u"TDM3 TbLMC1: ligação ao mestre");
    // The day's record in TbLMC1 is the master of the other four, and its ID is matched with their
    // ID_LMC1.
    for (Table *t : {&TbLMC2, &TbLMC3, &TbLMC4, &TbLMC5}) {
        platform::logFailure(t->setIndexName(QStringLiteral("INDEX")), QString(QStringLiteral("TDM3 ") + t->name() + QStringLiteral(": índice INDEX")));
        platform::logFailure(t->setMasterSource(&TbLMC1, QStringLiteral("ID;CodgItem;DtFech"), QStringLiteral("ID_LMC1;CodgItem;DtFech")),
                              QString(QStringLiteral("TDM3 ") + t->name() + QStringLiteral(": ligação ao mestre")));
    }
    // Needs m_tabelas already filled, since Conjuntos builds its list from it.
    AplicarAjustesCampos(AjustesCamposTDM3(), Conjuntos());
    ligarEventos();
}

TDM3::~TDM3()
{
    // Os livros podem gravar depois deste módulo: nada do que ele anotou fica.
    m_complementosNovos->Esquecer();
    for (Dataset *d : Conjuntos())
        d->close();
}

std::vector<Dataset *> TDM3::Conjuntos()
{
    std::vector<Dataset *> todos;
    for (const auto &r : m_tabelas)
        todos.push_back(r.tabela);
    return todos;
}

void TDM3::LigarPrimeiroModulo(Dataset *empresas)
{
    platform::logFailure(TbTnqu.setMasterSource(empresas, fiscal::campos::Codigo, fiscal::campos::CodgEmpr),
                          u"TDM3 TbTnqu: ligação ao mestre");
}

// Only the link changes here. The events need no adjustment, because afterInsert asks the row's
// dataset for its current master at that moment and derives the book type from it.
void TDM3::DefinirLivro(Table &complemento, Table &livro)
{
    complemento.close();
    platform::logFailure(complemento.setMasterSource(nullptr, {}, {}), QString(QStringLiteral("TDM3 ") + complemento.name() + QStringLiteral(": ligação ao mestre")));
    platform::logFailure(complemento.setMasterSource(&livro, kChaveLivro, kChaveComplemento),
                          QString(QStringLiteral("TDM3 ") + complemento.name() + QStringLiteral(": ligação ao mestre")));
}

// A table is closed before its folder and name change. On an error the loop stops at once: earlier
// tables already point to the new company, the failing one is closed with its old name, and later
// ones are untouched.
Status TDM3::ApontarEmpresa(const QString &pastaExercicio, const QString &pastaDados, const QString &codigo)
{
    for (const auto &r : m_tabelas) {
        r.tabela->close();
        if (r.porEmpresa) {
            // The catalogue name goes in without its extension, so "NFRF.DB" is passed as "NFRF"
            // together with the company code.
            const auto arquivo = tabelas::NomeArquivoEmpresa(QFileInfo(r.catalogo).completeBaseName(), codigo);
            if (!arquivo)
                return arquivo.error();
            r.tabela->setDatabaseName(pastaExercicio);
            r.tabela->setTableName(*arquivo);
        } else {
            r.tabela->setDatabaseName(pastaDados);
            r.tabela->setTableName(r.catalogo);
        }
    }
    return {};
}

void TDM3::InstalarErrosGravacao(tabelas::ErrosGravacao &erros)
{
    for (const auto &r : m_tabelas)
        erros.Instalar(*r.tabela, tabelas::TipoEventoErro::B);
}

// Compares addresses, not names, so only the three book tables of the second module are
// recognised. A null or different master gives an empty string.
QString TDM3::tipoDoLivro(const Dataset *mestre) const
{
    if (mestre == &m_dm2.Entradas)
        return QStringLiteral("E");
    if (mestre == &m_dm2.Saidas)
        return QStringLiteral("S");
    if (mestre == &m_dm2.Servicos)
        return QStringLiteral("R");
    return {};
}

void TDM3::ligarEventos()
{
    // Refers to the member, not to a local, so the handlers that capture it by reference stay
    // valid after this method returns, for as long as the module exists.
    const AmbienteRegras &a = m_ambiente;
    for (const auto &r : m_tabelas) {
        Table *t = r.tabela;
        const QString catalogo = r.catalogo;
        // The callback is looked up at each opening, so it can be assigned after construction.
        // While it is empty, the table opens with no structure check.
        t->events().beforeOpen = [this, t, catalogo](Dataset &) {
            return VerificarAlteracoesEstrutura ? VerificarAlteracoesEstrutura(*t, catalogo) : Status();
        };
        // This table gets only the opening check, none of the posting or deleting handlers.
        if (t == &TbLMC_ImprLivro)
            continue;
        // General handlers for the remaining tables. Each event holds one function, so the
        // assignments further down replace these instead of adding to them; a specific handler
        // must therefore come after this loop and repeat whatever it still needs, as the ones
        // calling SalvaRede do.
        t->events().beforePost = [&a](Dataset &d) {
            regras::ZerarCampos(d, a.avisos);
            return Status();
        };
        t->events().afterPost = [](Dataset &d) { return SalvaRede(d); };
        t->events().afterDelete = [](Dataset &d) { return ApagaRede(d); };
    }
    for (Table *t : {&TbNFRf, &TbPCRf, &TbDORf, &TbCFRf, &TbOpIm, &TbNFTb, &TbCCRC, &TbCCAC, &TbCCAR})
        t->events().afterInsert = [this](Dataset &d) { return ComplementoLivroAposInserir(d, tipoDoLivro(d.masterSource())); };
    for (Table *t : {&TbNFTb, &TbCCRC, &TbCCAC, &TbCCAR})
        t->events().beforeInsert = [&a](Dataset &d) { return UmaLinhaPorNota(d, a); };
    // O que se digita para uma nota nova, antes de ela ser gravada, fica nela.
    for (Table *t : {&TbNFRf, &TbPCRf, &TbDORf, &TbCFRf, &TbOpIm, &TbNFTb, &TbCCRC, &TbCCAC, &TbCCAR}) {
        t->events().beforePost = [&a](Dataset &d) { return ComplementoLivroAntesGravar(d, a); };
        // Takes the place of the general afterPost, so it calls SalvaRede itself. The row is noted
        // only once that has succeeded.
        t->events().afterPost = [novos = m_complementosNovos](Dataset &d) {
            if (Status s = SalvaRede(d); !s)
                return s;
            novos->Anotar(d);
            return Status();
        };
    }
    for (Table *livro : {&m_dm2.Entradas, &m_dm2.Saidas, &m_dm2.Servicos}) {
        // These events belong to the second module and may already have handlers, so each new one
        // keeps the previous function and calls it. They capture the shared pointer and never
        // this, since the books can outlive this module. A handler assigned to a book later
        // without the same chaining would drop these steps.
        platform::db::DatasetEvents &e = livro->events();
        // A nota nova e as linhas dos complementos digitadas para ela se gravam juntas.
        e.beforePost = [novos = m_complementosNovos, antes = e.beforePost](Dataset &d) {
            if (antes)
                if (Status s = antes(d); !s)
                    return s;
            // Reached only when the book's own rules accepted the record, so a refused note leaves
            // the noted rows alone.
            return novos->Preparar(d);
        };
        e.onPostError = [novos = m_complementosNovos, antes = e.onPostError](Dataset &d, const platform::Error &erro) {
            // What Preparar did is undone before the earlier handler decides how to go on; without
            // one, the answer is Fail.
            novos->Desfazer(d);
            return antes ? antes(d, erro) : platform::db::ErrorAction::Fail;
        };
        e.afterPost = [novos = m_complementosNovos, antes = e.afterPost](Dataset &d) {
            if (antes)
                if (Status s = antes(d); !s)
                    return s;
            return novos->Religar(d);
        };
        e.afterCancel = [novos = m_complementosNovos, antes = e.afterCancel](Dataset &d) {
            if (antes)
                if (Status s = antes(d); !s)
                    return s;
            return novos->Descartar(d);
        };
    }
    for (Table *t : {&TbSdCb, &TbOpMd, &TbOpAF, &TbOpVc})
        t->events().afterInsert = [](Dataset &d) { return ComplementoEstoqueAposInserir(d); };

    // The tank takes its company from the environment, not from its master. Pumps, seals and
    // nozzles then copy it down from the record above.
    TbTnqu.events().afterInsert = [&a](Dataset &d) {
        Gravar(d, fiscal::campos::CodgEmpr, a.empresa(fiscal::campos::Codigo));
        return Status();
    };
    // The new pump copies the key of the current tank: on tank 3 of company 0001 it starts with
    // CodgEmpr 0001 and Tanque 3, which keeps it inside the link to TbTnqu.
    TbBomb.events().afterInsert = [this](Dataset &d) {
        Gravar(d, fiscal::campos::CodgEmpr, Texto(TbTnqu, fiscal::campos::CodgEmpr));
        d.field(fiscal::campos::Tanque).setValue(TbTnqu.field(fiscal::campos::Tanque).value());
        return Status();
    };
    for (Table *t : {&TbLacr, &TbBico})
        t->events().afterInsert = [this](Dataset &d) {
            Gravar(d, fiscal::campos::CodgEmpr, Texto(TbBomb, fiscal::campos::CodgEmpr));
            d.field(fiscal::campos::Tanque).setValue(TbBomb.field(fiscal::campos::Tanque).value());
            Gravar(d, fiscal::campos::Bomba_Serie, Texto(TbBomb, fiscal::campos::Serie_SemAcento));
            Gravar(d, fiscal::campos::Bomba_Fabricante, Texto(TbBomb, fiscal::campos::Fabricante));
            return Status();
        };
    TbTnqu.events().beforeDelete = [this](Dataset &) { return ApagarDetalhes(TbBomb); };
    // Seals go first, then nozzles; if deleting the seals fails, the nozzles are not touched.
    TbBomb.events().beforeDelete = [this](Dataset &) {
        if (Status s = ApagarDetalhes(TbLacr); !s)
            return s;
        return ApagarDetalhes(TbBico);
    };

    TbLMC1.events().afterInsert = [this](Dataset &d) { return LMC1AposInserir(d, m_dm2.Itens, m_ambiente); };
    for (Table *t : {&TbLMC2, &TbLMC3, &TbLMC4, &TbLMC5}) {
        t->events().beforeInsert = [this](Dataset &) { return LMCDetalheAntesInserir(TbLMC1); };
        t->events().afterInsert = [this](Dataset &d) { return LMCDetalheAposInserir(d, TbLMC1, m_ambiente); };
    }
    // Replaces the handler set in the loop above, so it repeats the common filling and then starts
    // the row on tank 1.
    TbLMC2.events().afterInsert = [this](Dataset &d) {
        if (Status s = LMCDetalheAposInserir(d, TbLMC1, m_ambiente); !s)
            return s;
        d.field(fiscal::campos::Tanque).setAsInteger(1);
        return Status();
    };
    TbLMC4.events().beforePost = [&a](Dataset &d) { return LMC4AntesGravar(d, a); };
    // After the row is saved, TbLMC5 is handled for the tank and closing date just posted.
    TbLMC2.events().afterPost = [this](Dataset &d) {
        if (Status s = SalvaRede(d); !s)
            return s;
        return GarantirFechamento(TbLMC5, d.field(fiscal::campos::Tanque).value(), d.field(fiscal::campos::DtFech).value());
    };
    // Here the tank comes from TanqueDescarga and no date is passed: a row with TanqueDescarga 2
    // calls GarantirFechamento with 2 and an empty value.
    TbLMC3.events().afterPost = [this](Dataset &d) {
        if (Status s = SalvaRede(d); !s)
            return s;
        return GarantirFechamento(TbLMC5, d.field(fiscal::campos::TanqueDescarga).value(), {});
    };
}

} // namespace fiscal::dados
