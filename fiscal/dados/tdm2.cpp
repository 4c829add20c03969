// Conjuntos do segundo módulo de dados e a ligação dos seus eventos às regras.
#include "fiscal/dados/tdm2.h"
#include "fiscal/dados/tdm1.h"
#include "fiscal/tabelas/campos.h"
#include "platform/errors/logfailure.h"

#include "fiscal/regras/camposregras.h"
#include "fiscal/regras/regrascupom.h"
#include "fiscal/regras/regraslivros.h"
#include "fiscal/regras/regrasposto.h"
#include "fiscal/tabelas/errosgravacao.h"
#include "fiscal/tabelas/nomearquivo.h"

#include "platform/db/session.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QFileInfo>

namespace fiscal::dados {

using namespace fiscal::regras;
using platform::db::DatasetEvents;
using platform::db::FieldKind;

// Construction leaves the data sets closed and without a company: it hands the session to each
// one, names them, then registers files, indexes, filters and links, and lastly wires the events.
// ApontarEmpresa still has to supply folders and file names before the tables can be opened. The
// handlers keep this and references to m_ambiente and to sibling members, so the object must stay
// at one address for its whole life.
TDM2::TDM2(regras::AmbienteRegras ambiente, platform::db::Session *sessao)
    : Caixa(sessao),
      Entradas(sessao),
      EntradasAliq(sessao),
      Saidas(sessao),
      SaidasAliq(sessao),
      Servicos(sessao),
      Receitas(sessao),
      Compras(sessao),
      Simples(sessao),
      SimplesP(sessao),
      IRPJ(sessao),
      CSSL(sessao),
      COFINS(sessao),
      PIS(sessao),
      CIPI(sessao),
      CICMS(sessao),
      RIPI(sessao),
      RICMS(sessao),
      ICMS(sessao),
      IPI(sessao),
      IcmO(sessao),
      ICMSResumo(sessao),
      IPIResumo(sessao),
      UFICMS(sessao),
      Inventario(sessao),
      PesqInv(sessao),
      ContaCorrente(sessao),
      PlanCont(sessao),
      PesqPlanCont(sessao),
      Demo(sessao),
      HistCont(sessao),
      CentCust(sessao),
      HCCA(sessao),
      DCCA(sessao),
      LotD(sessao),
      Diario(sessao),
      DiarioSemEventos(sessao),
      BensAtivo(sessao),
      LalurParteA(sessao),
      LalurADemo(sessao),
      Razao(sessao),
      Honorarios(sessao),
      TbECFM(sessao),
      TbECFA(sessao),
      TbECFT(sessao),
      Duplicatas(sessao),
      CtasPgar(sessao),
      CtasRcbr(sessao),
      Itens(sessao),
      TbItem_Alt(sessao),
      RCPE(sessao),
      PB8801(sessao),
      PB8802(sessao),
      PB8804(sessao),
      PB8806(sessao),
      PB8814(sessao),
      PB8815(sessao),
      PB8816(sessao),
      PB8817(sessao),
      PB8818(sessao),
      PB8819(sessao),
      PB8820(sessao),
      PB8850(sessao),
      TbMenuUsr1(sessao),
      TbMenuUsr2(sessao),
      Rltr_Texto(sessao),
      QueryCaixa(sessao),
      DemoContab(sessao),
      QuryCtasPagas(sessao),
      QuryCtasRecebidas(sessao),
      QuryCtasPagar(sessao),
      QuryCtasReceber(sessao),
      QuryQlqrUso(sessao),
      m_ambiente(std::move(ambiente))
{
    Caixa.setName(QStringLiteral("Caixa"));
    Entradas.setName(QStringLiteral("Entradas"));
    EntradasAliq.setName(QStringLiteral("EntradasAliq"));
    Saidas.setName(QStringLiteral("Saidas"));
    SaidasAliq.setName(QStringLiteral("SaidasAliq"));
    Servicos.setName(QStringLiteral("Servicos"));
    Receitas.setName(QStringLiteral("Receitas"));
    Compras.setName(QStringLiteral("Compras"));
    Simples.setName(QStringLiteral("Simples"));
    SimplesP.setName(QStringLiteral("SimplesP"));
    IRPJ.setName(QStringLiteral("IRPJ"));
    CSSL.setName(QStringLiteral("CSSL"));
    COFINS.setName(QStringLiteral("COFINS"));
    PIS.setName(QStringLiteral("PIS"));
    CIPI.setName(QStringLiteral("CIPI"));
    CICMS.setName(QStringLiteral("CICMS"));
    RIPI.setName(QStringLiteral("RIPI"));
    RICMS.setName(QStringLiteral("RICMS"));
    ICMS.setName(QStringLiteral("ICMS"));
    IPI.setName(QStringLiteral("IPI"));
    IcmO.setName(QStringLiteral("IcmO"));
    ICMSResumo.setName(QStringLiteral("ICMSResumo"));
    IPIResumo.setName(QStringLiteral("IPIResumo"));
    UFICMS.setName(QStringLiteral("UFICMS"));
    Inventario.setName(QStringLiteral("Inventario"));
    PesqInv.setName(QStringLiteral("PesqInv"));
    ContaCorrente.setName(QStringLiteral("ContaCorrente"));
    PlanCont.setName(QStringLiteral("PlanCont"));
    PesqPlanCont.setName(QStringLiteral("PesqPlanCont"));
    Demo.setName(QStringLiteral("Demo"));
    HistCont.setName(QStringLiteral("HistCont"));
    CentCust.setName(QStringLiteral("CentCust"));
    HCCA.setName(QStringLiteral("HCCA"));
    DCCA.setName(QStringLiteral("DCCA"));
    LotD.setName(QStringLiteral("LotD"));
    Diario.setName(QStringLiteral("Diario"));
    DiarioSemEventos.setName(QStringLiteral("DiarioSemEventos"));
    BensAtivo.setName(QStringLiteral("BensAtivo"));
    LalurParteA.setName(QStringLiteral("LalurParteA"));
    LalurADemo.setName(QStringLiteral("LalurADemo"));
    Razao.setName(QStringLiteral("Razao"));
    Honorarios.setName(QStringLiteral("Honorarios"));
    TbECFM.setName(QStringLiteral("TbECFM"));
    TbECFA.setName(QStringLiteral("TbECFA"));
    TbECFT.setName(QStringLiteral("TbECFT"));
    Duplicatas.setName(QStringLiteral("Duplicatas"));
    CtasPgar.setName(QStringLiteral("CtasPgar"));
    CtasRcbr.setName(QStringLiteral("CtasRcbr"));
    Itens.setName(QStringLiteral("Itens"));
    TbItem_Alt.setName(QStringLiteral("TbItem_Alt"));
    RCPE.setName(QStringLiteral("RCPE"));
    PB8801.setName(QStringLiteral("PB8801"));
    PB8802.setName(QStringLiteral("PB8802"));
    PB8804.setName(QStringLiteral("PB8804"));
    PB8806.setName(QStringLiteral("PB8806"));
    PB8814.setName(QStringLiteral("PB8814"));
    PB8815.setName(QStringLiteral("PB8815"));
    PB8816.setName(QStringLiteral("PB8816"));
    PB8817.setName(QStringLiteral("PB8817"));
    PB8818.setName(QStringLiteral("PB8818"));
    PB8819.setName(QStringLiteral("PB8819"));
    PB8820.setName(QStringLiteral("PB8820"));
    PB8850.setName(QStringLiteral("PB8850"));
    TbMenuUsr1.setName(QStringLiteral("TbMenuUsr1"));
    TbMenuUsr2.setName(QStringLiteral("TbMenuUsr2"));
    Rltr_Texto.setName(QStringLiteral("Rltr_Texto"));
    QueryCaixa.setName(QStringLiteral("QueryCaixa"));
    DemoContab.setName(QStringLiteral("DemoContab"));
    QuryCtasPagas.setName(QStringLiteral("QuryCtasPagas"));
    QuryCtasRecebidas.setName(QStringLiteral("QuryCtasRecebidas"));
    QuryCtasPagar.setName(QStringLiteral("QuryCtasPagar"));
    QuryCtasReceber.setName(QStringLiteral("QuryCtasReceber"));
    QuryQlqrUso.setName(QStringLiteral("QuryQlqrUso"));
    // Has to run before ligarEventos, which walks m_tabelas to hook up the structure check; with
    // the list still empty those beforeOpen handlers would silently not be installed.
    registrar();
    AplicarAjustesCampos(AjustesCamposTDM2(), Conjuntos());
    ligarEventos();
}

// Closing happens here, while all the members still exist. Handlers and master links reach across
// to sibling data sets and m_ambiente, and once this body ends the members are destroyed one after
// another.
TDM2::~TDM2()
{
    for (Dataset *d : Conjuntos())
        d->close();
}

// Tables and queries together, unlike m_tabelas, which leaves out the seven queries at the end of
// this list. A new data set has to be added here too, or it gets neither the field adjustments nor
// the explicit close in the destructor. The pointers refer to members and are valid as long as
// this object.
std::vector<Dataset *> TDM2::Conjuntos()
{
    return {&Caixa, &Entradas, &EntradasAliq, &Saidas, &SaidasAliq, &Servicos, &Receitas, &Compras, &Simples, &SimplesP, &IRPJ, &CSSL, &COFINS, &PIS, &CIPI, &CICMS, &RIPI, &RICMS, &ICMS, &IPI, &IcmO, &ICMSResumo, &IPIResumo, &UFICMS, &Inventario, &PesqInv, &ContaCorrente, &PlanCont, &PesqPlanCont, &Demo, &HistCont, &CentCust, &HCCA, &DCCA, &LotD, &Diario, &DiarioSemEventos, &BensAtivo, &LalurParteA, &LalurADemo, &Razao, &Honorarios, &TbECFM, &TbECFA, &TbECFT, &Duplicatas, &CtasPgar, &CtasRcbr, &Itens, &TbItem_Alt, &RCPE, &PB8801, &PB8802, &PB8804, &PB8806, &PB8814, &PB8815, &PB8816, &PB8817, &PB8818, &PB8819, &PB8820, &PB8850, &TbMenuUsr1, &TbMenuUsr2, &Rltr_Texto, &QueryCaixa, &DemoContab, &QuryCtasPagas, &QuryCtasRecebidas, &QuryCtasPagar, &QuryCtasReceber, &QuryQlqrUso};
}

// Fills m_tabelas and applies the settings that do not depend on the company. The results go to
// logFailure and are not returned, so a refused index, filter or link does not stop the
// construction.
void TDM2::registrar()
{
    // The first flag is porEmpresa: ApontarEmpresa builds the file name from the company code. The
    // second is atualizaEstrutura: ligarEventos adds the structure check before opening. Where two
    // data sets share a file, as Entradas and EntradasAliq share ENTR.DB, just one of them carries
    // the second flag.
    m_tabelas = {
        {&Caixa, QStringLiteral("CAIX.DB"), true, true},
        {&Entradas, QStringLiteral("ENTR.DB"), true, true},
        {&EntradasAliq, QStringLiteral("ENTR.DB"), true, false},
        {&Saidas, QStringLiteral("SAID.DB"), true, true},
        {&SaidasAliq, QStringLiteral("SAID.DB"), true, false},
        {&Servicos, QStringLiteral("SERV.DB"), true, true},
        {&Receitas, QStringLiteral("RECE.DB"), true, true},
        {&Compras, QStringLiteral("COMP.DB"), true, true},
        {&Simples, QStringLiteral("SIMP.DB"), true, false},
        {&SimplesP, QStringLiteral("SIPA.DB"), true, false},
        {&IRPJ, QStringLiteral("IRPJ.DB"), true, false},
        {&CSSL, QStringLiteral("CSSL.DB"), true, false},
        {&COFINS, QStringLiteral("COFI.DB"), true, false},
        {&PIS, QStringLiteral("PIS.DB"), true, false},
        {&CIPI, QStringLiteral("CIPI.DB"), true, false},
        {&CICMS, QStringLiteral("CICM.DB"), true, false},
        {&RIPI, QStringLiteral("RIPI.DB"), true, false},
        {&RICMS, QStringLiteral("RICM.DB"), true, false},
        {&ICMS, QStringLiteral("ICMS.DB"), true, false},
        {&IPI, QStringLiteral("IPI.DB"), true, false},
        {&IcmO, QStringLiteral("ICMO.DB"), true, true},
        {&ICMSResumo, QStringLiteral("ICMSRESU.DB"), false, false},
        {&IPIResumo, QStringLiteral("IPIRESU.DB"), false, false},
        {&UFICMS, QStringLiteral("UFICMS.DB"), false, false},
        {&Inventario, QStringLiteral("INVE.DB"), true, true},
        {&PesqInv, QStringLiteral("INVE.DB"), true, false},
        {&ContaCorrente, QStringLiteral("CONTCORR.DB"), false, false},
        {&PlanCont, QStringLiteral("CONT.DB"), true, true},
        {&PesqPlanCont, QStringLiteral("CONT.DB"), true, false},
        {&Demo, QStringLiteral("DEMO.DB"), true, true},
        {&HistCont, QStringLiteral("HISTCONT.DB"), false, false},
        {&CentCust, QStringLiteral("CENTCUST.DB"), false, false},
        {&HCCA, QStringLiteral("HCCA.DB"), true, false},
        {&DCCA, QStringLiteral("DCCA.DB"), true, false},
        {&LotD, QStringLiteral("LOTD.DB"), true, true},
        {&Diario, QStringLiteral("DIAR.DB"), true, true},
        {&DiarioSemEventos, QStringLiteral("DIAR.DB"), true, false},
        {&BensAtivo, QStringLiteral("BENS.DB"), true, false},
        {&LalurParteA, QStringLiteral("LALU.DB"), true, false},
        {&LalurADemo, QStringLiteral("LAL2.DB"), true, false},
        {&Razao, QStringLiteral("RAZA.DB"), true, true},
        {&Honorarios, QStringLiteral("HONORARI.DB"), false, false},
        {&TbECFM, QStringLiteral("ECFM.DB"), true, true},
        {&TbECFA, QStringLiteral("ECFA.DB"), true, true},
        {&TbECFT, QStringLiteral("ECFT.DB"), true, true},
        {&Duplicatas, QStringLiteral("DUPL.DB"), true, false},
        {&CtasPgar, QStringLiteral("PGAR.DB"), true, true},
        {&CtasRcbr, QStringLiteral("RCBR.DB"), true, true},
        {&Itens, QStringLiteral("ITEM.DB"), true, true},
        {&TbItem_Alt, QStringLiteral("ITEM_ALT.DB"), false, true},
        {&RCPE, QStringLiteral("RCPE.DB"), true, true},
        {&PB8801, QStringLiteral("PB01.DB"), true, true},
        {&PB8802, QStringLiteral("PB02.DB"), true, true},
        {&PB8804, QStringLiteral("PB04.DB"), true, true},
        {&PB8806, QStringLiteral("PB06.DB"), true, true},
        {&PB8814, QStringLiteral("PB14.DB"), true, true},
        {&PB8815, QStringLiteral("PB15.DB"), true, true},
        {&PB8816, QStringLiteral("PB16.DB"), true, true},
        {&PB8817, QStringLiteral("PB17.DB"), true, true},
        {&PB8818, QStringLiteral("PB18.DB"), true, true},
        {&PB8819, QStringLiteral("PB19.DB"), true, true},
        {&PB8820, QStringLiteral("PB20.DB"), true, true},
        {&PB8850, QStringLiteral("PB50.DB"), true, true},
        {&TbMenuUsr1, QStringLiteral("MENUUSR1.DB"), false, false},
        {&TbMenuUsr2, QStringLiteral("MENUUSR2.DB"), false, false},
        {&Rltr_Texto, QStringLiteral("RLTRTXT.DB"), false, false},
    };
    // O índice com que cada conjunto abre.
    struct IndiceInicial {
        Table *tabela;
        // Serves the log message alone; the index is set through the pointer.
        const char16_t *nome;
        const char16_t *indice;
    };
    // Two views of one file may be ordered differently: Saidas opens by DIA MES INDEX and
    // SaidasAliq by DATA INDEX, both on SAID.DB. Tables not listed, such as Receitas or TbECFT,
    // get no index name here.
    const IndiceInicial indices[] = {
        {&Caixa, u"Caixa", u"DATA E/S INDEX"},
        {&Entradas, u"Entradas", u"DIA MES INDEX"},
        {&EntradasAliq, u"EntradasAliq", u"DIA MES INDEX"},
        {&Saidas, u"Saidas", u"DIA MES INDEX"},
        {&SaidasAliq, u"SaidasAliq", u"DATA INDEX"},
        {&Servicos, u"Servicos", u"DATA INDEX"},
        {&SimplesP, u"SimplesP", u"MES INDEX"},
        {&IcmO, u"IcmO", u"MES INDEX"},
        {&Inventario, u"Inventario", u"DISCRIMINACAO INDEX"},
        {&PesqInv, u"PesqInv", u"DISCRIMINACAO INDEX"},
        {&PlanCont, u"PlanCont", u"CODIGO E DESCRICAO"},
        {&PesqPlanCont, u"PesqPlanCont", u"CODIGO E DESCRICAO"},
        {&Demo, u"Demo", u"CODIGO INDEX"},
        {&HistCont, u"HistCont", u"CODHIST INDEX"},
        {&HCCA, u"HCCA", u"CCA INDEX"},
        {&DCCA, u"DCCA", u"CCA INDEX"},
        {&LotD, u"LotD", u"DATA LOTE INDEX"},
        {&Diario, u"Diario", u"LOTE INDEX"},
        {&DiarioSemEventos, u"DiarioSemEventos", u"LOTE INDEX"},
        {&LalurParteA, u"LalurParteA", u"DATA INDEX"},
        {&LalurADemo, u"LalurADemo", u"CODIGO EMPRESA"},
        {&Razao, u"Razao", u"CodCta Data Contrapartida"},
        {&Honorarios, u"Honorarios", u"INDICE DOCUMENTO"},
        {&TbECFM, u"TbECFM", u"DATA INDEX"},
        {&TbECFA, u"TbECFA", u"DATA E NUMERO MAQUINA"},
        {&Duplicatas, u"Duplicatas", u"Ftur Index"},
        {&CtasPgar, u"CtasPgar", u"CNPJCPF INDEX"},
        {&CtasRcbr, u"CtasRcbr", u"CNPJCPF INDEX"},
        {&Itens, u"Itens", u"DSCRITEM INDEX"},
        {&RCPE, u"RCPE", u"DATA INDEX"},
        {&TbMenuUsr2, u"TbMenuUsr2", u"INDEX MENU"},
        {&PB8801, u"PB8801", u"CODIGO_INDEX"},
        {&PB8802, u"PB8802", u"CODIGO_INDEX"},
        {&PB8804, u"PB8804", u"CODIGO_INDEX"},
        {&PB8806, u"PB8806", u"CODIGO_INDEX"},
        {&PB8814, u"PB8814", u"CODIGO_INDEX"},
        {&PB8815, u"PB8815", u"CODIGO_INDEX"},
        {&PB8816, u"PB8816", u"CODIGO_INDEX"},
        {&PB8817, u"PB8817", u"CODIGO_INDEX"},
        {&PB8818, u"PB8818", u"CODIGO_INDEX"},
        {&PB8819, u"PB8819", u"CODIGO_INDEX"},
        {&PB8820, u"PB8820", u"CODIGO_INDEX"},
        {&PB8850, u"PB8850", u"CODIGO_INDEX"},
    };
    for (const IndiceInicial &i : indices)
        platform::logFailure(i.tabela->setIndexName(QString::fromUtf16(i.indice)),
                             QStringLiteral("TDM2 %1: índice %2").arg(QString::fromUtf16(i.nome), QString::fromUtf16(i.indice)));

    // Until another filter replaces this one, the view shows just the records whose Nota is a
    // question mark, instead of all of ENTR.DB. The condition is set before filtering is switched
    // on, so the table is never filtered by an older or blank expression.
    platform::logFailure(EntradasAliq.setFilter(QStringLiteral("[Nota]='?'")), u"TDM2 EntradasAliq: filtro");
    platform::logFailure(EntradasAliq.setFiltered(true), u"TDM2 EntradasAliq: filtro ligado");
    platform::logFailure(SaidasAliq.setFilter(QStringLiteral("[Nota]='?'")), u"TDM2 SaidasAliq: filtro");
    platform::logFailure(SaidasAliq.setFiltered(true), u"TDM2 SaidasAliq: filtro ligado");
    // CONTCORR.DB is shared between companies, so two restrictions add up: this filter keeps the
    // records with FornCli equal to F, and the master link made in LigarPrimeiroModulo narrows
    // them to the current company.
    platform::logFailure(ContaCorrente.setFilter(QStringLiteral("[FornCli]='F'")), u"TDM2 ContaCorrente: filtro");
    platform::logFailure(ContaCorrente.setFiltered(true), u"TDM2 ContaCorrente: filtro ligado");

    // The arguments are the master, the master's field and then this table's field. The order
    // shows where the names differ, as in the TbMenuUsr2 link below: UsoVorn in TbMenuUsr1 is
    // matched with IDMenuUsr1 in TbMenuUsr2.
    platform::logFailure(DCCA.setMasterSource(&HCCA, fiscal::campos::CCA, fiscal::campos::CCA),
                          u"TDM2 DCCA: ligação ao mestre");
    platform::logFailure(Diario.setMasterSource(&LotD, fiscal::campos::Lote, fiscal::campos::Lote),
                          u"TDM2 Diario: ligação ao mestre");
    // A second view of the same entries of the current LotD record. It gets no insert, post or
    // delete rules in ligarContabeis, so writing through it does not set off DiarioAntesGravar or
    // a new total for each record.
    platform::logFailure(DiarioSemEventos.setMasterSource(&LotD, fiscal::campos::Lote, fiscal::campos::Lote),
                          u"TDM2 DiarioSemEventos: ligação ao mestre");
    // A two-field link: a detail record belongs to the current TbECFM record when both DtEmissao
    // and NumrMaqn agree, so the same machine on another day is left out. Both lists must keep the
    // same field order.
    platform::logFailure(TbECFA.setMasterSource(&TbECFM, QStringLiteral("DtEmissao;NumrMaqn"), QStringLiteral("DtEmissao;NumrMaqn")),
                          u"TDM2 TbECFA: ligação ao mestre");
    platform::logFailure(TbECFT.setMasterSource(&TbECFM, QStringLiteral("DtEmissao;NumrMaqn"), QStringLiteral("DtEmissao;NumrMaqn")),
                          u"TDM2 TbECFT: ligação ao mestre");
    platform::logFailure(TbItem_Alt.setMasterSource(&Itens, fiscal::campos::ID, fiscal::campos::ID),
                          u"TDM2 TbIteAlt: ligação ao mestre");
    platform::logFailure(TbMenuUsr2.setMasterSource(&TbMenuUsr1, fiscal::campos::UsoVorn, fiscal::campos::IDMenuUsr1),
                          u"TDM2 TbMenuUsr2: ligação ao mestre");

    // This query is not in m_tabelas, so ApontarEmpresa does not touch it; it reaches the data
    // through the alias instead of a folder path.
    QuryQlqrUso.setDatabaseName(QStringLiteral("JubFisc2"));
}

// Kept apart from the constructor because these masters are not members of this module and have to
// be passed in. Until it is called, ContaCorrente is not tied to a company although its file holds
// several, and CtasPgar and CtasRcbr are not tied to a supplier record.
void TDM2::LigarPrimeiroModulo(Dataset *empresas, Dataset *fornecedores)
{
    // Codigo is the field in the companies table and CodigoEmpresa the one here; in the supplier
    // links below, CGC is likewise matched with CNPJCPF.
    platform::logFailure(ContaCorrente.setMasterSource(empresas, fiscal::campos::Codigo, fiscal::campos::CodigoEmpresa),
                          u"TDM2 ContaCorrente: ligação ao mestre");
    platform::logFailure(LalurADemo.setMasterSource(empresas, fiscal::campos::Codigo, fiscal::campos::CodigoEmpresa),
                          u"TDM2 LalurADemo: ligação ao mestre");
    platform::logFailure(CtasPgar.setMasterSource(fornecedores, fiscal::campos::CGC, fiscal::campos::CNPJCPF),
                          u"TDM2 CtasPgar: ligação ao mestre");
    platform::logFailure(CtasRcbr.setMasterSource(fornecedores, fiscal::campos::CGC, fiscal::campos::CNPJCPF),
                          u"TDM2 CtasRcbr: ligação ao mestre");
}

// Moves the registered tables to another company by closing each one and giving it a new folder
// and file name. Nothing is reopened, so the caller opens what it needs afterwards. An error comes
// from building a file name and ends the loop at that table; the ones after it have not been
// moved, so a successful call is needed before opening anything.
Status TDM2::ApontarEmpresa(const QString &pastaExercicio, const QString &pastaDados, const QString &codigo,
                            const QString &pastaDadosFolha)
{
    // Kept for pastasAtuais, which falls back on these two folders when no Pastas callback is set.
    m_pastaDados = pastaDados;
    m_pastaExercicio = pastaExercicio;
    for (const Registro &r : m_tabelas) {
        // Closed before the folder and name change, so that no table is left open on the previous
        // company's file.
        r.tabela->close();
        if (r.porEmpresa) {
            // The extension is removed before the code is joined on: ENTR.DB gives ENTR, and
            // NomeArquivoEmpresa builds the final name from ENTR and codigo.
            const auto arquivo = tabelas::NomeArquivoEmpresa(QFileInfo(r.catalogo).completeBaseName(), codigo);
            if (!arquivo)
                return arquivo.error();
            r.tabela->setDatabaseName(pastaExercicio);
            r.tabela->setTableName(*arquivo);
        } else {
            // Rltr_Texto is the one table that can live in the pastaDadosFolha folder. When that
            // argument is empty it stays in pastaDados with the other shared files, which keep
            // their catalogue names unchanged.
            const bool folha = r.tabela == &Rltr_Texto && !pastaDadosFolha.isEmpty();
            r.tabela->setDatabaseName(folha ? pastaDadosFolha : pastaDados);
            r.tabela->setTableName(r.catalogo);
        }
    }
    return {};
}

// Type A goes to the whole of m_tabelas first, and the lists below then make a second Instalar
// call for their tables, so the order of the calls matters if types are moved around. PB8818,
// PB8819 and PB8820 are not in the C list and stay with A. The queries are not registered and get
// no handler here.
void TDM2::InstalarErrosGravacao(tabelas::ErrosGravacao &erros)
{
    using tabelas::TipoEventoErro;
    for (const Registro &r : m_tabelas)
        erros.Instalar(*r.tabela, TipoEventoErro::A);
    for (Table *t : {&TbECFA, &TbECFT})
        erros.Instalar(*t, TipoEventoErro::D);
    for (Table *t : {&PB8801, &PB8802, &PB8804, &PB8806, &PB8814, &PB8815, &PB8816, &PB8817, &PB8850})
        erros.Instalar(*t, TipoEventoErro::C);
    for (Table *t : {&TbMenuUsr1, &TbMenuUsr2, &Rltr_Texto})
        erros.Instalar(*t, TipoEventoErro::B);
    erros.Instalar(DiarioSemEventos, TipoEventoErro::E);
}

// These five members bind the rules of the same name to this module's data sets. The regras::
// prefix is required: inside a member function the plain name finds the member first, so
// SalvaRede(dados) would call itself without end.
Status TDM2::SalvaRede(Dataset &dados) { return regras::SalvaRede(dados); }
Status TDM2::ApagaRede(Dataset &dados) { return regras::ApagaRede(dados); }
Status TDM2::SomarTotalLotD() { return regras::SomarTotalLotD(Diario, LotD); }
int TDM2::FormulaDoLancamento() { return regras::FormulaDoLancamento(Diario); }
Status TDM2::ArrumaCodCtaGrupo() { return regras::ArrumaCodCtaGrupo(PlanCont, Estado, m_ambiente); }

namespace {

// Compares the text of two paths after tidying separators, dots and trailing slashes, so C:/dados/
// equals C:/dados; the folders need not exist.
bool MesmaPasta(const QString &a, const QString &b)
{
    // A folder that has not been set matches nothing. Without this test, two blank values would
    // count as the same folder and NomeTabelaNoIndice would shorten names it should keep.
    if (a.trimmed().isEmpty() || b.trimmed().isEmpty())
        return false;
    return QDir::cleanPath(QDir::fromNativeSeparators(a.trimmed()))
           == QDir::cleanPath(QDir::fromNativeSeparators(b.trimmed()));
}

bool EhApelido(const QString &database, const QString &apelido)
{
    QString nome = database.trimmed();
    // An alias may be written between colons: ":JubFisc2:" has 10 characters, and mid(1, 8) leaves
    // JubFisc2. The size test keeps a bare "::" from being reduced to an empty name.
    if (nome.startsWith(u':') && nome.endsWith(u':') && nome.size() > 2)
        nome = nome.mid(1, nome.size() - 2);
    return nome.compare(apelido, Qt::CaseInsensitive) == 0;
}

} // namespace

// Turns a table's file name into the name under which Indice.db lists it. The folder decides the
// rule: shared data files lose the extension, while files of the exercise folder are cut back to
// the base name without the company part. The folder test matters because HONORARI.DB also has 11
// characters and would otherwise be cut to HONO.
QString NomeTabelaNoIndice(const QString &tableName, const QString &databaseName, const tabelas::PastasFiscais &pastas)
{
    QString nome = QDir::fromNativeSeparators(tableName.trimmed());
    // With no slash, lastIndexOf gives -1 and the cut starts at 0, so a plain file name passes
    // through whole.
    nome = nome.mid(nome.lastIndexOf(u'/') + 1);
    if ((EhApelido(databaseName, QStringLiteral("JubFisc1")) || MesmaPasta(databaseName, pastas.dados))
        && nome.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive)) {
        nome.chop(3);
        nome = nome.toUpper();
    }
    if (EhApelido(databaseName, QStringLiteral("JubFisc2")) || MesmaPasta(databaseName, pastas.exercicio)) {
        // The length tells how long the base name is, taking four characters for the company part
        // and three for the extension: ENTR0012.DB has 11 and ENTR0012 has 8, both giving ENTR;
        // PIS0012.DB has 10 and PIS0012 has 7, both giving PIS. Names of other lengths are left
        // alone.
        if (nome.size() == 11 || nome.size() == 8)
            nome.truncate(4);
        else if (nome.size() == 10 || nome.size() == 7)
            nome.truncate(3);
    }
    return nome;
}

