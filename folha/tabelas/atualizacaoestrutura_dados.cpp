// Listas de atualização de estrutura das tabelas da folha que mudaram entre versões
// do programa, na ordem em que as mudanças vieram. Cada passo tem a sua própria
// sonda: um arquivo que já tem o campo do primeiro passo recebe ainda os campos dos
// passos seguintes que lhe faltam.
#include "folha/tabelas/atualizacaoestrutura.h"
#include "common/tabelas/camposfolha.h"

namespace folha::tabelas {
namespace {
using common::tabelas::PassoAtualizacao;
using enum PassoAtualizacao::Tipo;
using enum PassoAtualizacao::Sonda;

constexpr PassoAtualizacao pRESCCOMP[] = {
    {Alter, "ADD OutrosDescontos MONEY", folha::campos::OutrosDescontos, CampoAusente, 0},
};
constexpr PassoAtualizacao pEMPRESAS[] = {
    {Alter, "ADD ExportaDIRF CHARACTER(1)", folha::campos::ExportaDIRF, CampoAusente, 0},
    {Alargar, "", folha::campos::Correio_Eletronico, Nenhuma, 250},
    {Alter, "ADD Celular CHARACTER(14), ADD EmpresaInativa CHARACTER(1)", folha::campos::Celular, CampoAusente, 0},
    {Alter, "ADD CNPJAssoc CHARACTER(14), ADD VlrAssoc MONEY, ADD CNPJSind CHARACTER(14), ADD VlrSind MONEY, ADD CNPJAssist CHARACTER(14), ADD VlrAssist MONEY, ADD CNPJConf CHARACTER(14), ADD VlrConf MONEY, ADD AtivSindAnoBase CHARACTER(1), ADD InformacaoExclusiva CHARACTER(12)", folha::campos::CNPJAssoc, CampoAusente, 0},
    {Alter, "ADD RespResc_Nome CHARACTER(60), ADD RespResc_CPF CHARACTER(22), ADD RespResc_Cargo CHARACTER(40)", folha::campos::RespResc_Nome, CampoAusente, 0},
    {Alter, "ADD CodgEmprRedoZazo INTEGER, ADD ExptImgRedoZazo CHARACTER(1)", folha::campos::CodgEmprRedoZazo, CampoAusente, 0},
    {Alter, "ADD CodgEmprVNEF CHARACTER(4), ADD ItgrUltmComp CHARACTER(5), ADD CodCtaInssEmprDebt CHARACTER(9), ADD CodCtaInssEmprCred CHARACTER(9), ADD CodCtaProLabDebt CHARACTER(9), ADD CodCtaProLabCred CHARACTER(9), ADD CodCtaInssProLabDebt CHARACTER(9), ADD CodCtaInssProLabCred CHARACTER(9), ADD CodCtaIrrfProLabDebt CHARACTER(9), ADD CodCtaIrrfProLabCred CHARACTER(9), ADD CodCtaDescProLabDebt CHARACTER(9), ADD CodCtaDescProLabCred CHARACTER(9), ADD CodCtaAutonDebt CHARACTER(9), ADD CodCtaAutonCred CHARACTER(9), ADD CodCtaInssAutonDebt CHARACTER(9), ADD CodCtaInssAutonCred CHARACTER(9), ADD CodCtaIrrfAutonDebt CHARACTER(9), ADD CodCtaIrrfAutonCred CHARACTER(9), ADD CodCtaAdiantSalDebt CHARACTER(9), ADD CodCtaAdiantSalCred CHARACTER(9), ADD CodCtaFeriasDebt CHARACTER(9), ADD CodCtaFeriasCred CHARACTER(9), ADD CodCtaInssFeriasDebt CHARACTER(9), ADD CodCtaInssFeriasCred CHARACTER(9), ADD CodCtaFgtsFeriasDebt CHARACTER(9), ADD CodCtaFgtsFeriasCred CHARACTER(9), ADD CodCta13Debt CHARACTER(9), ADD CodCta13Cred CHARACTER(9), ADD CodCtaInss13Debt CHARACTER(9), ADD CodCtaInss13Cred CHARACTER(9), ADD CodCtaFgts13Debt CHARACTER(9), ADD CodCtaFgts13Cred CHARACTER(9), ADD ItgrPrvsFolhaFunc CHARACTER(1), ADD ItgrPrvsFolhaProLab CHARACTER(1), ADD ItgrPrvsFolhaAuton CHARACTER(1), ADD ItgrPrvs13Sal CHARACTER(1), ADD ItgrPrvsFerias CHARACTER(1), ADD ItgrPgtoFolhaFunc CHARACTER(1), ADD ItgrPgtoFolhaProLab CHARACTER(1), ADD ItgrPgtoFolhaAuton CHARACTER(1), ADD ItgrDtPrvsFolha DATE, ADD ItgrDtPgtoAdiantFunc DATE, ADD ItgrDtPgtoFolhaFunc DATE, ADD ItgrDtPgtoFolhaProLab DATE, ADD ItgrDtPgtoFolhaAuton DATE, ADD ItgrDtPgtoInss DATE, ADD ItgrDtPgtoInss13 DATE, ADD ItgrDtPgtoFgts DATE, ADD ItgrDtPgtoSindical DATE, ADD ItgrDtPgtoIrrf DATE", folha::campos::CodgEmprVNEF, CampoAusente, 0},
    // "(11) 93333-4444" não cabia nos 14 caracteres do telefone e do celular.
    {Alargar, "", folha::campos::Telefone, Nenhuma, 20},
    {Alargar, "", folha::campos::Celular, Nenhuma, 20},
};
constexpr PassoAtualizacao pFUNC[] = {
    {Alter, "ADD CodgFichaFunc CHARACTER(4)", folha::campos::CodgFichaFunc, CampoAusente, 0},
    {Alter, "ADD TipoDeficiencia CHARACTER(1)", folha::campos::TipoDeficiencia, CampoAusente, 0},
    {Alter, "ADD ParticAdntmtSal CHARACTER(1)", folha::campos::ParticAdntmtSal, CampoAusente, 0},
    {Alter, "ADD Ctps2 CHARACTER(10)", folha::campos::Ctps2, CampoAusente, 0},
    {Alter, "ADD CodTomador CHARACTER(4)", folha::campos::CodTomador, CampoAusente, 0},
    {Alter, "ADD MuncNasc CHARACTER(30), ADD UFMuncNasc CHARACTER(2), ADD RGOrgExp CHARACTER(10), ADD RGUFOrgExp CHARACTER(2), ADD TituloEleitor CHARACTER(30), ADD TituloEleitorDV CHARACTER(4), ADD Email CHARACTER(250), ADD Foto BLOB(1,5), ADD CertReserv CHARACTER(30), ADD CertReservCateg CHARACTER(20), ADD CNH CHARACTER(20), ADD CNHCateg CHARACTER(20), ADD SAT NUMERIC(7,2), ADD RGDt DATE, ADD CtpsDtExp DATE, ADD PisDt DATE, ADD PasepDt DATE, ADD HabilitProf CHARACTER(30), ADD NomeCR CHARACTER(50), ADD SiglaCR CHARACTER(20), ADD RegCR CHARACTER(25), ADD RegiaoCR CHARACTER(20), ADD Estrang_DtChegada DATE, ADD Estrang_TipoVisto CHARACTER(20), ADD Estrang_VlddIdent CHARACTER(20), ADD Estrang_VlddCtps CHARACTER(20), ADD Funcao CHARACTER(20), ADD DSR CHARACTER(3), ADD ParticipaCIPA CHARACTER(3)", folha::campos::MuncNasc, CampoAusente, 0},
    {Alter, "ADD Pensionista CHARACTER(70)", folha::campos::Pensionista, CampoAusente, 0},
    {Alter, "ADD NomePai CHARACTER(40), ADD NomeMae CHARACTER(40)", folha::campos::NomePai, CampoAusente, 0},
    {Alter, "ADD VlrFeriasIndenizadas MONEY, ADD VlrBcoHs MONEY, ADD QttvCompBcoHs CHARACTER(2), ADD VlrDissidio MONEY, ADD QttvCompDissidio CHARACTER(2), ADD VlrOutrasGratif MONEY, ADD QttvCompOutrasGratif CHARACTER(2), ADD CNPJAssoc CHARACTER(14), ADD VlrAssoc MONEY, ADD CNPJSind CHARACTER(14), ADD VlrSind MONEY, ADD CNPJAssist CHARACTER(14), ADD VlrAssist MONEY, ADD CNPJConf CHARACTER(14), ADD VlrConf MONEY, ADD MuncLcalTrbl CHARACTER(7), ADD InformacaoExclusiva CHARACTER(12)", folha::campos::VlrFeriasIndenizadas, CampoAusente, 0},
    {Alter, "ADD NomeCompleto CHARACTER(70), ADD CodgCntrCust CHARACTER(4)", folha::campos::NomeCompleto, CampoAusente, 0},
    {Alter, "ADD MesAntePenSal CHARACTER(2), ADD VlrAntePenSal MONEY, ADD MesPenSal CHARACTER(2), ADD VlrPenSal MONEY, ADD MesUltmSal CHARACTER(2), ADD VlrUltmSal MONEY, ADD SomaTresUltmSal MONEY, ADD Cmpl CHARACTER(20), ADD Tlfn CHAR(20), ADD QtdeMesesTrabUltm36 INTEGER, ADD RecbSalUltmSeisMeses CHARACTER(1), ADD AvisoIndenizado CHARACTER(1)", folha::campos::MesAntePenSal, CampoAusente, 0},
    {Alter, "ADD NovoCBO CHARACTER(6)", folha::campos::NovoCBO, CampoAusente, 0},
    {Alter, "ADD DeficienteFisico CHARACTER(1), ADD MesRefAcertoCaged CHARACTER(5), ADD TipoAcertoCaged CHARACTER(1), ADD ValeTransp_QtdeDia INTEGER, ADD ValeTransp_VlrUntr MONEY, ADD ValeTransp_VlrTotlDia MONEY, ADD ValeTransp_QtdeMes INTEGER, ADD ValeTransp_VlrTotlMes MONEY, ADD ValeRef_VlrUntr MONEY, ADD ValeRef_QtdeMes INTEGER, ADD ValeRef_VlrTotlMes MONEY", folha::campos::ValeTransp_VlrTotlMes, CampoAusente, 0},
};
constexpr PassoAtualizacao pPAGF[] = {
    {Alter, "ADD Obsv CHARACTER(150)", folha::campos::Obsv, CampoAusente, 0},
};
constexpr PassoAtualizacao pPGF2[] = {
    {Alter, "ADD Obsv CHARACTER(150)", folha::campos::Obsv, CampoAusente, 0},
};
constexpr PassoAtualizacao pALOC[] = {
    {Alter, "ADD CmplFgts MONEY", folha::campos::CmplFgts, CampoAusente, 0},
};
constexpr PassoAtualizacao pIRRF[] = {
    {Alter, "ADD Limite4 MONEY, ADD Limite5 MONEY, ADD Dedução4 MONEY, ADD Dedução5 MONEY, ADD Percentual4 CHARACTER(6), ADD Percentual5 CHARACTER(6)", folha::campos::Limite4, CampoAusente, 0},
};
constexpr PassoAtualizacao pVERBAS[] = {
    {Alter, "ADD ValorFixo MONEY", folha::campos::ValorFixo, CampoAusente, 0},
};
constexpr PassoAtualizacao pFERI[] = {
    {Alter, "ADD Competencia2 CHARACTER(5)", folha::campos::Competencia2, CampoAusente, 0},
};
constexpr PassoAtualizacao pSOCIOS[] = {
    {Alter, "ADD Setor CHARACTER(4), ADD CentroCusto CHARACTER(4)", folha::campos::Setor, CampoAusente, 0},
    {Alter, "ADD Calc_SobreNumSal BOOLEAN", folha::campos::Calc_SobreNumSal, CampoAusente, 0},
    {Alter, "ADD DtSaida DATE", folha::campos::DtSaida, CampoAusente, 0},
    {Alter, "ADD Categoria CHARACTER(5), ADD Ocorrencia CHARACTER(2), ADD CalcInss BOOLEAN, ADD CalcFgts BOOLEAN, ADD DtOpcao DATE, ADD CodMov CHARACTER(3), ADD AfastDe DATE, ADD AfastA DATE", folha::campos::CalcInss, CampoAusente, 0},
    {Alter, "ADD NovoCBO CHARACTER(6)", folha::campos::NovoCBO, CampoAusente, 0},
};
constexpr PassoAtualizacao pAUTON[] = {
    {Alter, "ADD Setor CHARACTER(4), ADD CentroCusto CHARACTER(4)", folha::campos::Setor, CampoAusente, 0},
    {Alter, "ADD Categoria CHARACTER(5), ADD Ocorrencia CHARACTER(2), ADD CalcInss BOOLEAN, ADD CalcFgts BOOLEAN, ADD DtOpcao DATE, ADD CodMov CHARACTER(3), ADD AfastDe DATE, ADD AfastA DATE", folha::campos::CalcInss, CampoAusente, 0},
    {Alter, "ADD NovoCBO CHARACTER(6)", folha::campos::NovoCBO, CampoAusente, 0},
};
constexpr PassoAtualizacao pFOLHPROL[] = {
    {Alter, "ADD FGTS MONEY", folha::campos::FGTS, CampoAusente, 0},
};
constexpr PassoAtualizacao pFOLHSERV[] = {
    {Alter, "ADD FGTS MONEY", folha::campos::FGTS, CampoAusente, 0},
};
constexpr PassoAtualizacao pRESC[] = {
    {Alter, "ADD Obsv CHARACTER(250)", folha::campos::Obsv, CampoAusente, 0},
};
constexpr PassoAtualizacao pCRPIRRF[] = {
    {Alter, "ADD EspecOutrosIsentos CHARACTER(70), ADD EspecOutrosTribExcl CHARACTER(70), ADD LucroMEEPP MONEY", folha::campos::EspecOutrosIsentos, CampoAusente, 0},
};
constexpr PassoAtualizacao pCTRCED[] = {
    {Alter, "ADD Bairro CHARACTER(20), ADD Cep CHARACTER(8)", folha::campos::Bairro, CampoAusente, 0},
};
constexpr PassoAtualizacao pCONTADOR[] = {
    // A senha do contabilista não fica numa tabela que todas as estações leem.
    {Alter, "DROP Senha", "", CampoApagado, 0},
};
} // namespace

extern const common::tabelas::ListaAtualizacao kListasAtualizacaoFolha[] = {
    {"RESCCOMP.DB", pRESCCOMP, std::size(pRESCCOMP)},
    {"EMPRESAS.DB", pEMPRESAS, std::size(pEMPRESAS)},
    {"FUNC.DB", pFUNC, std::size(pFUNC)},
    {"PAGF.DB", pPAGF, std::size(pPAGF)},
    {"PGF2.DB", pPGF2, std::size(pPGF2)},
    {"ALOC.DB", pALOC, std::size(pALOC)},
    {"IRRF.DB", pIRRF, std::size(pIRRF)},
    {"VERBAS.DB", pVERBAS, std::size(pVERBAS)},
    {"FERI.DB", pFERI, std::size(pFERI)},
    {"SOCIOS.DB", pSOCIOS, std::size(pSOCIOS)},
    {"AUTON.DB", pAUTON, std::size(pAUTON)},
    {"FOLHPROL.DB", pFOLHPROL, std::size(pFOLHPROL)},
    {"FOLHSERV.DB", pFOLHSERV, std::size(pFOLHSERV)},
    {"RESC.DB", pRESC, std::size(pRESC)},
    {"CRPIRRF.DB", pCRPIRRF, std::size(pCRPIRRF)},
    {"CTRCED.DB", pCTRCED, std::size(pCTRCED)},
    {"CONTADOR.DB", pCONTADOR, std::size(pCONTADOR)},
};
extern const std::size_t kQuantidadeListasAtualizacaoFolha = std::size(kListasAtualizacaoFolha);

} // namespace folha::tabelas
