// A árvore de menus do programa fiscal, item por item, com o comando de cada item.
#include "fiscal/shell/arvoremenu.h"

#include <initializer_list>
#include <utility>

namespace fiscal::shell {

namespace {

using M = Modulo;

// Combinações de passos que os comandos usam; a janela entra em todos que mostram algo.
constexpr Passos kC = Passo::Copia;
const Passos kCL = Passo::Copia | Passo::Legenda;
const Passos kCLEP = Passo::Copia | Passo::Legenda | Passo::Existe | Passo::Escolha;
const Passos kCSL = Passo::Copia | Passo::Senha | Passo::Legenda;
const Passos kCSLEP = kCSL | Passo::Existe | Passo::Escolha;
const Passos kLEP = Passo::Legenda | Passo::Existe | Passo::Escolha;
const Passos kCEP = Passo::Copia | Passo::Existe | Passo::Escolha;

QString T(const char16_t *s) { return QString::fromUtf16(s); }

TabelaComando tabelaEmpresa(const char16_t *conjunto, const char16_t *prefixo, const char16_t *indice = u"",
                            FiltroTabela filtro = FiltroTabela::Manter, const char16_t *textoFiltro = u"")
{
    return {T(conjunto), PastaTabela::Exercicio, T(prefixo), true, T(indice), filtro, T(textoFiltro)};
}

TabelaComando tabelaDados(const char16_t *conjunto, const char16_t *arquivo, const char16_t *indice = u"",
                          FiltroTabela filtro = FiltroTabela::Manter, const char16_t *textoFiltro = u"")
{
    return {T(conjunto), PastaTabela::Dados, T(arquivo), false, T(indice), filtro, T(textoFiltro)};
}

// A tabela da empresa que, sem empresa cadastrada, fica fechada sem parar o comando.
TabelaComando semEmpresaSegue(TabelaComando t)
{
    t.semEmpresaSegue = true;
    return t;
}

const char16_t *const kGrau5 = u"[GrauCta]='5'";
const char16_t *const kCodigoDescricao = u"CODIGO E DESCRICAO";

void marcarTabelasExigidas(std::vector<NoMenu> &nos);
void marcarDialogosRelatorio(std::vector<NoMenu> &nos);

// Monta a árvore em profundidade: abre() entra num submenu, fecha() volta ao pai.
class Construtor {
public:
    Construtor()
    {
        m_nos.push_back(NoMenu{});
        m_pilha.push_back(0);
    }

    void abre(const char16_t *legenda, Modulo modulo = M::Ambos, const char16_t *uf = u"")
    {
        const int indice = acrescenta(legenda, u"", modulo, uf, Comando{});
        m_pilha.push_back(indice);
    }
    void fecha() { m_pilha.pop_back(); }

    void sep(Modulo modulo = M::Ambos) { acrescenta(u"-", u"", modulo, u"", Comando{}); }

    /// Um item que executa `nome` com `passos` e mostra `destino`.
    Comando &item(const char16_t *legenda, const char16_t *atalho, Modulo modulo, const char16_t *nome,
                  Passos passos, const char16_t *destino)
    {
        Comando c;
        c.nome = T(nome);
        c.passos = passos | Passo::Janela;
        c.destino = T(destino);
        const int indice = acrescenta(legenda, atalho, modulo, u"", std::move(c));
        return m_nos[static_cast<size_t>(indice)].comando;
    }

    NoMenu &ultimo() { return m_nos.back(); }

    void botao(const char16_t *dica, const char16_t *comando) { m_botoes.push_back({T(dica), T(comando)}); }

    ArvoreMenu constroi()
    {
        marcarTabelasExigidas(m_nos);
        marcarDialogosRelatorio(m_nos);
        return ArvoreMenu(std::move(m_nos), std::move(m_botoes));
    }

private:
    int acrescenta(const char16_t *legenda, const char16_t *atalho, Modulo modulo, const char16_t *uf, Comando c)
    {
        NoMenu no;
        no.pai = m_pilha.back();
        no.legenda = T(legenda);
        no.atalho = T(atalho);
        no.modulo = modulo;
        no.uf = T(uf);
        no.comando = std::move(c);
        const int indice = static_cast<int>(m_nos.size());
        m_nos.push_back(std::move(no));
        m_nos[static_cast<size_t>(m_pilha.back())].filhos.push_back(indice);
        return indice;
    }