// The Pastas callback wins when it is set. Otherwise the folders come from the last
// ApontarEmpresa, and before the first one the data folder is looked up through the JubFisc2
// alias. Either folder can still come back empty, which MesmaPasta takes as no match and
// ReindexarTabela as nothing to do when it also has no alias.
tabelas::PastasFiscais TDM2::pastasAtuais(platform::db::Session &sessao) const
{
    if (Pastas)
        return Pastas();
    tabelas::PastasFiscais p;
    p.dados = m_pastaDados;
    p.exercicio = m_pastaExercicio;
    if (p.dados.isEmpty())
        if (auto pasta = sessao.resolveFolder(QStringLiteral("JubFisc2")))
            p.dados = *pasta;
    return p;
}

// Recreates the indexes of one table from their definitions in Indice.db. It works on the file by
// its path, and Honorarios calls it from beforeOpen, before the table itself is open. Having no
// definitions to read counts as success; failing to read them is returned; failing to create a
// single index is reported to the user and does not stop the others.
Status TDM2::ReindexarTabela(Table &tabela)
{
    common::Ampulheta ampulheta(m_ambiente.avisos);
    platform::db::Session &sessao = tabela.session();
    const tabelas::PastasFiscais pastas = pastasAtuais(sessao);
    // The alias is preferred, and the data folder is used when the session does not know it. If
    // both are missing there is nowhere to look for definitions, and the call ends as a success.
    const QString pastaIndice =
        sessao.hasAlias(QStringLiteral("JubFisc2")) ? QStringLiteral("JubFisc2") : pastas.dados;
    if (pastaIndice.isEmpty())
        return {};
    // The definitions file is optional: when it cannot be located or is not there, the table keeps
    // the indexes it has. Failing to find the path of the table itself, just below, is an error.
    auto caminhoIndice = sessao.tablePath(pastaIndice, QStringLiteral("Indice.db"));
    if (!caminhoIndice || !QFileInfo::exists(*caminhoIndice))
        return {};
    auto arquivo = sessao.tablePath(tabela.databaseName(), tabela.tableName());
    if (!arquivo)
        return arquivo.error();

    // A local table on the same session as the one being indexed. It has none of this module's
    // handlers and is not in Conjuntos, so it is closed at the end of this function.
    Table indice(&sessao);
    indice.setName(QStringLiteral("Indice"));
    indice.setDatabaseName(pastaIndice);
    indice.setTableName(QStringLiteral("Indice.db"));
    if (Status s = indice.open(); !s)
        return s;
    const QString nome = NomeTabelaNoIndice(tabela.tableName(), tabela.databaseName(), pastas);
    // Reads the current record on each call, so the same lambda gives new values after first or
    // next. Trimming is left to the callers: the table and index names are trimmed, the field list
    // is passed on as stored.
    const auto texto = [&indice](const char *campo) { return indice.field(QString::fromLatin1(campo)).asString(); };
    // Os nomes de tabela valem sem distinção de maiúsculas, como os nomes de arquivo.
    const auto daTabela = [&] { return texto(fiscal::campos::Tabela).trimmed().compare(nome, Qt::CaseInsensitive) == 0; };
    Status s = indice.first();
    // A sequential search for the first row of this table. The loop below goes on from there and
    // stops at the first row of another table, so the rows of one table must stand together in
    // Indice.db. If none is found, the cursor is at the end and no index is created.
    while (s && !indice.eof() && !daTabela())
        s = indice.next();
    const platform::db::TableFile destino(*arquivo);
    for (; s && !indice.eof() && daTabela(); s = indice.next()) {
        const QString nomeIndice = texto(fiscal::campos::Indice_SemAcento).trimmed();
        const QString campos = texto(fiscal::campos::Campos);
        platform::db::IndexDef ix;
        ix.fields = platform::db::IndexDef::splitFields(campos);
        // PRIMARIO is a marker and not an index name: the primary key is created without a name,
        // unique and case-sensitive. Other rows become named secondary indexes that ignore case
        // and are not marked unique here.
        if (nomeIndice.compare(QStringLiteral("PRIMARIO"), Qt::CaseInsensitive) == 0) {
            ix.primary = ix.unique = true;
            ix.caseInsensitive = false;
        } else {
            ix.name = nomeIndice;
            ix.caseInsensitive = true;
        }
        // A row without fields, or a secondary index without a name, becomes an error before the
        // file is touched, so it is reported in the same way as a failed addIndex. The primary key
        // is excused from having a name because its name field is left blank above.
        const Status criado = ix.fields.isEmpty() || (!ix.primary && nomeIndice.isEmpty())
                                  ? Status(platform::makeError(QStringLiteral("Índice sem nome ou sem campos.")))
                                  : destino.addIndex(ix);
        // The result stays out of s, so one refused index does not end the loop or fail the call.
        // When no avisos object is set, the refusal passes without a message.
        if (!criado && m_ambiente.avisos)
            m_ambiente.avisos->informar(QStringLiteral("Não foi possivel criar o índice:\rTabela: ") + nome
                                        + QStringLiteral("\rÍndice: ") + nomeIndice + QStringLiteral("\rCampos: ")
                                        + campos);
    }
    indice.close();
    // Carries a failure of first or next, which also ends the loops above; the outcome of addIndex
    // is not part of it.
    return s;
}

