// A árvore de menus do programa da folha, item por item.
#include "folha/shell/menufolha.h"

#include "folha/shell/inicializacao.h"

#include <utility>

namespace folha::shell {

namespace {

// Without a length argument, fromUtf16 reads up to the terminating zero, so s must point to a
// terminated string, as the u"" literals passed here do. An empty literal gives an empty QString.
QString T(const char16_t *s) { return QString::fromUtf16(s); }

using P = PassoFolha;
// The step sets are unions of PassoFolha flags: they say which steps an entry asks for, not the
// order in which those steps run.
const PassosFolha kSel = P::Seletor;
const PassosFolha kEmpSel = P::Empresa | P::Seletor;
const PassosFolha kEmpSelFun = P::Empresa | P::Seletor | P::Funcionario;
// Builds on kEmpSelFun, so a flag added there also reaches kRun, kRunTodos and kEmpSelTodos, and
// through them the calculation entries and many reports.
const PassosFolha kRun = kEmpSelFun | P::Tabelas;
// Os comandos que veem todos os funcionários da empresa, também os demitidos.
const PassosFolha kRunTodos = kRun | P::TodosFuncionarios;
// Includes Funcionario although the name leaves it out, and does not include Tabelas. Entries that
// need the tables add P::Tabelas themselves, as "Resumo de Verbas por Período" does.
const PassosFolha kEmpSelTodos = kEmpSelFun | P::TodosFuncionarios;

// The question texts differ only in wording and spacing. Each ends in a space, which belongs to
// the text and should survive an edit.
const char16_t *const kPerguntaFolha = u"Digite o mês e o ano para folha.  Exemplo: ";
const char16_t *const kPerguntaLote = u"Digite o mês e o ano para folha.  Ex.: ";
const char16_t *const kPerguntaMesAno = u"Digite o mês e o ano.  Exemplo: ";
const char16_t *const kPerguntaIntegracao = u"Digite o mês e o ano para integração. Exemplo: ";

// Builds the menu tree in a flat vector. Each item knows its parent and children by position in
// that vector, and a stack of open menus decides where the next item goes. The calls therefore
// mirror the nesting of the menu: abre, the entries, fecha. References and modifiers apply to the
// item just added, so an entry has to be finished before the next one is started.
class ConstrutorMenuFolha {
public:
    ConstrutorMenuFolha()
    {
        // Item 0 is the nameless root that holds the top-level menus. With its index at the bottom
        // of the stack, acrescenta finds a parent from the very first call.
        m_itens.push_back(ItemMenuFolha{});
        m_pilha.push_back(0);
    }
    // acrescenta runs before the push, so the new menu gets the enclosing menu as parent and not
    // itself. Only then does it become the parent of what follows.
    void abre(const char16_t *legenda) { m_pilha.push_back(acrescenta(legenda, u"", ComandoFolha{})); }
    // Takes nothing out of the tree; it only sends later items back to the enclosing menu. Each
    // call must pair with one abre: one too many would remove the root from the stack and leave
    // acrescenta without a parent to read.
    void fecha() { m_pilha.pop_back(); }
    // A separator is an ordinary item with the legend "-" and a default command. It takes an index
    // and a place among its parent's children, so a loop over the items meets it too.
    void sep() { acrescenta(u"-", u"", ComandoFolha{}); }

    // Returns a reference into m_itens so that the caller can set the rarer fields. The next abre,
    // sep or item may make the vector grow and move its elements, so the reference must not be
    // used after that.
    ComandoFolha &item(const char16_t *legenda, const char16_t *atalho, const char16_t *nome, Prologo prologo,
                       PassosFolha passos, const char16_t *destino)
    {
        ComandoFolha c;
        c.nome = T(nome);
        c.prologo = prologo;
        c.passos = passos;
        c.destino = T(destino);
        const int i = acrescenta(legenda, atalho, std::move(c));
        // Looked up again in the vector because c has been moved from; changes have to reach the
        // stored command.
        return m_itens[static_cast<std::size_t>(i)].comando;
    }
    /// Prólogo A.
    ComandoFolha &a(const char16_t *legenda, const char16_t *nome, PassosFolha passos, const char16_t *destino,
                    const char16_t *atalho = u"")
    {
        // The shortcut comes last, with an empty default, so entries without one can leave it out.
        // Prologue A entries get no tituloFixo here.
        return item(legenda, atalho, nome, Prologo::A, passos, destino);
    }
    /// Prólogo B com o título fixo.
    ComandoFolha &b(const char16_t *legenda, const char16_t *nome, const char16_t *titulo, PassosFolha passos,
                    const char16_t *destino, const char16_t *atalho = u"")
    {
        // item knows nothing of tituloFixo, so the title is written through the returned
        // reference. No item is added in between, which keeps the reference valid.
        ComandoFolha &c = item(legenda, atalho, nome, Prologo::B, passos, destino);
        c.tituloFixo = T(titulo);
        return c;
    }
    // marcavel, dica and oculto change the last item in the vector, whatever it is. They must come
    // straight after the entry they belong to: after a sep or abre they would mark the separator
    // or the menu instead.
    void marcavel() { m_itens.back().marcavel = true; }
    void dica(const char16_t *texto) { m_itens.back().dica = T(texto); }
    void oculto() { m_itens.back().oculto = true; }
    // Ties the button to its entry by command name, not by index, so menu items can be moved
    // without touching the buttons. The name is not checked here: when a command is renamed, its
    // button line must be changed as well.
    void botao(const char16_t *dica, const char16_t *comando) { m_botoes.push_back({T(dica), T(comando)}); }