    std::vector<NoMenu> m_nos;
    std::vector<int> m_pilha;
    std::vector<BotaoFerramenta> m_botoes;
};

Comando &comLegenda(Comando &c, const char16_t *texto, bool soDoMenu = false)
{
    c.legendaFixa = T(texto);
    c.legendaFixaSoDoMenu = soDoMenu;
    return c;
}

Comando &comVerificacoes(Comando &c, std::initializer_list<Verificacao> v, const char16_t *uf = u"")
{
    c.verificacoes.assign(v);
    c.ufPadrao = T(uf);
    c.passos |= Passo::Verifica;
    return c;
}

Comando &comTabelas(Comando &c, std::initializer_list<TabelaComando> t)
{
    c.tabelas.assign(t);
    c.passos |= Passo::Tabelas;
    return c;
}

void menuArquivo(Construtor &b)
{
    b.abre(u"&Arquivo");
    comTabelas(comLegenda(b.item(u"&Empresas  (Contribuintes)", u"", M::Ambos, u"EmpresasContribuintes1Click", kCSL,
                                 u"TCadastraEmpresa"),
                          u"Cadastro de Empresas"),
               {tabelaDados(u"DM1.Empresas", u"Empresa2.DB", u"CODIGO INDEX")});
    b.sep(M::EscritaFiscal);
    comTabelas(b.item(u"Fornecedores e Clientes", u"", M::EscritaFiscal, u"MenuCadFornClick", kCL, u"TFornecedor"),
               {semEmpresaSegue(tabelaEmpresa(u"DM2.PesqPlanCont", u"Cont", kCodigoDescricao, FiltroTabela::Definir,
                                              kGrau5))});
    comTabelas(b.item(u"Itens (Mercadorias/Produtos)", u"", M::EscritaFiscal, u"CadastroDeItensClick", kCLEP,
                      u"TFrmCadItens"),
               {tabelaEmpresa(u"DM2.Itens", u"Item", u"DSCRITEM INDEX")});
    b.item(u"Unidades de Medida", u"", M::EscritaFiscal, u"UnidadesDeMedidaClick", kCL, u"TFrmUnddMdda");
    b.sep(M::EscritaFiscal);
    b.item(u"Cf&op - Código Fiscal de Operações e Prestações", u"", M::EscritaFiscal, u"MenuCFOPClick", kCL,
           u"TFormCFOP");
    b.item(u"Contas p/ Livro Caix&a", u"", M::EscritaFiscal, u"MenuContasCaixaClick", kCL, u"TContasCaixa");
    b.item(u"&Históricos Padrões p/ Livro Caixa", u"", M::EscritaFiscal, u"MenuHistoricosCaixaClick", kCL,
           u"THistoricosPadroes");
    b.abre(u"SPED --> Cadastros especiais");
    b.item(u"Código da Situação do Documento Fiscal", u"", M::Ambos, u"CdigodaSituaodoDocumentoFiscal1Click", kC,
           u"TFrmCodSitDoc");
    comTabelas(b.item(u"Cadastro de Natureza da Operação/Prestação", u"", M::Ambos,
                      u"CadastrodeNaturezadaOperaoPrestao1Click", kCLEP, u"TFrmCadNatOper"),
               {tabelaEmpresa(u"DM1.TbNatZ", u"NatZ")});
    comTabelas(b.item(u"Cadastro de Informações Complementares de NFs", u"", M::Ambos,
                      u"CadastrodeInformaesComplementaresdeNFs1Click", kC, u"TFrmInfComplementar"),
               {tabelaEmpresa(u"DM1.TbInfC", u"InfC")});
    comTabelas(b.item(u"Cadastro de Observações do Lançamento Fiscal", u"", M::Ambos,
                      u"CadastrodeObservaesdoLanamentoFiscal1Click", kC, u"TFrmObsvLanctoFiscal"),
               {tabelaEmpresa(u"DM1.TbObsv", u"Obsv")});
    b.abre(u"Postos de Combustíveis");
    comTabelas(b.item(u"Cadastro de Tanques/Bombas/Lacres/Bicos", u"", M::Ambos,
                      u"CadastrodeTanquesBombasLacresBicos1Click", kCLEP, u"TFrmTanquesBombasBicos"),
               {tabelaEmpresa(u"DM2.Itens", u"Item", u"DSCRITEM INDEX"), tabelaDados(u"DM3.TbTnqu", u"Tnqu.DB"),
                tabelaDados(u"DM3.TbBomb", u"Bomb.DB"), tabelaDados(u"DM3.TbLacr", u"Lacr.DB"),
                tabelaDados(u"DM3.TbBico", u"Bico.DB")});
    b.fecha();
    b.fecha();
    b.sep();
    comTabelas(b.item(u"&Plano de Contas Contábil (Geral)", u"", M::Contabilidade, u"MenuPlanoContasClick", kCL,
                      u"TPlanoContas"),
               {tabelaDados(u"DM2.PlanCont", u"Cont.DB", kCodigoDescricao, FiltroTabela::Limpar),
                tabelaDados(u"DM2.PesqPlanCont", u"Cont.DB", kCodigoDescricao, FiltroTabela::Limpar),
                tabelaDados(u"DM2.Demo", u"Demo.DB", u"", FiltroTabela::Definir, u"[CodDemo] = '<CodDemoAtual>'")});
    comTabelas(b.item(u"P&lano de Contas Contábil (por empresa)", u"", M::Contabilidade,
                      u"MenuPlanoContasEmpresaClick", kCLEP, u"TPlanoContas"),
               {tabelaEmpresa(u"DM2.PlanCont", u"Cont", kCodigoDescricao, FiltroTabela::Limpar),
                tabelaEmpresa(u"DM2.PesqPlanCont", u"Cont", kCodigoDescricao, FiltroTabela::Limpar),
                tabelaEmpresa(u"DM2.Demo", u"Demo", u"CODIGO INDEX", FiltroTabela::Definir,
                              u"[CodDemo] = '<CodDemoAtual>'")});
    comTabelas(b.item(u"&Históricos Padrões p/ Livro Diário", u"", M::Contabilidade, u"MenuHistoricosDiarioClick",
                      kCL, u"THistContab"),
               {tabelaDados(u"DM2.HistCont", u"HistCont", u"CODHIST INDEX")});
    comTabelas(b.item(u"Centro de Custo", u"", M::Contabilidade, u"CentrodeCustoGeralClick", kC, u"TCentroCusto"),
               {tabelaDados(u"DM2.CentCust", u"CentCust")});
    comTabelas(b.item(u"&Demonstrações Contábeis (Geral)", u"", M::Contabilidade, u"DemonstraesContbeis1Click", kCL,
                      u"TDemoContab"),
               {tabelaDados(u"DM2.Demo", u"Demo.Db", u"CODIGO INDEX", FiltroTabela::Definir,
                            u"[CodDemo] = '01' and [Periodo]=''")});
    comTabelas(b.item(u"&Bens do Ativo", u"", M::Contabilidade, u"BensAtivoClick", kCLEP, u"TFormBensAtivo"),
               {tabelaEmpresa(u"DM2.LotD", u"LotD", u"DATA LOTE INDEX"),
                tabelaEmpresa(u"DM2.Diario", u"Diar", u"LOTE INDEX"),
                tabelaEmpresa(u"DM2.PlanCont", u"Cont", kCodigoDescricao, FiltroTabela::Definir, kGrau5),
                tabelaEmpresa(u"DM2.PesqPlanCont", u"Cont", kCodigoDescricao, FiltroTabela::Definir, kGrau5),
                tabelaEmpresa(u"DM2.BensAtivo", u"Bens")});
    b.sep(M::Contabilidade);
    comTabelas(b.item(u"Código de Contabilização Automática (Geral)", u"", M::Contabilidade, u"MenuCCAgeralClick",
                      kCL, u"TCriaCodContabAutom"),
               {tabelaDados(u"DM2.HistCont", u"HistCont", u"CODHIST INDEX"),
                tabelaDados(u"DM2.HCCA", u"HCCA.DB", u"CCA INDEX"),
                tabelaDados(u"DM2.DCCA", u"DCCA.DB", u"CCA INDEX", FiltroTabela::Limpar),
                tabelaDados(u"DM2.PesqPlanCont", u"Cont.DB", kCodigoDescricao, FiltroTabela::Definir, kGrau5)});
    comTabelas(b.item(u"Código de Contabilização Automática (por empresa)", u"", M::Contabilidade,
                      u"MenuCCAempresaClick", kCLEP, u"TCriaCodContabAutom"),
               {tabelaDados(u"DM2.HistCont", u"HistCont", u"CODHIST INDEX"),
                tabelaEmpresa(u"DM2.HCCA", u"HCCA", u"CCA INDEX"),
                tabelaEmpresa(u"DM2.DCCA", u"DCCA", u"CCA INDEX", FiltroTabela::Limpar),
                tabelaEmpresa(u"DM2.PesqPlanCont", u"Cont", kCodigoDescricao, FiltroTabela::Definir, kGrau5)});
    b.sep(M::Contabilidade);
    b.item(u"&Contabilista", u"", M::Ambos, u"Contabilista1Click", kCL, u"TForm3");
    comTabelas(b.item(u"&Honorários", u"", M::Ambos, u"HonorariosClick", kCL, u"THonorariosContador"),
               {tabelaDados(u"DM2.Honorarios", u"Honorari", u"INDICE DOCUMENTO")});
    b.item(u"Cadastro/Envio de Mala Direta via internet (mailing)", u"", M::Ambos,
           u"CadastroEnviodeMalaDiretaviainternetmailing1Click", kCL, u"TFrmMailing");
    b.sep();
    b.item(u"P&referências", u"", M::Ambos, u"ConfiguraodoSistema2Click", kCL, u"TSETUP");
    b.item(u"E&xercício Atual", u"", M::Ambos, u"AlterarExercicioAtualClick", kCL, u"TFormExercicioAtual");
    b.sep();
    b.item(u"Cópia de &segurança", u"", M::Ambos, u"Cpiadesegurana1Click", kCL, u"TFrmBkp");
    b.sep();
    b.item(u"&Sair do Sistema", u"Alt+F4", M::Ambos, u"Sair2Click", kCL, u"Sair");
    b.fecha();
}

void menuLancamentosFiscal(Construtor &b)
{
    using V = Verificacao;
    b.abre(u"&Lançamentos", M::EscritaFiscal);
    comVerificacoes(comLegenda(b.item(u"Livro Reg. &Entradas", u"F5", M::Ambos, u"Lanamentos1Click", kCSLEP,
                                      u"TEntradas"),
                               u"Livro Reg. Entradas"),
                    {V::UfPadrao, V::ContribuinteIcms}, u"SP");
    comVerificacoes(comLegenda(b.item(u"Livro Reg. de &Saídas", u"F6", M::Ambos, u"Lanamentos2Click", kCSLEP,
                                      u"TSaidas"),
                               u"Livro Reg. Saídas"),
                    {V::ContribuinteIcms, V::UfPadrao}, u"SP");
    comVerificacoes(comLegenda(b.item(u"Livro Reg. de Saídas --> Vendas a Consumidor Final", u"Shift+F6", M::Ambos,
                                      u"LivroRegdeSadasVendasaConsumidorFinal1Click", kCSLEP,
                                      u"TFrmNFConsumidorFinal"),
                               u"Livro Reg. Saídas - Vendas a Consumidor Final"),
                    {V::ContribuinteIcms, V::UfPadrao}, u"SP");
    comLegenda(b.item(u"Livro Reg. &Prest. Serviço", u"F7", M::Ambos, u"Lanamentos3Click", kCSLEP, u"TServicos"),
               u"Livro Reg. Serviços");
    b.abre(u"&Lançamento de E.C.F.");
    comLegenda(b.item(u"Lançamentos", u"", M::Ambos, u"Lanamentos6Click", kCLEP, u"TFrmLancaECF"),
               u"Lançamento de ECF", true);
    comLegenda(b.item(u"Importar Lançamentos E.C.F. - Reg. E12/E13", u"", M::Ambos, u"ImportarLanamentosECF1Click",
                      kCLEP, u"TFrmImportaECF"),
               u"Importar Lançamento de ECF - Reg. E12/E13", true);
    comLegenda(b.item(u"Importar Lançamentos E.C.F. - Reg. E14 --> Livro Reg. Saídas ME", u"", M::Ambos,
                      u"ImportarLanamentosECFRegE14E151Click", kCLEP, u"TFrmImportaECF2"),
               u"Importar Lançamento de ECF - Reg. E14", true);
    b.item(u"Integração ECF/Livro Reg. Saídas", u"", M::Ambos, u"Integrao1Click", kCL, u"TIntegraCaixa");
    comLegenda(b.item(u"Cadastro de ECFs", u"", M::Ambos, u"CadastrodeECFs1Click", kCSLEP, u"TFrmCadECF"),
               u"Cadastro de ECFs");
    b.fecha();
    b.abre(u"Operações com Livro Caixa");
    comLegenda(b.item(u"Livro &Caixa", u"F8", M::Ambos, u"Lanamentos4Click", kCSLEP, u"TLivroCaixa"), u"Livro Caixa");
    b.item(u"I&ntegração Livros Fiscais/ECF x Livro Caixa", u"", M::Ambos, u"Integrao1Click", kCL,
           u"TIntegraCaixa");
    comLegenda(b.item(u"Integrar Livro Diário x Livro Caixa (conta caixa)", u"", M::Ambos,
                      u"IntegrarLivroDirioxLivroCaixacontacaixa1Click", kCSLEP, u"TFrmItgrDiarioCaixa"),
               u"Integração Diário com Livro Caixa (conta caixa apenas)");
    b.fecha();
    b.item(u"Importar do Vorn Gestão Empresarial", u"", M::Ambos, u"ImportarlanamentosGestoEmpresarial1Click", kCLEP,
           u"TFrmImportarVornGestao");
    b.item(u"Importar Lançamentos --> Layout Sintegra", u"", M::Ambos, u"ImportarLanamentosSintegra1Click", kLEP,
           u"TFrmImportarLancamentosSintegra");
    comVerificacoes(comLegenda(b.item(u"Postos de Combustíveis (Decreto 28599/2007 - Anexo 46)", u"", M::Ambos,
                                      u"PostosdeCombustveisDecreto285992007Anexo461Click", kCSLEP,
                                      u"TFrmPostosCombustiveisPB"),
                               u"Registro Paraíba - Postos de Combustíveis"),
                    {V::UfPadrao, V::ContribuinteIcms}, u"PB");
    b.ultimo().uf = QStringLiteral("PB");
    b.item(u"Livro Reg. Movimentação de Combustíveis - LMC", u"", M::Ambos,
           u"LivrodeMovimentaodeCombustveisLMC1Click", kCLEP, u"TFrmLancaLMC");
    b.sep();
    b.item(u"Contas a Receber", u"", M::Ambos, u"ContasaReceber1Click", kCLEP, u"TFrmContasAReceber");
    b.item(u"Contas a Pagar", u"", M::Ambos, u"ContasaPagar1Click", kCLEP, u"TFrmContasAPagar");
    b.sep();
    b.item(u"Lançamento de RCPE (Controle Estoque/Produção)", u"", M::Ambos,
           u"LanamentodeRCPEControleEstoqueProduo1Click", kCLEP, u"TLancaRCPE");
    comVerificacoes(comLegenda(b.item(u"Livro Reg. In&ventário", u"", M::Ambos, u"Lanamentos5Click", kCSLEP,
                                      u"TInventario"),
                               u"Livro Reg. Inventario"),
                    {V::ContribuinteIcms});
    b.item(u"Integração RCPE com Livro Reg. Inventário", u"", M::Ambos, u"IntegraocomoLivroRegInventrio1Click", kCL | Passo::Empresa,
           u"TFrmItgrInventarioRCPE");
    b.sep();
    b.item(u"Apuração do Custo da Merc. Vendida (CMV)", u"", M::Ambos, u"ApuraodoCustodaMercVendidaCMV2Click", kCL | Passo::Empresa,
           u"TFrmApuraCMV");
    b.item(u"Ficha de Controle de Estoque (Custo Médio)", u"", M::Ambos, u"FichadeControledeEstoqueCustoMdio3Click",
           kCL | Passo::Empresa, u"TFrmFichaEstoque");
    b.sep();
    b.item(u"&Modelos de Nota Fiscal", u"", M::Ambos, u"ModelosdeNotaFiscal1Click", kCL, u"TFormNFMod");
    b.fecha();
}

void menuLancamentosContabeis(Construtor &b)
{
    b.abre(u"&Lançamentos", M::Contabilidade);
    b.item(u"Livro Diário", u"", M::Ambos, u"LivroDiarioClick", kCLEP, u"TLancamentosDiario");
    b.item(u"Livro Reg. &Duplicatas", u"", M::Ambos, u"LivroRegDuplicatasClick", kCLEP, u"TDuplicatas");
    b.sep();
    b.item(u"&Integração da Escrita Fiscal", u"", M::Ambos, u"IntegraodaEscritaFiscal1Click", kCLEP,
           u"TIntegracaoContabilEscrita");
    b.item(u"Integração do Departamento Pessoal", u"", M::Ambos, u"IntegraodoDepartamentoPessoal1Click", kCL,
           u"ProgramaFolhaItgrCtbl");
    b.item(u"&Contabilização Automática", u"", M::Ambos, u"ContabilizacaoAutomaticaClick", kCLEP, u"TContabAutom");
    b.item(u"&Encerrar contas p/ apuração do resultado do exercício", u"", M::Ambos, u"EncerrarContasClick", kCLEP,
           u"TApuracaoResultadoExercicio");
    b.item(u"Desfazer lançamentos &automáticos", u"", M::Ambos, u"DesfazerLanctosAutomaticosClick", kCLEP,
           u"TFormDesfazLancto");
    b.sep();
    b.abre(u"&Lalur - Livro de Apuração do Lucro Real");
    b.item(u"Parte A - Registro de Ajustes ao Lucro Líq. do Exercício", u"", M::Ambos,
           u"ParteARegistroAjusteLucroExercicioClick", kCLEP, u"TLancaLalurParteA");
    b.item(u"Parte B - Controle de valores p/ ajuste em exercícios futuros", u"", M::Ambos,
           u"ParteBControleValoresExercFuturosClick", kCL, u"TLalurParteB");
    comTabelas(b.item(u"Correção Monetária das contas controladas na parte B do Lalur", u"", M::Ambos,
                      u"ParteBCorrecaoMonetariaClick", kCLEP, u"TCorrigeParteB"),
               {tabelaEmpresa(u"DM2.LotD", u"LotD", u"DATA LOTE INDEX"),
                tabelaEmpresa(u"DM2.Diario", u"Diar", u"LOTE INDEX"),
                tabelaEmpresa(u"DM2.PlanCont", u"Cont", kCodigoDescricao, FiltroTabela::Definir, kGrau5),
                tabelaEmpresa(u"DM2.PesqPlanCont", u"Cont", kCodigoDescricao, FiltroTabela::Definir, kGrau5)});
    b.fecha();
    b.fecha();
}

void menuTributos(Construtor &b)
{
    using V = Verificacao;
    b.abre(u"Controle de &Tributos", M::EscritaFiscal);
    b.item(u"&Totalização das Notas Fiscais:   apurar impostos", u"", M::Ambos, u"Fechamentomensal1Click", kCL,
           u"TFechamentoDados");
    b.sep();
    b.abre(u"Tributos &federais");
    b.item(u"&Simples / Simples Nacional", u"", M::Ambos, u"Simples1Click", kCLEP, u"TSimplesAcumulado");
    b.sep();
    b.item(u"I&RPJ", u"", M::Ambos, u"IReCSPresumido1Click", kCLEP, u"TIRPJacumulado");
    b.item(u"Contri&buição Social", u"", M::Ambos, u"ContribSocial1Click", kCLEP, u"TConsocAcumulado");
    b.item(u"&Cofins", u"", M::Ambos, u"CofinsePis1Click", kCLEP, u"TCofinsAcumulado");
    b.item(u"&Pis", u"", M::Ambos, u"Pis1Click", kCLEP, u"TPISAcumulado");
    b.sep();
    b.item(u"&Ipi", u"", M::Ambos, u"IPI2Click", kCLEP, u"TIPIAcumulado");
    b.item(u"&Compensações", u"", M::Ambos, u"Compensaes2Click", kCLEP, u"TCompensaIPI");
    b.fecha();
    b.abre(u"Tributo &estadual");
    comVerificacoes(b.item(u"Ic&ms", u"", M::Ambos, u"ICMS2Click", kCLEP, u"TICMSAcumulado"), {V::ContribuinteIcms});
    comVerificacoes(b.item(u"&Compensações", u"", M::Ambos, u"Compensaes1Click", kCLEP, u"TCompensaICMS"),
                    {V::ContribuinteIcms});
    comVerificacoes(b.item(u"Ajustes na Apuração do Icms", u"", M::Ambos, u"OutrosValoresdeIcms1Click", kCLEP,
                           u"TIcmsOutrasInformacoes"),
                    {V::ContribuinteIcms});
    b.item(u"&Simples Paulista", u"", M::Ambos, u"SimplesPaulista1Click", kCLEP, u"TSimplesPaulista");
    b.ultimo().uf = QStringLiteral("SP");
    b.fecha();
    b.item(u"&Receita bruta  e  B. C. / Planilha Simples Nacional", u"", M::Ambos, u"ReceitaBrutaeBasedeClculo1Click",
           kCLEP, u"TReceitaAcumulada");
    b.item(u"&Compras", u"", M::Ambos, u"Comprademercadorias1Click", kCLEP, u"TCompraMercadoria");
    b.fecha();
}

void menuRelatoriosFiscal(Construtor &b)
{
    b.abre(u"&Relatórios", M::EscritaFiscal);
    b.abre(u"&Livros Fiscais (Impressão)");
    b.ultimo().dica = QStringLiteral("Impressão dos Livros Fiscais");
    b.item(u"Livro Reg. &Entradas", u"Ctrl+F5", M::Ambos, u"Impresso2Click", kCL, u"TApuraDadosEntradas");
    b.item(u"Livro Reg. &Saídas", u"Ctrl+F6", M::Ambos, u"Impresso3Click", kCL, u"TApuraDadosSaidas");
    b.item(u"Livro Reg. &Prest. Serv.", u"Ctrl+F7", M::Ambos, u"Impresso4Click", kCL, u"TApuraDadosServicos");
    b.abre(u"Livro &Caixa");
    b.item(u"&Sem Histórico Padrão", u"Shift+Ctrl+F12", M::Ambos, u"SemContaeHistricoPadro1Click", kCLEP,
           u"TSelecionaCaixa");
    b.item(u"&Com Histórico Padrão", u"Ctrl+F12", M::Ambos, u"ComHistricoPadro1Click", kCLEP,
           u"TSelecionaCaixaHist");
    b.fecha();
    b.item(u"Livro Reg. &Inventário", u"Ctrl+F8", M::Ambos, u"Impresso6Click", kCL | Passo::Empresa, u"TApuraDadosInventario");
    b.item(u"Apuração de IC&MS", u"Ctrl+F9", M::Ambos, u"ICMS1Click", kCL, u"TApuraDados");
    b.item(u"Apuração de &IPI", u"Ctrl+F10", M::Ambos, u"IPI1Click", kCL, u"TApuraDadosIPI");
    b.item(u"Livro Reg. Controle Produção Estoque", u"", M::Ambos, u"LivroRegControleProduoEstoque1Click", kCL | Passo::Empresa,
           u"TApuraDadosRCPE");
    b.item(u"Livro Reg. Movimentação de Combustíveis - LMC", u"", M::Ambos, u"LivroRegMovimentaodeCombustveis1Click",
           kCL | Passo::Empresa, u"TApuraDadosLMC");
    b.sep();
    b.item(u"&Termos Abertura/Encerramento", u"Ctrl+F11", M::Ambos, u"TermosAberturaEncerramento1Click", kCL,
           u"TImprimeLivros");
    b.fecha();
    b.abre(u"Darf &Simples");
    b.item(u"&Mês", u"", M::Ambos, u"Ms1Click", kCL, u"TImpostoSimples");
    b.sep();
    b.item(u"&Avulso", u"", M::Ambos, u"Avulso1Click", kCL, u"TDARFSimplesAlteracao");
    b.ultimo().dica = QStringLiteral("Impressão do DARF Simples preenchido pelo próprio usuário");
    b.fecha();
    b.abre(u"Darf &Normal");
    b.item(u"&IRPJ", u"", M::Ambos, u"IRPJ1Click", Passo::Legenda, u"TImpostoIRPJ");
    b.item(u"C&ssl", u"", M::Ambos, u"CSSL1Click", kCL, u"TImpostoCSSL");
    b.item(u"&Cofins", u"", M::Ambos, u"COFINS1Click", kCL, u"TImpostoCOFINS");
    b.item(u"&Pis", u"", M::Ambos, u"Pis2Click", kCL, u"TImpostoPIS");
    b.sep();
    b.item(u"&Avulso", u"", M::Ambos, u"Avulso2Click", kC, u"TDARFIRPJAlteracao");
    b.fecha();
    b.item(u"Contas a Receber", u"", M::Ambos, u"ContasaReceber2Click", kCLEP, u"TFrmRltrCtasRcbr");
    b.item(u"Contas a Pagar", u"", M::Ambos, u"ContasaPagar2Click", kCLEP, u"TFrmRltrCtasPgar");
    b.abre(u"Estaduais");
    b.abre(u"&SP");
    b.item(u"&Gare", u"", M::Ambos, u"GARE1Click", kCL, u"TGARE");
    b.ultimo().dica = QStringLiteral("Guia de Arrecadação Estadual - SP");
    b.fecha();
    b.abre(u"&MG");
    b.item(u"DAE", u"", M::Ambos, u"DAE1Click", kCL, u"TFrmMG_DAE");
    b.item(u"&DAMEF", u"", M::Ambos, u"DAMEF1Click", kCL | Passo::Empresa, u"TFrmDamefMG");
    b.fecha();
    b.abre(u"&RJ");
    b.item(u"&DARJ", u"", M::Ambos, u"DARJ1Click", kCL, u"TFrmRJ_DARJ");
    b.fecha();
    b.fecha();
    b.item(u"Ficha de Controle de Estoque (Custo Médio)", u"", M::Ambos, u"FichadeControledeEstoqueCustoMdio2Click",
           kCL | Passo::Empresa, u"TFrmFichaEstoque");
    b.abre(u"Substituição Tributária");
    b.item(u"Controle de Icms retido por Subst. Tributária - Livro Entradas", u"", M::Ambos,
           u"ControledeIcmsretidoporSubstTributria1Click", kCLEP, u"TFrmDifAliqIcms");
    b.item(u"Controle de Icms retido por Subst. Tributária - Livro Saídas", u"", M::Ambos,
           u"ControledeIcmsretidoporSubstTributriaLivroSadas1Click", kCLEP, u"TFrmDifAliqIcms");
    b.sep();
    b.item(u"Controle de Icms por Substituição Tributária - Antecipação", u"", M::Ambos,
           u"ControledeIcmsporSubstituioTributriaAntecipao1Click", kCLEP, u"TFrmDifAliqIcms");
    b.fecha();
    b.item(u"Cálculo do Dif. de Alíquotas", u"", M::Ambos, u"RelatorioClculodoDifdeAlquotas1Click", kCLEP,
           u"TFrmDifAliqIcms");
    b.ultimo().dica = QStringLiteral("Relação de NF's com cálculo do diferencial de alíquotas");
    b.item(u"Cálculo do Dif. de Alíquotas por Estado", u"", M::Ambos, u"ClculodoDifdeAlquotasporEstado1Click", kCLEP,
           u"TFrmDifAliqIcms");
    b.item(u"Mapa Fiscal NFs de Saídas", u"", M::Ambos, u"MapaFiscalNFsdeSadas1Click", kCLEP, u"TImprimeLalur");
    b.ultimo().dica = QStringLiteral("Mapa fiscal das notas fiscais de saídas");
    b.item(u"Mapa Controle de Retenção de Impostos Federais", u"", M::Ambos,
           u"MapaControledeRetenodeImpostosFederais1Click", kCLEP, u"TImprimeLalur");
    b.item(u"Relação de &Faturamento Mensal", u"", M::Ambos, u"RelaoFaturamento1Click", kCLEP, u"TRelFatu");
    b.item(u"Relação Mensal de C&ompras de Merc.", u"", M::Ambos, u"RelaoMensaldeComprasdeMerc1Click", kCLEP,
           u"TRelCompras");
    b.item(u"Icms - Resumo Fiscal por CFOP por UF", u"", M::Ambos, u"ResumoFiscalporCFOP1Click", kCLEP, u"TFrmRltr");
    b.item(u"&Carta de correção de N.F.", u"", M::Ambos, u"CartadecorreodeNF1Click", kCL | Passo::Empresa, u"TFCarCorrDad");
    b.ultimo().dica = QStringLiteral("Emite carta de correção de N. F. por irregularidades");
    b.item(u"Listagem de NFs de Entradas/Saídas por Fornecedor/Cliente", u"", M::Ambos,
           u"ListagemdeNFsdeEntradasSadasporFornecedorCliente1Click", kC, u"TFrmListagemNFsEntradasSaidas");
    b.item(u"&Relação de empresas para controle", u"", M::Ambos, u"RelaoparaControle1Click", kCL,
           u"TRelacaoControle");
    b.item(u"Relação de empresas (Nome, CNPJ, Endereço, Telefone)", u"", M::Ambos,
           u"RelaodeEmpresasNomeCNPJEndereoTelefone1Click", kCL, u"TRelacaoControle");
    b.item(u"Listar opções do Menu", u"", M::Ambos, u"ListaropesdoMenu1Click", kC, u"ListagemMenu");
    b.item(u"Meus relatórios ...", u"", M::Ambos, u"MeusRelatorios1Click", kCL, u"TFrmMeusRelatorios");
    b.fecha();
}

void menuRelatoriosContabeis(Construtor &b)
{
    b.abre(u"&Relatórios", M::Contabilidade);
    b.abre(u"&Livros Contábeis/Fiscais");
    b.item(u"Livro &Diário", u"", M::Ambos, u"DiarioClick", kCLEP, u"TImprimeDiario");
    b.item(u"Livro &Razão (1o. modelo) / Livro Caixa", u"", M::Ambos, u"RazaoClick", kCLEP, u"TApuraRazao");
    b.item(u"Livro &Razão (2o. modelo)", u"", M::Ambos, u"Razao2Click", kCLEP, u"TApuraRazao2");
    b.item(u"Exportar Livro Diário para Microsoft Excel", u"", M::Ambos, u"ExportarLivroDirioparaMicrosoftExcelClick",
           kCLEP, u"TImprimeDiario");
    b.sep();
    b.item(u"Parte &A do Lalur - Ajustes", u"", M::Ambos, u"Lalur2Click", kCLEP, u"TImprimeLalur");
    b.item(u"Parte A do Lalur - De&monstração do Lucro Real", u"", M::Ambos,
           u"ParteAdoLalurDemonstraodoLucroReal1Click", kCLEP, u"TImprimeLalur");
    b.item(u"Parte &B do Lalur", u"", M::Ambos, u"ParteBdoLalur1Click", kCLEP, u"TImprimeLalur");
    b.sep();
    b.item(u"&Termos Abertura/Encerramento", u"", M::Ambos, u"TermosAberturaEncerramentoClick", kCL,
           u"TImprimeLalur");
    b.fecha();
    b.item(u"Balancete de &Verificação", u"", M::Ambos, u"BalancetedeVerificao1Click", kCLEP, u"TBalancete");
    b.item(u"Balancete de Verificação (antes do encerramento)", u"", M::Ambos,
           u"BalancetedeVerificaoantesdoencerramento1Click", kCLEP, u"TBalancete");
    b.item(u"&Balancete Mensal", u"", M::Ambos, u"BalanoPatrimonial1Click", kCLEP, u"TBalancoPatrimonial");
    b.item(u"Balanço &Patrimonial", u"", M::Ambos, u"BalanoPatrimonial1Click", kCLEP, u"TBalancoPatrimonial");
    b.item(u"Balanço de &Abertura", u"", M::Ambos, u"BalanodeAbertura1Click", kCLEP, u"TBalancoPatrimonial");
    b.item(u"Balanço Patrimonial - Somente Contas Sintéticas", u"", M::Ambos,
           u"BalanoPatrimonialSomenteContasSintticas1Click", kCLEP, u"TBalancoPatrimonial");
    comTabelas(b.item(u"&Demonstrações Contábeis (por empresa)", u"", M::Ambos,
                      u"DemonstraesContbeisPorempresa1Click", kCLEP, u"TDemoContab"),
               {tabelaEmpresa(u"DM2.Demo", u"Demo", u"CODIGO INDEX", FiltroTabela::Definir,
                              u"[CodDemo]='01' and [Periodo]=''"),
                tabelaEmpresa(u"DM2.PlanCont", u"Cont"), tabelaEmpresa(u"DM2.PesqPlanCont", u"Cont")});
    b.item(u"Plano de Contas (Contas &Utilizadas)", u"", M::Ambos, u"PlanodeContasUtilizadas1Click", kCLEP,
           u"TImprimePlanoContas");
    b.item(u"&Fichas dos Bens do Ativo", u"", M::Ambos, u"FichasdosBensdoAtivo1Click", kCLEP, u"TRelFatu");
    b.item(u"Controle Depreciação/Amortiz./Exaustão", u"", M::Ambos,
           u"FichaparaControledeDepreciaoAmortizExausto1Click", kCLEP, u"TRelFatu");
    b.item(u"Exportar Saldos Balancete de Verificação para Microsoft Excel", u"", M::Ambos,
           u"ExportarBalanceteVerificacaoExcelClick", kCLEP, u"TBalancete");
    b.sep();
    b.item(u"Apuração do Custo da Merc. Vendida (CMV)", u"", M::Ambos, u"ApuraodoCustodaMercVendidaCMV1Click", kCL | Passo::Empresa,
           u"TFrmApuraCMV");
    b.item(u"Ficha de Controle de Estoque (Custo Médio)", u"", M::Ambos, u"FichadeControledeEstoqueCustoMdio1Click",
           kCL | Passo::Empresa, u"TFrmFichaEstoque");
    b.sep();
    b.item(u"Plano de &Contas", u"", M::Ambos, u"PlanodeContas1Click", kCLEP, u"TImprimePlanoContas");
    b.item(u"Planilha de Lançament&os", u"", M::Ambos, u"PlanilhadeLanamentos1Click", kCEP, u"TImprimeLalur");
    b.item(u"Relação de CCA", u"", M::Ambos, u"RelacaoCCAClick", kCLEP, u"TImprimeLalur");
    b.item(u"Históricos Padrões", u"", M::Ambos, u"RelatHistoricosPadroesClick", kCL, u"TImprimeLalur");
    b.item(u"Listar Opções do Menu", u"", M::Ambos, u"ListarOpesdoMenu2Click", kC, u"ListagemMenu");
    b.sep();
    b.item(u"Meus relatórios ...", u"", M::Ambos, u"MeusRelatorios2Click", kCL, u"TFrmMeusRelatorios");
    b.fecha();
}

void menuExibir(Construtor &b)
{
    b.abre(u"E&xibir");
    b.item(u"Escrita &Fiscal", u"", M::Ambos, u"EscritaFiscalClick", kC, u"ModuloEscritaFiscal");
    b.ultimo().marcavel = true;
    b.item(u"&Contabilidade", u"Ctrl+M", M::Ambos, u"ContabilidadeClick", kC, u"ModuloContabilidade");
    b.ultimo().marcavel = true;
    b.fecha();
}

void menuFerramentas(Construtor &b)
{
    b.abre(u"&Ferramentas");
    b.item(u"Orientador Vorn + Suporte Técnico", u"Ctrl+O", M::Ambos, u"OrientadorVorn1Click", kCL, u"Orientador");
    comLegenda(b.item(u"Ca&lculadora", u"F9", M::Ambos, u"Calculadora1Click", kCSL, u"Calculadora"),
               u"Calculadora do Windows - Experimente copiar o arquivo c:\\Windows\\System32\\Calc.exe para a pasta "
               u"C:\\Jub\\DuroDazu");
    b.item(u"&Calendário", u"", M::Ambos, u"Calendrio1Click", kCL, u"TCalendario");
    b.item(u"Calendário de Obrigações", u"", M::Ambos, u"CalendriodeObrigaes1Click", Passos(),
           u"CalendarioObrigacoes");
    comLegenda(b.item(u"Prompt do MS-DOS", u"", M::Ambos, u"PromptdoMSDOS1Click", Passo::Senha | Passo::Legenda,
                      u"PromptComando"),
               u"Prompt do MS-DOS");
    b.item(u"Exportação &Sintegra / NF Eletrônica", u"", M::Ambos, u"ExportaoSintegra1Click", kCLEP, u"TSintegra");
    b.item(u"Exportação para o SPED", u"", M::Ambos, u"SPED1Click", Passos(), u"ExportadorSPED");
    b.item(u"Arquivo TXT para IPM", u"", M::Ambos, u"ArquivoTXTparaIPM1Click", kCL, u"TFrmIPM");
    b.ultimo().dica = QStringLiteral("Gera arquivo em formato TXT para apuração de índices de participação dos municípios");
    b.item(u"Exportação para DFC/GI Paraná", u"", M::Ambos, u"ExportacaoParaDFC_GI_PRClick", kCLEP,
           u"TExportaDFC_GI_PR");
    b.ultimo().uf = QStringLiteral("PR");
    b.item(u"Exportação para DES", u"", M::Ambos, u"ExportacaoParaDESClick", kC, u"TExportaDES");
    b.ultimo().uf = QStringLiteral("MG");
    b.item(u"Exportação para MANAD/SINCO", u"", M::Ambos, u"ExportaoparaMANADSINCO1Click", kCLEP, u"TFrmManadSinco");
    b.item(u"Executar --> VornExportador", u"", M::Ambos, u"ExecutarVornExportador1Click", Passos(), u"Exportador");
    b.sep();
    b.abre(u"Manutenção no Banco de Dados");
    b.item(u"Criar/Reindexar tabelas (sistema)", u"", M::Ambos, u"RdxrTbSstmClick", kCL, u"RdxrTbSstm");
    b.ultimo().dica = QStringLiteral("Reindexação das tabelas do sistema");
    b.item(u"Criar/Reindexar tabelas (por empresa)", u"", M::Ambos, u"ReorganizacaoBancoDados1Click", kCL,
           u"ReorganizacaoBancoDados");
    b.ultimo().dica = QStringLiteral("Reindexa tabelas da empresa");
    b.sep();
    b.item(u"Sobrescrever tabela (Exige Senha Temporária gerada pela Vorn)", u"", M::Ambos,
           u"SobrescrevertabelaExigeSenhaTemporriageradapelaVorn1Click", kCL, u"MnTb_ForcarCriacaoTabela");
    b.item(u"Reorganizar Tabela Específica", u"", M::Ambos, u"ReoganizarTabelaEspecfica1Click", kCL,
           u"TFrmReorganizarTabela");
    b.item(u"Restaurar Arquivo Específico do Backup", u"", M::Ambos, u"RestaurarArquivoEspecficodoBackup1Click", kCL,
           u"RestaurarArquivoBackup");
    b.item(u"Consultas SQL", u"", M::Ambos, u"ConsultasSQL1Click", kCL, u"TFrmConsultasSQL");
    b.fecha();
    b.item(u"Estatísticas de uso por empresa", u"", M::Ambos, u"Estatsticadeusoporempresa1Click", kCL,
           u"TFrmEstatisticaUsoPorEmpresa");
    b.item(u"Pesquisa avançada de NF", u"", M::Ambos, u"PesquisadeNF1Click", kCLEP, u"TFrmPesquisaAvancadaNF");
    b.sep();
    b.item(u"Segurança --> Trocar de Senha", u"", M::Ambos, u"SeguranaTrocardeSenha1Click", kCL, u"TFrmTrocSenh");
    b.item(u"Mostrar notícias ao iniciar", u"", M::Ambos, u"MostrarNoticiasClick", kC, u"Noticias");
    b.ultimo().marcavel = true;
    b.item(u"Fixar Empresa", u"Ctrl+E", M::Ambos, u"FixarEmpresa1Click", kC, u"FixarEmpresa");
    b.item(u"Exercício Atual --> Próximo", u"PgUp", M::Ambos, u"ExerccioPrximo1Click", kC, u"ExercicioProximo");
    b.item(u"Exercício Atual --> Anterior", u"PgDown", M::Ambos, u"ExerccioAnterior1Click", kC, u"ExercicioAnterior");
    b.fecha();
}

void menuAjuda(Construtor &b)
{
    b.abre(u"&?");
    b.item(u"&Ajuda        F1", u"", M::Ambos, u"Ajuda1Click", Passos(), u"Ajuda");
    b.sep();
    b.item(u"Localizar palavra no menu", u"", M::Ambos, u"Localizarpalavranomenu1Click", Passos(),
           u"LocalizarPalavra");
    b.fecha();
}

// Relatórios que exigem a tabela da empresa no exercício antes de pedir o período.
void marcarTabelasExigidas(std::vector<NoMenu> &nos)
{
    const std::pair<const char16_t *, const char16_t *> exigidas[] = {
        {u"ParteARegistroAjusteLucroExercicioClick", u"Lalu"},
        {u"Lalur2Click", u"Lalu"},
        {u"ParteAdoLalurDemonstraodoLucroReal1Click", u"Lalu"},
        {u"ParteBdoLalur1Click", u"Lalu"},
        {u"DiarioClick", u"Diar"},
        {u"ExportarLivroDirioparaMicrosoftExcelClick", u"Diar"},
        {u"BalancetedeVerificao1Click", u"Cont"},
        {u"BalancetedeVerificaoantesdoencerramento1Click", u"Cont"},
        {u"ExportarBalanceteVerificacaoExcelClick", u"Cont"},
        {u"BalanoPatrimonial1Click", u"Cont"},
        {u"BalanodeAbertura1Click", u"Cont"},
        {u"BalanoPatrimonialSomenteContasSintticas1Click", u"Cont"},
        {u"PlanodeContas1Click", u"Cont"},
        {u"PlanodeContasUtilizadas1Click", u"Cont"},
        {u"RelacaoCCAClick", u"HCCA"},
        {u"MapaFiscalNFsdeSadas1Click", u"ECFM"},
        {u"MapaControledeRetenodeImpostosFederais1Click", u"Serv"},
        {u"ResumoFiscalporCFOP1Click", u"Entr"},
        {u"RelatorioClculodoDifdeAlquotas1Click", u"Entr"},
        {u"ClculodoDifdeAlquotasporEstado1Click", u"Entr"},
        {u"ControledeIcmsretidoporSubstTributria1Click", u"Entr"},
        {u"ControledeIcmsretidoporSubstTributriaLivroSadas1Click", u"Said"},
        {u"ControledeIcmsporSubstituioTributriaAntecipao1Click", u"Entr"},
    };
    for (NoMenu &no : nos)
        for (const auto &[comando, prefixo] : exigidas)
            if (no.comando.nome == QStringView(comando)) {
                no.comando.prefixoArquivo = T(prefixo);
                no.comando.passos |= Passo::Arquivo;
            }
}

// Relatórios que, depois das verificações e das tabelas, pedem os seus parâmetros no
// diálogo dos dados de impressão: só o mês ("Mes") ou as datas inicial e final, com
// ou sem o centro de custo, e o texto da barra de estado enquanto o pedem.
void marcarDialogosRelatorio(std::vector<NoMenu> &nos)
{
    const char16_t *const mes = u"Mes";
    const char16_t *const anual = u"Anual";
    const char16_t *const datas = u"Data Inicial e Data Final";
    struct Relatorio {
        const char16_t *comando;
        const char16_t *tipo;
        bool centroCusto;
        const char16_t *textoStatus;
    };
    const Relatorio relatorios[] = {
        {u"BalancetedeVerificao1Click", datas, true, u"Balancete de Verificação"},
        {u"BalancetedeVerificaoantesdoencerramento1Click", datas, true, u"Balancete de Verificação"},
        {u"ExportarBalanceteVerificacaoExcelClick", datas, true, u"Balancete de Verificação"},
        {u"BalanoPatrimonial1Click", mes, true, u"Balanço Patrimonial"},
        {u"BalanodeAbertura1Click", mes, true, u"Balanço Patrimonial"},
        {u"BalanoPatrimonialSomenteContasSintticas1Click", mes, true, u"Balanço Patrimonial"},
        {u"DiarioClick", anual, false, u"Impressão do Livro Diário"},
        {u"ExportarLivroDirioparaMicrosoftExcelClick", anual, false, u"Impressão do Livro Diário"},
        {u"Lalur2Click", anual, true, u"Impressão da Parte A do Lalur - Ajustes"},
        {u"ParteAdoLalurDemonstraodoLucroReal1Click", anual, true,
         u"Impressão da Parte A do Lalur - Demonstração do Lucro Real"},
        {u"ParteBdoLalur1Click", anual, true, u"Impressão do Lalur - Parte B"},
        {u"PlanodeContas1Click", mes, false, u"Listagem de Plano de Contas"},
        {u"PlanodeContasUtilizadas1Click", mes, false, u"Listagem de Plano de Contas"},
        {u"RelacaoCCAClick", mes, false, u""},
        {u"RelatHistoricosPadroesClick", mes, false, u""},
        {u"RelatorioClculodoDifdeAlquotas1Click", datas, false, u"Cálculo do Diferencial de Alíquotas"},
        {u"ClculodoDifdeAlquotasporEstado1Click", datas, false, u"Cálculo do Diferencial de Alíquotas"},
        {u"ControledeIcmsretidoporSubstTributria1Click", datas, false, u"Controle de Icms retido por Subst. Trib."},
        {u"ControledeIcmsretidoporSubstTributriaLivroSadas1Click", datas, false,
         u"Controle de Icms retido por Subst. Trib."},
        {u"ControledeIcmsporSubstituioTributriaAntecipao1Click", datas, false,
         u"Controle de Icms Subst. Trib. Antecipação"},
        {u"MapaFiscalNFsdeSadas1Click", anual, false, u"Impressão do Mapa Fiscal de NFs de saídas"},
    };
    for (NoMenu &no : nos) {
        for (const Relatorio &r : relatorios) {
            if (no.comando.nome != QStringView(r.comando))
                continue;
            no.comando.dialogo = {QStringLiteral("TDadosImpressao"), T(r.tipo), r.centroCusto, T(r.textoStatus)};
            no.comando.passos |= Passo::Dialogo;
            // O balancete abre o cadastro de centros de custo antes de pedir o período.
            if (no.comando.nome.startsWith(u"BalancetedeVerificao")
                || no.comando.nome == u"ExportarBalanceteVerificacaoExcelClick")
                comTabelas(no.comando, {tabelaDados(u"DM2.CentCust", u"CentCust")});
        }
    }
}

ArvoreMenu construir()
{
    Construtor b;
    menuArquivo(b);
    menuLancamentosFiscal(b);
    menuLancamentosContabeis(b);
    menuTributos(b);
    menuRelatoriosFiscal(b);
    menuRelatoriosContabeis(b);
    menuExibir(b);
    menuFerramentas(b);
    menuAjuda(b);

    b.botao(u"Cadastro de Empresas", u"EmpresasContribuintes1Click");
    b.botao(u"Livro Reg. de Entradas", u"Lanamentos1Click");
    b.botao(u"Livro Reg. de Saídas", u"Lanamentos2Click");
    b.botao(u"Livro Reg. de Prestação de Serviços", u"Lanamentos3Click");
    b.botao(u"Livro Reg. de Inventário", u"Lanamentos5Click");
    b.botao(u"Livro Caixa", u"Lanamentos4Click");
    b.botao(u"Calculadora", u"Calculadora1Click");
    b.botao(u"Orientador Vorn + Suporte Técnico", u"SpdBttnOrientadorClick");
    b.botao(u"Exportação para o SPED", u"SPED1Click");
    b.botao(u"Livro Diário", u"LivroDiarioClick");
    return b.constroi();
}

} // namespace

ArvoreMenu::ArvoreMenu(std::vector<NoMenu> nos, std::vector<BotaoFerramenta> botoes)
    : m_nos(std::move(nos)), m_botoes(std::move(botoes))
{
}

const ArvoreMenu &ArvoreMenu::padrao()
{
    static const ArvoreMenu arvore = construir();
    return arvore;
}

int ArvoreMenu::porComando(QStringView nomeComando) const
{
    for (size_t i = 0; i < m_nos.size(); ++i)
        if (!m_nos[i].comando.nome.isEmpty() && m_nos[i].comando.nome == nomeComando)
            return static_cast<int>(i);
    return -1;
}

int ArvoreMenu::porLegenda(QStringView legenda, int pai) const
{
    for (int filho : no(pai).filhos) {
        if (no(filho).legenda == legenda)
            return filho;
        const int abaixo = porLegenda(legenda, filho);
        if (abaixo >= 0)
            return abaixo;
    }
    return -1;
}

QString ArvoreMenu::caminho(int indice) const
{
    QString texto = no(indice).legenda;
    for (int atual = no(indice).pai; atual >= 0; atual = no(atual).pai)
        texto = no(atual).legenda + QStringLiteral(" --> ") + texto;
    return texto;
}

bool ArvoreMenu::visivel(const NoMenu &no, Modulo ativo, QStringView ufEscritorio)
{
    if (no.modulo != Modulo::Ambos && no.modulo != ativo)
        return false;
    return no.uf.isEmpty() || no.uf == ufEscritorio;
}

QString ArvoreMenu::legendaExibida(const NoMenu &no, QStringView ufEscritorio)
{
    if (no.comando.nome == u"ExportaoSintegra1Click")
        return ufEscritorio == u"MG" ? QStringLiteral("Exportação &Sintegra - SAPI/MG")
                                     : QStringLiteral("Exportação &Sintegra / NF Eletrônica");
    return no.legenda;
}

QString SemAcelerador(QStringView legenda)
{
    QString texto = legenda.toString();
    texto.remove(QLatin1Char('&'));
    return texto;
}

} // namespace fiscal::shell