// Each event slot holds one handler and an assignment replaces the earlier one, so order counts.
// The structure check goes in first, and a later beforeOpen would take its place; Honorarios can
// use that slot for ReindexarTabela because its atualizaEstrutura flag is false.
void TDM2::ligarEventos()
{
    for (const Registro &r : m_tabelas) {
        if (!r.atualizaEstrutura)
            continue;
        Table *t = r.tabela;
        const QString catalogo = r.catalogo;
        // VerificarAlteracoesEstrutura is looked up at each opening, so it can be set after
        // construction, and while it is unset the table simply opens. It receives the catalogue
        // name, such as ENTR.DB, and not the company's file name. The table pointer and the name
        // are captured by value because the handler outlives the loop.
        t->events().beforeOpen = [this, t, catalogo](Dataset &) {
            return VerificarAlteracoesEstrutura ? VerificarAlteracoesEstrutura(*t, catalogo) : Status();
        };
    }
    ligarLivros();
    ligarContabeis();
    ligarCupomItens();
    ligarPostos();
}

namespace {

// The handler keeps a reference to the environment and not a copy, so the argument must live as
// long as the table. The callers pass m_ambiente; a temporary would leave a dangling reference.
DatasetEvents::Handler Zerar(const AmbienteRegras &ambiente)
{
    return [&ambiente](Dataset &d) { return ZerarAntesGravar(d, ambiente); };
}

// Takes over both the afterPost and afterDelete slots. A table with its own rule in one of them,
// such as Itens with ItensAposGravar, has to set its handlers directly or it would lose one.
void GravarEmRede(Table &t)
{
    t.events().afterPost = [](Dataset &d) { return regras::SalvaRede(d); };
    t.events().afterDelete = [](Dataset &d) { return regras::ApagaRede(d); };
}

// VerData como evento de mudança dos campos de data.
void LigarVerData(Table &t, std::initializer_list<const char *> campos)
{
    // The names are copied into strings the handler owns, because the array behind an
    // initializer_list is gone by the time the table opens.
    std::vector<QString> nomes;
    for (const char *c : campos)
        nomes.push_back(QString::fromUtf8(c));
    // Occupies the afterOpen slot, so a table that needs more work on opening must chain the two,
    // as Caixa does. Fields are looked up again on each opening, and a name the table lacks is
    // skipped without an error.
    t.events().afterOpen = [campos = std::move(nomes)](Dataset &d) {
        for (const QString &nome : campos)
            if (platform::db::Field *f = d.findField(nome))
                f->setOnChange([](platform::db::Field &campo) { return VerData(campo); });
        return Status();
    };
}

} // namespace