    // Moves both vectors out, so this is the last call on a builder. The stack is not checked; an
    // abre left open would only have put later entries one level too deep.
    MenuFolha constroi() { return MenuFolha(std::move(m_itens), std::move(m_botoes)); }

private:
    // Links parent and child in both directions. At the start of construir, the root is 0,
    // "&Arquivo" 1, the company and employee entries 2 and 3, and "&Verbas" 4. The next three
    // items, 5 to 7, get pai 4 and become the filhos of item 4. After fecha, "&Contabilista" is 8
    // with pai 1.
    int acrescenta(const char16_t *legenda, const char16_t *atalho, ComandoFolha comando)
    {
        ItemMenuFolha item;
        item.pai = m_pilha.back();
        item.legenda = T(legenda);
        item.atalho = T(atalho);
        item.comando = std::move(comando);
        // Read before push_back, when the size is still the position the new item will take.
        const int indice = static_cast<int>(m_itens.size());
        m_itens.push_back(std::move(item));
        // The parent is reached by index after the push, because a reference taken earlier could
        // have been left dangling when the vector grew. Children stay in the order of the calls.
        m_itens[static_cast<std::size_t>(m_pilha.back())].filhos.push_back(indice);
        return indice;
    }

    // A parent is added before its children, so apart from the root, an item's pai is smaller than
    // its own index. Walking up through pai therefore ends at 0.
    std::vector<ItemMenuFolha> m_itens;
    std::vector<BotaoFolha> m_botoes;
    // Indices of the menus still open, outermost first. The bottom is 0, the root, and the last is
    // the parent of the next item.
    std::vector<int> m_pilha;
};

// Turns an entry into one that asks for the month and year. It changes the stored command in place
// and hands back the same reference, so tituloPergunta can be set in the same statement.
ComandoFolha &pergunta(ComandoFolha &c, const char16_t *texto, bool guardar,
                       InicioCompetencia inicio = InicioCompetencia::Atual)
{
    // Adds to the steps already there, so a CompetenciaAntes given by the entry is kept beside
    // Competencia.
    c.passos |= P::Competencia;
    // false only leaves Guardar out; it does not clear the flag if passos already had it.
    if (guardar)
        c.passos |= P::Guardar;
    c.pergunta = T(texto);
    // Stays at Atual except for the two instalments of the 13th salary, which pass their own
    // starting value.
    c.inicio = inicio;
    return c;
}

// Declares the whole tree, with five top-level menus, and then the buttons. The order of the calls
// sets both the indices and the order of entries within a menu, so moving a line moves the entry.
// Indices shift with each insertion; code that needs a stable handle to an entry should use the
// command name.
MenuFolha construir()
{
    ConstrutorMenuFolha m;
    // The empty step set. An entry passed nada ends up with steps only if pergunta adds
    // Competencia and perhaps Guardar.
    const PassosFolha nada;

    m.abre(u"&Arquivo");
    m.b(u"Cadastro de &Empresas", u"EmpresasContribuintes1Click", u"Cadastro de Empresas", nada,
        u"TCadastraEmpresa");
    m.b(u"&Funcionários / Empregados / Dependentes / Verbas", u"Empregados1Click", u"Cadastro de Funcionários",
        kEmpSel | P::Tabelas, u"TFuncionarios");
    m.abre(u"&Verbas");
    m.a(u"&Cadastro", u"Cadastro1Click", nada, u"TCadastraVerbas");
    // Belongs to "&Cadastro" just above, the last item added, and not to the "&Verbas" menu.
    m.dica(u"Cadastro de verbas   (Exemplo:  Salário base, hora extra, insalubridade, etc ...)");
    m.a(u"&Padronização Geral de Verbas", u"PadronizaoGeraldeVerbas1Click", nada, u"TPadronizacaoVerbasGeral");
    m.a(u"&Rotina de cálculo mensal", u"Rotinadeclculomensal1Click", nada, u"TRotinaCalcMensal");
    m.fecha();
    m.a(u"&Contabilista", u"Contabilista1Click", nada, u"TForm3");
    m.a(u"Sindicatos", u"Sindicatos1Click", nada, u"TFrmCadSindicatos");
    m.a(u"&Contratantes/Cedentes de Mão-de-Obra (Retenção 11%)", u"ContratantesCedentesModeObraReteno111Click",
        P::Empresa, u"TCadContrCede");
    m.a(u"Cadastro/Envio de Mala Direta via internet (mailing)",
        u"CadastroEnviodeMalaDiretaviainternetmailing1Click", P::Tabelas, u"TFrmMailing");
    m.abre(u"&Tabelas");
    m.a(u"&I.N.S.S.", u"INSS1Click", P::Tabelas, u"TTabelaINSS");
    m.a(u"I.N.S.S. (Contribuinte Individual)", u"IRRF1Click", P::Tabelas, u"TTabelaClasseINSS");
    m.a(u"I.&R.R.F.", u"INSSEmpregadoresAutonomos1Click", P::Tabelas, u"TTabelaIRRF");
    m.a(u"Salário &Família", u"SalrioFamlia1Click", P::Tabelas, u"TTabelaSalFam");
    m.a(u"&Salário Mínimo", u"SalrioMnimo1Click", P::Tabelas, u"TTabelaSalarioMinimo");
    m.b(u"Repetir &Tabelas (todas)", u"RepetirTabelasClick", u"Repetir Tabelas", P::Tabelas,
        u"TRepeticaoTabelas");
    m.fecha();
    m.abre(u"&Exportação");
    m.a(u"&Sefip (FGTS/GFIP)", u"FgtsExportacaoSefipClick", nada, u"TExportaSefip");
    m.a(u"&Informações Adicionais para Sefip - Fgts", u"InformacoesAdicParaSefipClick", nada, u"TSefipInfAdic");
    // avisoAntes is set through the returned reference. The text comes from a function of its own,
    // visible outside this file's unnamed namespace.
    m.a(u"&Rais - Relação Anual", u"RaisExportaodarela1Click", P::Tabelas, u"TExportaRais").avisoAntes =
        MensagemRaisPeloExportador();
    m.a(u"&Caged", u"CagedClick", P::Tabelas, u"TExportaCaged");
    // Uses item directly because a and b would impose prologue A or B. Only this entry and "Prompt
    // do MS-DOS" set semCaminhoDoMenu.
    m.item(u"Executar --> Vorn Exportador", u"", u"ExecutarVornExportador1Click", Prologo::Nenhum, nada, u"Exportador")
        .semCaminhoDoMenu = true;
    {
        // Named because two fields are set. The braces end the reference's life before the next
        // item is added, when it could become invalid.
        ComandoFolha &grrf = m.a(u"Grrf (Guia Rescisória)", u"GRRFGuiaRescisria1Click", P::Empresa, u"TExportaGrrf");
        // The path is put together once, while the menu is being built, and then stays as it is
        // for as long as the menu lives.
        grrf.arquivoDados = PastaFixaGrrf() + T(u"\\GRFC_R00.db");
        grrf.mensagemSemArquivo =
            T(u"Arquivos da GRRF ainda não foram criados.\rExecutar a Reindexação de Tabelas do Sistema.");
    }
    m.item(u"Acumular Contrib. Sindical/Assist./Confederativa para Rais", u"",
           u"AcumularContribSindicalAssistConfederativaparaRais1Click", Prologo::Nenhum, nada,
           u"TFrmAcumularContribSindic");
    m.item(u"Listagem de Verbas Utilizadas", u"", u"ListagemdeVerbasUtilizadas1Click", Prologo::Nenhum, nada,
           u"TFrmListarVerbasAnoBase");
    m.fecha();
    m.sep();
    m.b(u"Cópia de segurança", u"Cpiadesegurana1Click", u"Cópia de segurança", nada, u"TFrmBkp");
    m.sep();
    m.item(u"&Sair do Sistema", u"Alt+F4", u"Sair2Click", Prologo::A, nada, u"Sair");
    m.fecha();

    m.abre(u"&Cálculos");
    pergunta(m.b(u"--> Pagto. mensal salários empregados", u"Pagtosalriosempregados1Click",
                 u"Cálculo da Folha de Pagamento Mensal", kRunTodos, u"TFolhaPagamentoMensal", u"F5"),
             kPerguntaFolha, true);
    // A folha semanal pede a senha do menu como as outras folhas de pagamento.
    pergunta(m.b(u"Pagto. semanal/quinzenal", u"Pagtosemanalquinzenal1Click",
                 u"Cálculo da Folha de Pagamento Sem./Quinzenal", kRunTodos, u"TFolhaPagamentoSemQuinz", u"F11"),
             kPerguntaFolha, true);
    // Not wrapped in pergunta, so unlike the two payroll entries above, this command carries
    // neither Competencia nor a question text.
    m.b(u"Pagto. adiantamento salário empregados", u"PagtoAdiantamentoSalrioE1Click",
        u"Cálculo do Adiantamento de Salários", kRunTodos, u"TFolhaAdiantamento", u"F3");
    pergunta(m.a(u"Eventos Fixos/Ponto &Eletrônico", u"ImportarDadosCartodePontoEletrnico1Click", kRunTodos,
                 u"TDadosPontoEletronico"),
             kPerguntaMesAno, true);
    // kRun, not kRunTodos: vacations do not ask for dismissed employees, while the termination
    // entry below does.
    m.b(u"&Férias", u"Frias1Click", u"Cálculo de Férias", kRun, u"TDadosFerias", u"F2");
    m.b(u"&Rescisão", u"Resciso1Click", u"Cálculo de Rescisão", kRunTodos, u"TDadosResc", u"F4");
    // guardar is false for both instalments, so the month asked for here is not flagged with
    // Guardar, unlike that of the monthly payroll.
    pergunta(m.a(u"Folha 13º Salário &1ª Parcela", u"N1Parcela1Click", kRunTodos, u"TFolha13Salario", u"F6"),
             kPerguntaFolha, false, InicioCompetencia::Parcela13_1);
    pergunta(m.a(u"Folha 13º Salário &2ª Parcela", u"N2Parcela1Click", kRunTodos, u"TFolha13Salario2", u"Shift+F6"),
             kPerguntaFolha, false, InicioCompetencia::Parcela13_2);
    m.abre(u"&Pro-Labore dos sócios");
    m.a(u"&Pro-Labore dos sócios", u"ProLabore2Click", kEmpSel | P::Tabelas, u"TFolhaProLabore", u"F7");
    // Same target and steps as the F7 entry above, but without a prologue. It is the command that
    // the pro-labore button names, so it has to stay in the tree although it is hidden.
    m.item(u"Folha de Pro-Labore dos Sócios", u"", u"SpeedButton8Click", Prologo::Nenhum, kEmpSel | P::Tabelas,
           u"TFolhaProLabore");
    m.oculto();
    // The batch entries ask for no company, selector or tables; Competencia is their only step,
    // and guardar is false.
    pergunta(m.a(u"&Rodar folha pro-labore para todas empresas", u"Rodarfolhaparatodasempresas1Click", nada,
                 u"TLoteProLabore"),
             kPerguntaLote, false);
    m.fecha();
    m.abre(u"&Serviços de autonômos");
    m.b(u"&Serviços de autonômos", u"Serviosdeautonmos1Click", u"Cálculo da Folha de Autonômos",
        kEmpSel | P::Tabelas, u"TFolhaServicos", u"F8");
    pergunta(m.a(u"&Rodar folha de autonômos para todas empresas", u"Rodarfolhadeautonmosparatodasempresas1Click",
                 nada, u"TLoteServicos"),
             kPerguntaLote, false);
    m.fecha();
    m.abre(u"Retenção 11% Tomadores/Cedentes de Serviços (Lei 9711/98)");
    m.a(u"&Demonstrativo Mensal de Retenção (11% Inss)", u"DemonstrativoMensalRetencaoClick", kEmpSel,
        u"TDemoRetencao11");
    pergunta(m.a(u"Alocar Trabalhadores/Tomadores/Obras", u"AlocarTrabalhadoresTomadoresObras1Click",
                 kEmpSel | P::Tabelas | P::TodosFuncionarios, u"TFrmAlocTrab"),
             kPerguntaMesAno, true);
    m.fecha();
    m.fecha();

    m.abre(u"&Relatórios");
    m.abre(u"&Folha de pagamento");
    // Asks for the selector but not for Empresa, as do several reports in this menu. Replacing
    // kSel with kEmpSel would add a step.
    m.a(u"Emissão da Folha de Pagamento/Resumo da Folha", u"PagamentoMensal1Click", kSel | P::Tabelas,
        u"TFechaMes", u"Ctrl+F5");
    m.a(u"&Hollerith  (Recibo)", u"Hollerithdoms1Click", kSel | P::Tabelas, u"TFechaHollerith", u"Ctrl+F6");
    m.a(u"Relação &Bancária", u"RelaoBancria1Click", kSel, u"TFrmRelBanc");
    m.a(u"Resumo por &Funcionário - Ficha Financeira", u"Cpiadoresumoporfuncionrio1Click", kSel | P::Tabelas,
        u"TFormResumoPorFunc");
    m.a(u"Resumo por Verba", u"Resumoporverba1Click", kEmpSelTodos, u"TFrmResumoPorVerba");
    m.a(u"Resumo para Dirf", u"ResumoparaDirf1Click", kEmpSelTodos, u"TFrmResumoDirf");
    m.a(u"Resumo de Verbas por Período", u"ResumodeVerbasporPerodo1Click", kEmpSelTodos | P::Tabelas,
        u"TFrmResumoVerbasPorPeriodo");
    m.a(u"Relatório para Contab. Mensal da Provisão de 13º/Férias",
        u"RelatrioparaContabMensaldaProvisode13Frias1Click", kEmpSelTodos | P::Tabelas, u"TRelaQuick4");
    // pergunta returns the command, so the trailing tituloPergunta lands on this entry. Entries
    // that skip it keep the default of ComandoFolha.
    pergunta(m.a(u"Folha de A&diantamento de Salários", u"Adiantamentomensal1Click", kEmpSel | P::Tabelas,
                 u"TAdiantamentoImp"),
             kPerguntaFolha, true)
        .tituloPergunta = T(u"Competência (para impressão)");
    // As folhas de pró-labore e de autônomos perguntam a competência antes da empresa.
    pergunta(m.a(u"Folha de &Pro-Labore", u"ProLabore1Click", kEmpSel | P::CompetenciaAntes, u"TFormProLabore",
                 u"Ctrl+Shift+F7"),
             kPerguntaFolha, true);
    pergunta(m.a(u"Folha de &Autonômos", u"Autonmos2Click", kEmpSel | P::CompetenciaAntes, u"TFormServicos",
                 u"Ctrl+Shift+F8"),
             kPerguntaFolha, true);
    // O recibo confere as tabelas da empresa escolhida antes da pergunta.
    pergunta(m.a(u"&Recibo de Pro-Labore", u"RecibodeProLabore1Click", kEmpSel | P::TabelasCriadas, u"TQRProLab",
                 u"Ctrl+F7"),
             u"Digite o mês e o ano para impressão. Exemplo: ", true)
        .tituloPergunta = T(u"Competência - Recibo de Pro-Labore");
    pergunta(m.a(u"Folha de Pro-Labore (impressão em lote)", u"FolhadeProLaboreimpressoemlote1Click", nada,
                 u"TLoteFormProLabore"),
             kPerguntaFolha, true);
    pergunta(m.a(u"Folha de Autonômos (impressão em lote)", u"FolhadeAutonmosimpressoemlote1Click", nada,
                 u"TLoteFormServicos"),
             kPerguntaFolha, true);
    // The only batch printing entry here that passes guardar as false; the others store the step
    // flag Guardar. Check the value entry by entry when copying these lines.
    pergunta(m.a(u"Folha de Adiantamento de Salários (impressão em lote)",
                 u"FolhadeAdiantamentodeSalriosimpressoemlote1Click", nada, u"TLoteAdiantamentoImp"),
             kPerguntaFolha, false);
    pergunta(m.a(u"Recibo de Pro-Labore (impressão em lote)", u"RecibodeProLaboreimpressoemlote1Click", nada,
                 u"TLoteQRProLab"),
             u"Digite o mês e o ano para impressão. Exemplo: ", true)
        .tituloPergunta = T(u"Competência - Recibo de Pro-Labore");
    m.a(u"Recibo de Pagamento de Auto&nômo (RPA)", u"RecibodePagamentodeAutonmoRPA1Click", kEmpSel,
        u"QRReciboAuton");
    pergunta(m.a(u"Recibo de Pagamento de Autonômo (impressão em lote)", u"RecibodePagamentodeAutonmoimpressoemlote1Click",
                 nada, u"TLoteReciboAuton"),
             u"Digite o mês e o ano para impressão. Exemplo: ", true)
        .tituloPergunta = T(u"Competência - Recibo Pagto. Auton.");
    m.fecha();
    m.abre(u"&G.P.S.");
    m.a(u"Impressão da GPS/INSS (Contrib. s/ Folha de Pagtº)", u"Empresa1Click", nada, u"TFechaGPS", u"Ctrl+F2");
    m.a(u"Antiga GPS &Sócios  (Contribuinte Individual)", u"Scios1Click", P::Tabelas, u"TFechaGPS2");
    m.b(u"&GPS Acumulada (Empresa)", u"GPSAcumuladaEmpresa1Click", u"Cálculo Gps Acumulada", kSel | P::Tabelas,
        u"TGPSAcumEmp");
    pergunta(m.a(u"Demonstrativo de &Retenção de Inss de Autonômos", u"DemonstrativodeRetenodeInss1Click",
                 P::Empresa | P::Tabelas, u"TRelacaoControle"),
             u"Digite o mês e o ano para demonstração.  Exemplo: ", true);
    m.a(u"&Demonstrativo de G.P.S. Acumulada", u"DemonstrativodeGPSAcumulada1Click", kEmpSel, u"TGpsDemonstra");
    pergunta(m.a(u"GPS Empregados Domésticos", u"GPSEmpregadosDomsticos1Click", kEmpSel | P::Tabelas,
                 u"TGPSDomesticos"),
             u"Digite o mês e o ano para impressão.  Exemplo: ", true);
    m.fecha();
    m.abre(u"Retenção Inss - &11% ");
    // This entry and the next have the same target, prologue and steps. Only the command name and
    // the legend tell them apart, so destino cannot serve as a key to an entry.
    m.a(u"&Contratantes de Mão-de-Obra", u"ContratantesdeMaodeObra1Click", kEmpSel, u"TDemonstracaoRetencao");
    m.a(u"&Cedentes de Mão-de-Obra", u"CedentesdeModeObra1Click", kEmpSel, u"TDemonstracaoRetencao");
    m.a(u"&Gps Retenção Inss 11% (Para cada Cedente M.Obra)", u"Retenode11Inss1Click", kEmpSel, u"TGPSRetencao11");
    m.fecha();
    m.abre(u"&Outros");
    // Five entries of this menu, counting the two in the submenu, lead to TRelaAniv with the same
    // steps. The command name is what separates them.
    m.a(u"Fé&rias  (Período Aquisitivo/Concessivo)", u"FriasPerodoAquisitivoConcessivo2Click", P::Empresa,
        u"TRelaAniv");
    m.abre(u"&Término de contratos a prazo determinado");
    m.a(u"&Listagem de funcionários por mês", u"Trminodecontratosaprazodeterminado1Click", P::Empresa, u"TRelaAniv");
    // The odd command name is the key porComando compares, so it must be kept in step with whoever
    // looks it up.
    m.a(u"&Comunicação de expiração de prazo", u"adsada1Click", P::Empresa, u"TRelaAniv");
    m.fecha();
    m.a(u"Fim de &Aviso Prévio", u"FimdeAvisoPrvio2Click", P::Empresa, u"TRelaAniv");
    m.a(u"A&niversariantes do mês", u"Aniversariantesdoms2Click", P::Empresa, u"TRelaAniv");
    m.a(u"Comunicado de expiração do direito ao salário família", u"SalrioFamliaComunicaodeTrmino1Click", nada,
        u"QRComunicaSalFam");
    m.a(u"Cadastro de funcionários", u"Cadastrodefuncionrios1Click", kSel | P::Tabelas, u"TFrmRelFunc");
    m.a(u"&Ficha de Registro de Empregados", u"FichadeRegistrodeEmpregados1Click", kEmpSelTodos, u"TFormFolha");
    m.a(u"Ficha Mestra", u"FichaMestra1Click", nada, u"TFrmFichaMestra");
    m.a(u"Meus relatórios ...", u"MeusRelatoriosClick", nada, u"TFrmMeusRelatorios");
    m.a(u"Listar opções do Menu", u"ListaropesdoMenu1Click", nada, u"TFrmRltr");
    m.a(u"Fim de Aviso Prévio (todas empresas)", u"FimdeAvisoPrevioTodasEmpresasClick", P::Empresa | P::Tabelas,
        u"TRelaQuick");
    m.a(u"Sindical - Relação com Descontos", u"SindicalRelaocomDescontos1Click", kEmpSel, u"TRelacaoSindical");
    m.a(u"Relação de Empresas para &Controle", u"RelaoparaControle1Click", nada, u"TRelacaoControle");
    m.a(u"Relação de Empresas (Nome, CNPJ, Endereço, Telefone)", u"RelaodeEmpresasNomeCNPJEndereoTelefone1Click", nada,
        u"TRelacaoControle");
    m.fecha();
    m.abre(u"For&mulários");
    // The letters and forms marked kSel | P::Funcionario need one employee picked but do not ask
    // for Empresa.
    m.a(u"&Advertência p/ empregado", u"Advertncia1Click", kSel | P::Funcionario, u"TFormAdvertencia");
    m.a(u"Aviso Prévio (Empregado&r para empregado)", u"AvisoPrvioEmpregadorparaempregado1Click",
        kSel | P::Funcionario, u"TFormAvisoPrevio1");
    m.a(u"Aviso Prévio (&Empregado para Empregador)", u"AvisoPrvioEmpregadoparaEmpregador1Click",
        kSel | P::Funcionario, u"TFormAvisoPrevio2");
    m.a(u"&Termo de Responsabilidade Salário Família", u"TermodeResponsabilidadeSalrioFamlia1Click",
        kSel | P::Funcionario, u"TFormTermSalFam");
    m.a(u"Termo de &Opção F.G.T.S.", u"TermodeOpoFGTS1Click", kSel | P::Funcionario, u"TFormOptaFGTS");
    m.a(u"CTPS - Recibo de entrega e devolução", u"CTPSRecibodeentregaedevoluo1Click", kSel | P::Funcionario,
        u"TFrmRcboCtps");
    m.a(u"Contrato de Experiência", u"ContratodeExperincia1Click", kSel | P::Funcionario,
        u"TContratoExperiencia");
    m.a(u"Pedido de Demissão (sem aviso prévio)", u"CartaPedidodeDemisso1Click", kSel | P::Funcionario,
        u"TFormCartaDemissao");
    m.a(u"&Autorização p/ transf. de numerário", u"Autorizaoptransfdenumerrio1Click", kSel, u"TFrmAutzNmra");
    m.a(u"PIS - DCT", u"PISDCT1Click", kEmpSel, u"TFrmPIS");
    m.a(u"Comprovante de Rendimentos / IRRF", u"ComprovantedeRendimentosIRRF1Click", kEmpSel | P::Tabelas,
        u"TFrmCRPIRRF");
    m.a(u"Darf Avulso / Pis sobre Folha", u"DarfAvulsoPissobreFolha1Click", P::Tabelas, u"TDarf");
    m.a(u"Outros Relatórios (diversos modelos)", u"OutrosRelatriosdiversosmodelos1Click", nada, u"TFormSelec");
    m.a(u"Seguro Desemprego", u"SeguroDesemprego1Click", nada, u"TFrmSeguroDesemprego");
    m.a(u"Comunicado de Dispensa com Justa Causa", u"ComunicadodeDispensacomJustaCausa1Click",
        kSel | P::Funcionario, u"TFrmAvisoPrevio3");
    // This and the following entries with Prologo::Nenhum go through item, since a would give them
    // prologue A. The empty second argument is the missing shortcut.
    m.item(u"Requerimento de Abono Pecuniário de Férias", u"", u"RequerimentodeAbonoPecuniriodeFrias1Click",
           Prologo::Nenhum, nada, u"TFrmReqAbonoPecuniario");
    m.item(u"Carta de Preposto - Processo Trabalhista", u"", u"CartadePreposto1Click", Prologo::Nenhum, nada,
           u"TFrmPreposto");
    m.item(u"Carta de Abandono de Emprego", u"", u"CartadeAbandonodeEmprego1Click", Prologo::Nenhum, nada,
           u"TFrmCartaAbandonoEmprego");
    m.item(u"Convocação de Func. para Homologação de Rescisão", u"",
           u"ConvocaodeFuncparaHomologaodeResciso1Click", Prologo::Nenhum, nada, u"TFrmConvocacaoHomologacaoResc");
    m.item(u"Comunicado de Suspensão de Funcionário", u"", u"CartadeSuspensodeFuncionrio1Click", Prologo::Nenhum,
           nada, u"TFrmSuspensaoFuncionario");
    m.a(u"Pedido de Saldo de Fgts", u"PedidodeSaldodeFgts1Click", kEmpSelFun, u"TFormFolha");
    pergunta(m.a(u"Quadro de Horários", u"QuadrodeHorrios1Click", kEmpSelTodos, u"TFormFolha"),
             u"Digite o mês e o ano para impressão.  Exemplo: ", true);
    pergunta(m.a(u"Quadro de Horários de Menores de Idade", u"QuadrodeHorriosdeMenores1Click", kEmpSelTodos,
                 u"TFormFolha"),
             u"Digite o mês e o ano para impressão.  Exemplo: ", true);
    pergunta(m.a(u"Folha Individual de Ponto", u"FolhaIndividualdePonto1Click", kEmpSelTodos | P::Tabelas,
                 u"TFormFolha"),
             u"Digite o mês e o ano para impressão.  Exemplo: ", true);
    // A planilha pergunta a competência e abre; a empresa se escolhe dentro dela.
    m.item(u"Planilha de Pagamento", u"", u"PlanilhadePagamento1Click", Prologo::Nenhum, nada,
           u"TFrmPlanilhaDePagamento");
    m.fecha();
    m.fecha();

    m.abre(u"&Ferramentas");
    // As integrações perguntam a competência antes do seletor de empresa.
    pergunta(m.b(u"Integração com o VornContábil", u"IntegraocomoVornContbil1Click", u"Integração com o VornContábil",
                 kEmpSel | P::Tabelas | P::CompetenciaAntes, u"TFrmItgrCtbl"),
             kPerguntaIntegracao, true);
    // The legend is repeated as the fixed title because b does not derive one from the other; a
    // change of wording has to be made in both.
    pergunta(m.b(u"Integração com o VornEscrita --> Livro Caixa", u"IntegraocomoVornEscritaLivroCaixa1Click",
                 u"Integração com o VornEscrita --> Livro Caixa", kEmpSel | P::Tabelas | P::CompetenciaAntes,
                 u"TFrmItgrCx"),
             kPerguntaIntegracao, true);
    m.sep();
    m.a(u"&Calendário", u"Calendrio1Click", nada, u"TCalendario", u"Ctrl+F9");
    m.item(u"Calendário de Obrigações", u"", u"CalendriodeObrigaes1Click", Prologo::Nenhum, nada,
           u"TFrmCalendarioObrigacoes");
    m.item(u"Abrir Formulário/Documento do Microsoft Word", u"", u"AbrirFormulrioDocumentodoMicrosoftWord1Click",
           Prologo::Nenhum, nada, u"TFrmWord");
    m.item(u"Ca&lculadora", u"F9", u"Calculadora1Click", Prologo::Nenhum, nada, u"Calculadora");
    m.b(u"Prompt do MS-DOS", u"PromptdoMSDOS1Click", u"Saída para o Prompt do MS-DOS", nada, u"PromptComando")
        .semCaminhoDoMenu = true;
    m.sep();
    m.item(u"Fixar Empresa", u"Ctrl+E", u"FixarEmpresa1Click", Prologo::Nenhum, nada, u"FixarEmpresa");
    m.item(u"Fixar Competência", u"Ctrl+T", u"FixarCompetncia1Click", Prologo::Nenhum, nada, u"FixarCompetencia");
    m.sep();
    m.a(u"Estatísticas de uso geral", u"MenuEstatisticaDeUsoClick", nada, u"TFrmEstatisticaUso");
    m.a(u"Estatísticas de uso por empresa", u"Estatsticasporempresa1Click", nada, u"TFrmEstatisticaUsoPorEmpresa");
    m.sep();
    m.b(u"&Preferências", u"ConfiguraodoSistema2Click", u"Preferências", nada, u"TSETUP");
    m.abre(u"Manutenção no Banco de Dados");
    m.a(u"Criar/Reindexar tabelas (sistema)", u"Adaptartabelas1Click", nada, u"MnTbSistema");
    m.a(u"Criar/Reindexar &tabelas (por empresa)", u"CriarTabelas1Click", nada, u"MnTbEmpresa");
    m.a(u"Sobrescrever tabela (Exige Senha Temporária gerada pela Vorn)",
        u"SobrescrevertabelasomentesoborientaodaVorn1Click", nada, u"MnTbSobrescrever");
    m.a(u"Reorganizar Tabela Específica", u"ReoganizarTabelaEspecfica1Click", nada, u"MnTbReorganizar");
    m.a(u"Restaurar Arquivo Específico do Backup", u"RestaurarArquivoEspecficodoBackup1Click", nada, u"MnTbRestaurar");
    m.a(u"Consultas SQL", u"ConsultasSQL1Click", nada, u"MnTbConsultasSQL");
    m.fecha();
    m.abre(u"Segurança");
    m.a(u"Trocar de Senha", u"SegurancaTrocardeSenha1Click", nada, u"TFrmTrocSenh");
    m.fecha();
    m.fecha();

    m.abre(u"&?");
    // F1 is only part of the legend text here; the atalho field is empty, so this entry declares
    // no shortcut.
    m.item(u"&Ajuda          F1", u"", u"Ajudasobre1Click", Prologo::Nenhum, nada, u"Ajuda");
    m.a(u"Orientador Vorn + Suporte Técnico", u"OrientadorVornSuporteTcnico1Click", nada, u"Orientador",
        u"Ctrl+O");
    m.item(u"Localizar palavra no menu", u"", u"Localizarpalavranomenu1Click", Prologo::Nenhum, nada,
           u"LocalizarPalavra");
    m.item(u"Mostrar notícias ao iniciar", u"", u"MostrarNoticiasClick", Prologo::Nenhum, nada, u"MostrarNoticias");
    // Marks "Mostrar notícias ao iniciar", and must stay ahead of the "&Sobre" entry.
    m.marcavel();
    m.item(u"&Sobre", u"", u"Sobre2Click", Prologo::A, nada, u"TFrmSobre");
    m.fecha();

    // The buttons keep the order of these calls and carry their own hint text, which need not
    // match the legend of the entry. Each command name below belongs to an item added above.
    m.botao(u"Cadastro de Empresas", u"EmpresasContribuintes1Click");
    m.botao(u"Cadastro de Funcionários", u"Empregados1Click");
    m.botao(u"Adiantamento de Salários", u"PagtoAdiantamentoSalrioE1Click");
    m.botao(u"Folha de Pagamento de Salários dos Funcionários", u"Pagtosalriosempregados1Click");
    m.botao(u"Férias", u"Frias1Click");
    m.botao(u"Rescisão Contratual de Funcionários", u"Resciso1Click");
    // Names the hidden entry, not the F7 one, so the button gets the variant with Prologo::Nenhum.
    m.botao(u"Folha de Pro-Labore dos Sócios", u"SpeedButton8Click");
    m.botao(u"Folha de Pagamento de Autonômos", u"Serviosdeautonmos1Click");
    m.botao(u"GPS acumulada", u"GPSAcumuladaEmpresa1Click");
    m.botao(u"Calculadora", u"Calculadora1Click");
    m.botao(u"Repetir tabelas (Inss, Irrf, Sal. Família, etc.)", u"RepetirTabelasClick");
    m.botao(u"Orientador Vorn + Suporte Técnico", u"OrientadorVornSuporteTcnico1Click");
    return m.constroi();
}

} // namespace

// The menu is built on the first call and shared, read-only, from then on; C++ guarantees a single
// initialisation even with several threads. Whatever PastaFixaGrrf depends on must be ready before
// that first call, since its result is fixed then.
const MenuFolha &MenuFolha::padrao()
{
    static const MenuFolha menu = construir();
    return menu;
}

// Takes the vectors by value and moves them in. The links between items survive the move because
// they are positions, not pointers.
MenuFolha::MenuFolha(std::vector<ItemMenuFolha> itens, std::vector<BotaoFolha> botoes)
    : m_itens(std::move(itens)), m_botoes(std::move(botoes))
{
}

// Searches from the root onward for an exact, case-sensitive match. If a name occurs twice the
// first item wins, so names should stay unique. Returns -1 when nothing matches; 0 is a valid
// index, so compare with -1. An empty name is not refused and would match the first item whose
// command name is empty.
int MenuFolha::porComando(QStringView nome) const
{
    for (std::size_t i = 0; i < m_itens.size(); ++i)
        if (m_itens[i].comando.nome == nome)
            return static_cast<int>(i);
    return -1;
}

// Climbs from the item to the root and puts each legend in front of the text gathered so far. Item
// 5 gives " --> &Arquivo --> &Verbas --> &Cadastro": the arrow also opens the text, and the "&"
// marks remain.
QString MenuFolha::caminho(int indice) const
{
    QString texto;
    // Stops before item 0, so the nameless root adds no arrow. Zero and negative indices skip the
    // loop, so the -1 of a failed porComando gives an empty path.
    for (int i = indice; i > 0; i = item(i).pai)
        texto = QStringLiteral(" --> ") + item(i).legenda + texto;
    return texto;
}

// Works on a copy and drops every "&", not only the first: "I.&R.R.F." becomes "I.R.R.F.". A
// doubled "&&", which Qt shows as a literal ampersand, would vanish too.
QString SemAceleradorFolha(QStringView legenda)
{
    QString texto = legenda.toString();
    texto.remove(QLatin1Char('&'));
    return texto;
}

// The text has three lines separated by "\r". The leading and trailing spaces are part of the
// message and shift its lines when shown.
QString MensagemRaisPeloExportador()
{
    return QStringLiteral("A partir de 01/01/2010 (RAIS ano base 2009) você deve\r"
                          "  utilizar o aplicativo VornExportador para exportar  \r"
                          "                     para a RAIS. ");
}

} // namespace folha::shell