void TDM2::ligarLivros()
{
    // Capturing this reference by reference binds the lambdas to m_ambiente itself, so they stay
    // valid after the function returns.
    const AmbienteRegras &a = m_ambiente;
    // Both views of ENTR.DB follow the same insert, post and save rules, so a record written
    // through either is treated alike. The edit rule below goes to Entradas alone.
    for (Table *t : {&Entradas, &EntradasAliq}) {
        t->events().afterInsert = [&a](Dataset &d) { return EntradasAposInserir(d, a); };
        t->events().beforePost = [&a](Dataset &d) { return EntradasAntesGravar(d, a); };
        GravarEmRede(*t);
    }
    Entradas.events().afterEdit = [&a](Dataset &d) { return EntradasAoEditar(d, a); };

    Saidas.events().afterInsert = [&a](Dataset &d) { return SaidasAposInserir(d, a); };
    Saidas.events().afterEdit = [&a](Dataset &d) { return SaidasAoEditar(d, a); };
    Saidas.events().beforePost = [&a](Dataset &d) { return SaidasAntesGravar(d, a); };
    GravarEmRede(Saidas);
    // Unlike EntradasAliq, this view gets no insert or post rules and no network save.
    SaidasAliq.events().afterCancel = Aborta;

    Servicos.events().afterInsert = [&a](Dataset &d) { return ServicosAposInserir(d, a); };
    Servicos.events().beforePost = Zerar(a);
    GravarEmRede(Servicos);

    LigarVerData(Caixa, {fiscal::campos::Data});
    // LigarVerData has just taken afterOpen, so its handler is kept and called from the new one.
    // Assigning CaixaAoAbrir directly would drop the VerData hook on Data. A failure in the first
    // step is returned before CaixaAoAbrir runs.
    const auto verDataCaixa = Caixa.events().afterOpen;
    Caixa.events().afterOpen = [&a, verDataCaixa](Dataset &d) {
        if (Status s = verDataCaixa(d); !s)
            return s;
        return CaixaAoAbrir(d, a);
    };
    Caixa.events().afterInsert = [](Dataset &d) { return CaixaAposInserir(d); };
    Caixa.events().beforePost = [&a](Dataset &d) { return CaixaAntesGravar(d, a); };
    GravarEmRede(Caixa);
    // Makes Caixa follow the query: as the cursor moves, Caixa is positioned on the record with
    // the same ID. Nothing happens while either is closed, when the query is empty or when it has
    // a master of its own. A search that fails is returned as an error.
    QueryCaixa.events().afterScroll = [this](Dataset &q) {
        if (q.isActive() && Caixa.isActive() && !q.masterSource() && !q.isEmpty()) {
            auto achou = Caixa.locate(fiscal::campos::ID, {q.field(fiscal::campos::ID).value()});
            if (!achou)
                return Status(achou.error());
        }
        return Status();
    };

    for (Table *t : {&Receitas, &Compras, &Simples, &IRPJ, &CSSL, &COFINS, &PIS, &CIPI, &RIPI, &RICMS, &ICMS, &IPI,
                     &ICMSResumo, &IPIResumo, &UFICMS}) {
        t->events().beforePost = Zerar(a);
        GravarEmRede(*t);
    }
    // These three have the same zeroing before posting as the group above, but without the network
    // save after posting or deleting.
    for (Table *t : {&CICMS, &SimplesP, &IcmO})
        t->events().beforePost = Zerar(a);
    // Added to the beforePost set in the loop, so the same zeroing also runs as soon as a record
    // enters editing.
    ICMSResumo.events().afterEdit = Zerar(a);

    LigarVerData(Inventario, {fiscal::campos::Data});
    Inventario.events().afterInsert = [&a](Dataset &d) { return InventarioAposInserir(d, a); };
    Inventario.events().beforePost = [&a](Dataset &d) { return InventarioAntesGravar(d, a); };
    PesqInv.events().beforePost = Zerar(a);

    LigarVerData(ContaCorrente, {fiscal::campos::DataEmissaoNF, fiscal::campos::DataVencimentoDoc, fiscal::campos::DataPagtoDoc});
}

void TDM2::ligarContabeis()
{
    const AmbienteRegras &a = m_ambiente;
    // Estado is shared: the insert and post rules of PlanCont, the insert rule of Demo and
    // ArrumaCodCtaGrupo all work on the same object. These handlers capture this to reach it,
    // while those that need just the environment capture the reference.
    PlanCont.events().afterInsert = [this](Dataset &d) { return PlanContAposInserir(d, Estado); };
    PlanCont.events().beforePost = [&a](Dataset &d) { return PlanContAntesGravar(d, a); };
    PlanCont.events().afterPost = [this](Dataset &d) { return PlanContAposGravar(d, Estado, m_ambiente); };
    PlanCont.events().beforeDelete = [&a](Dataset &d) { return PlanContAntesApagar(d, a); };

    Demo.events().afterInsert = [this](Dataset &d) { return DemoAposInserir(d, Estado); };
    Demo.events().beforePost = [&a](Dataset &d) { return DemoAntesGravar(d, a); };
    HistCont.events().beforePost = [&a](Dataset &d) { return HistContAntesGravar(d, a); };
    CentCust.events().beforePost = [&a](Dataset &d) { return CentCustAntesGravar(d, a); };

    // HCCA and DCCA are master and detail, and their rules work on both: HCCA's post and delete
    // rules receive DCCA, and DCCA's insert rule receives HCCA.
    HCCA.events().beforePost = [this](Dataset &d) { return HCCAAntesGravar(d, DCCA, m_ambiente); };
    HCCA.events().beforeDelete = [this](Dataset &d) { return HCCAAntesApagar(d, DCCA); };
    // GravarEmRede is not used because the save depends on the state: if the data set is in
    // editing when afterPost runs, SalvaRede is skipped and success is returned.
    for (Table *t : {&HCCA, &DCCA})
        t->events().afterPost = [](Dataset &d) { return d.isEditing() ? Status() : regras::SalvaRede(d); };
    DCCA.events().afterInsert = [this](Dataset &d) { return DCCAAposInserir(d, HCCA); };
    DCCA.events().beforePost = [&a](Dataset &d) { return DCCAAntesGravar(d, a); };

    LotD.events().afterInsert = [&a](Dataset &d) { return LotDAposInserir(d, a); };
    LotD.events().beforePost = [this](Dataset &d) { return LotDAntesGravar(d, Diario, m_ambiente); };
    // Receives both views of the entries: DiarioSemEventos, whose writes trigger no totals or
    // entry rules, and Diario, which carries them.
    LotD.events().afterPost = [this](Dataset &d) { return LotDAposGravar(d, DiarioSemEventos, Diario); };
    LotD.events().beforeDelete = [this](Dataset &d) { return LotDAntesApagar(d, Diario); };
    LotD.events().afterOpen = [](Dataset &d) {
        if (platform::db::Field *f = d.findField(fiscal::campos::Data))
            f->setOnChange([](platform::db::Field &campo) { return VerData(campo); });
        return Status();
    };
    LigarVerData(Diario, {fiscal::campos::Data});
    LigarVerData(DiarioSemEventos, {fiscal::campos::Data});
    Diario.events().afterInsert = [this](Dataset &d) { return DiarioAposInserir(d, LotD, m_ambiente); };
    Diario.events().beforePost = [this](Dataset &d) { return DiarioAntesGravar(d, LotD, m_ambiente); };
    // A posted or deleted entry changes the batch, so SomarTotalLotD runs after both. The argument
    // is ignored because the total is worked out from the Diario and LotD members.
    Diario.events().afterPost = [this](Dataset &) { return SomarTotalLotD(); };
    Diario.events().afterDelete = [this](Dataset &) { return SomarTotalLotD(); };

    BensAtivo.events().afterOpen = [](Dataset &d) {
        // The Money fields are found by kind at each opening, so a new Money column gets
        // TruncaCasaDecimal without a change here.
        for (int i = 0; i < d.fieldCount(); ++i)
            if (d.field(i).kind() == FieldKind::Money)
                d.field(i).setOnChange([](platform::db::Field &campo) { return TruncaCasaDecimal(campo); });
        return Status();
    };
    BensAtivo.events().afterInsert = [](Dataset &d) { return BensAtivoAposInserir(d); };
    BensAtivo.events().beforePost = [&a](Dataset &d) { return BensAtivoAntesGravar(d, a); };

    LalurParteA.events().beforePost = Zerar(a);
    LalurADemo.events().beforePost = Zerar(a);
    LalurADemo.events().afterInsert = [&a](Dataset &d) { return LalurADemoAposInserir(d, a); };
    Razao.events().beforePost = Zerar(a);
    Honorarios.events().beforePost = [&a](Dataset &d) { return HonorariosAntesGravar(d, a); };
    // The indexes are rebuilt from Indice.db before each opening, and an error from
    // ReindexarTabela becomes the result of the event.
    Honorarios.events().beforeOpen = [this](Dataset &) { return ReindexarTabela(Honorarios); };
}

void TDM2::ligarCupomItens()
{
    const AmbienteRegras &a = m_ambiente;
    TbECFM.events().afterInsert = [&a](Dataset &d) { return ECFMAposInserir(d, a); };
    TbECFM.events().beforePost = [&a](Dataset &d) { return ECFMAntesGravar(d, a); };
    // Both detail tables are handed over because TbECFA and TbECFT are tied to the TbECFM record
    // being deleted.
    TbECFM.events().beforeDelete = [this](Dataset &d) { return ECFMAntesApagar(d, TbECFA, TbECFT); };
    for (Table *t : {&TbECFA, &TbECFT}) {
        // The check receives the master TbECFM and not the detail table that raised the event, so
        // it runs on the parent record before a detail line is started.
        t->events().beforeInsert = [this](Dataset &) { return ECFLinhaAntesInserir(TbECFM, m_ambiente); };
        t->events().beforePost = Zerar(a);
    }
    TbECFA.events().afterInsert = [this](Dataset &d) { return ECFAAposInserir(d, TbECFM, m_ambiente); };
    TbECFT.events().afterInsert = [this](Dataset &d) { return ECFTAposInserir(d, TbECFM); };

    Duplicatas.events().beforePost = Zerar(a);
    GravarEmRede(Duplicatas);
    for (Table *t : {&CtasPgar, &CtasRcbr}) {
        t->events().afterInsert = [&a](Dataset &d) { return ContasAposInserir(d, a); };
        t->events().beforePost = Zerar(a);
    }

    // PadroesProximoItem links two events: the rule after posting and the rule after the next
    // insert receive the same object, so what one leaves in it is there for the other.
    Itens.events().afterInsert = [this](Dataset &d) { return ItensAposInserir(d, PadroesProximoItem); };
    Itens.events().beforePost = [&a](Dataset &d) { return ItensAntesGravar(d, a); };
    Itens.events().afterPost = [this](Dataset &d) { return ItensAposGravar(d, PadroesProximoItem); };
    // Set by hand because afterPost already belongs to ItensAposGravar, which GravarEmRede would
    // replace.
    Itens.events().afterDelete = [](Dataset &d) { return regras::ApagaRede(d); };
    TbItem_Alt.events().afterInsert = [this](Dataset &d) { return ItemAltAposInserir(d, Itens); };
    TbItem_Alt.events().beforePost = Zerar(a);
    GravarEmRede(TbItem_Alt);

    RCPE.events().afterInsert = [this](Dataset &d) {
        // The list of source books is built at each insert from pointers to this module's own
        // tables, so the rule sees them in their current state.
        return RCPEAposInserir(d, LivrosOrigem{&Entradas, &Saidas, &TbECFM, &TbECFA}, m_ambiente);
    };
    RCPE.events().beforePost = [this](Dataset &d) { return RCPEAntesGravar(d, Itens, m_ambiente); };
    RCPE.events().afterPost = [this](Dataset &d) { return RCPEAposGravar(d, Itens, m_ambiente); };
}

// The twelve tables share one pair of rules and differ in the two-digit detail code passed along:
// PB8801 sends "01" and PB8850 sends "50". A new table of this family needs a row here as well as
// in the lists of registrar.
void TDM2::ligarPostos()
{
    const std::pair<Table *, const char *> postos[] = {
        {&PB8801, "01"}, {&PB8802, "02"}, {&PB8804, "04"}, {&PB8806, "06"}, {&PB8814, "14"}, {&PB8815, "15"},
        {&PB8816, "16"}, {&PB8817, "17"}, {&PB8818, "18"}, {&PB8819, "19"}, {&PB8820, "20"}, {&PB8850, "50"},
    };
    for (const auto &[tabela, detalhe] : postos) {
        // Copied into a string that each lambda captures by value, since the loop variables are
        // gone when the events fire.
        const QString d2 = QString::fromLatin1(detalhe);
        tabela->events().afterInsert = [this, d2](Dataset &d) { return PostoAposInserir(d, d2, m_ambiente); };
        tabela->events().beforePost = [this, d2](Dataset &d) { return PostoAntesGravar(d, d2, m_ambiente); };
    }
    // Added after the loop, so PB8819 keeps the common insert and post rules and is the one table
    // of the group with a cancel handler.
    PB8819.events().afterCancel = Aborta;
}

} // namespace fiscal::dados
