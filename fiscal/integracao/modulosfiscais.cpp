// Os módulos de dados do programa fiscal ligados à janela principal.
#include "fiscal/integracao/modulosfiscais.h"
#include "platform/errors/logfailure.h"

#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/linhasiniciais.h"
#include "common/tabelas/catalogofolha.h"
#include "common/interacao/janelas/interacaojanelas.h"
#include "common/tabelas/veznapasta.h"
#include "platform/db/tablefile.h"
#include "platform/settings/folders.h"
#include "platform/settings/paths.h"
#include "platform/errors/abort.h"

#include <QDialog>
#include <QDir>
#include <QMainWindow>
#include <QStatusBar>

namespace fiscal::integracao {

using platform::Status;
using platform::settings::Paths;

namespace {

using Membro = platform::db::Table &(dados::TDM1::*)();

struct ConjuntoDM1 {
    const char16_t *nome;
    Membro tabela;
};

// Os conjuntos do primeiro módulo que os comandos podem pedir pelo nome.
constexpr ConjuntoDM1 kConjuntosDM1[] = {
    {u"Empresas", &dados::TDM1::Empresas},       {u"Codigos", &dados::TDM1::Codigos},
    {u"Contador", &dados::TDM1::Contador},       {u"Arquivos", &dados::TDM1::Arquivos},
    {u"TbIE_ST_UF", &dados::TDM1::TbIE_ST_UF},   {u"TbCad_ECF", &dados::TDM1::TbCad_ECF},
    {u"TbSpedPrmt", &dados::TDM1::TbSpedPrmt},   {u"CFOP", &dados::TDM1::CFOP},
    {u"NovoCFOP", &dados::TDM1::NovoCFOP},       {u"CFOPFat", &dados::TDM1::CFOPFat},
    {u"CFOPFatD", &dados::TDM1::CFOPFatD},       {u"CFOPComp", &dados::TDM1::CFOPComp},
    {u"CFOPComD", &dados::TDM1::CFOPComD},       {u"Fornecedores", &dados::TDM1::Fornecedores},
    {u"Forn_Alt", &dados::TDM1::Forn_Alt},       {u"TbNFMod", &dados::TDM1::TbNFMod},
    {u"TbSitDocF", &dados::TDM1::TbSitDocF},     {u"UnddMdda", &dados::TDM1::UnddMdda},
    {u"Munic", &dados::TDM1::Munic},             {u"Paises", &dados::TDM1::Paises},
    {u"DARFSimples", &dados::TDM1::DARFSimples}, {u"DARFNormal", &dados::TDM1::DARFNormal},
    {u"Gare", &dados::TDM1::Gare},               {u"TbMapaFiscal", &dados::TDM1::TbMapaFiscal},
    {u"Historic", &dados::TDM1::Historic},       {u"ContasCx", &dados::TDM1::ContasCx},
    {u"TbMailing", &dados::TDM1::TbMailing},     {u"TbGrpMail", &dados::TDM1::TbGrpMail},
    {u"TbEmail", &dados::TDM1::TbEmail},         {u"TbNatZ", &dados::TDM1::TbNatZ},
    {u"TbInfC", &dados::TDM1::TbInfC},           {u"TbObsv", &dados::TDM1::TbObsv},
};

tabelas::EscolhaFiltro escolhaFiltro(shell::FiltroTabela filtro)
{
    switch (filtro) {
    case shell::FiltroTabela::Limpar:
        return tabelas::EscolhaFiltro::Limpar;
    case shell::FiltroTabela::Definir:
        return tabelas::EscolhaFiltro::Definir;
    case shell::FiltroTabela::Manter:
        break;
    }
    return tabelas::EscolhaFiltro::Manter;
}

} // namespace

QString MensagemConjuntoIndisponivel(const QString &conjunto)
{
    return QStringLiteral("A tabela ") + conjunto + QStringLiteral(" não está disponível nesta versão.");
}

ModulosFiscais::ModulosFiscais(platform::db::Session &sessao, shell::EstadoPrincipal &estado,
                               platform::settings::RegistryIni &configuracao, common::Interacao &ui)
    : m_sessao(sessao), m_estado(estado), m_configuracao(configuracao), m_ui(ui),
      m_atualizacao(sessao, ui, [this] { return m_dm1.empresasAberta(); }),
      m_preferencia(&sessao), m_tabelaPreferencias(sessao), m_erros(ui),
      m_dm1(sessao, ui,
            dados::ContextoDM1{
                .exercicioAtual = [this] { return m_estado.ExercicioAtual; },
                .ultimaEmpresa =
                    [this] {
                        return m_configuracao.readString(u"Tabelas", u"UltmEmpresa", QStringLiteral("0001"));
                    },
                .verificarAlteracoesEstrutura =
                    [this](platform::db::Table &tabela, const QString &nome) {
                        return m_atualizacao.VerificarAlteracoesEstrutura(tabela, nome);
                    },
                .statusBar =
                    [this](const QString &texto) {
                        if (auto *principal = qobject_cast<QMainWindow *>(m_janela.data()))
                            common::EscreverPainelDeEstado(principal, texto);
                    },
                .tabelasDoSistemaDM2 =
                    [this] {
                        return std::vector<tabelas::TabelaDoSistema>{
                            {&m_dm2.TbItem_Alt, QStringLiteral("Item_Alt.db"), false},
                            {&m_dm2.TbMenuUsr1, QStringLiteral("MenuUsr1.db"), true},
                            {&m_dm2.TbMenuUsr2, QStringLiteral("MenuUsr2.db"), true},
                        };
                    },
                .outrasTabelasParaFechar = [this] { return outrasTabelasParaFechar(); },
                .abrirPreferencias =
                    [this] {
                        const platform::Status aberta = m_preferencia.open();
                        return aberta ? m_tabelaPreferencias.abrir() : aberta;
                    },
                .definirMascaraCfop =
                    [this](const QString &mascara) {
                        // O CFOP dos livros de entradas e saídas: com ponto até 2002.
                        m_mascaraCfop = mascara;
                        for (platform::db::Table *livro :
                             {&m_dm2.Entradas, &m_dm2.EntradasAliq, &m_dm2.Saidas, &m_dm2.SaidasAliq})
                            livro->fieldDisplay(fiscal::campos::CFOP).editMask = mascara;
                    },
                .escolherEmpresa = [this] { return mostrarSeletorEmpresa(); },
            }),
      m_dm2(ambienteRegras(), &sessao), m_dm3(ambienteRegras(), m_dm2, &sessao),
      m_manutencao(sessao, [this] { return pastas(); }, ui, m_dm1), m_criacao(sessao, m_manutencao), m_abertura(m_manutencao, m_criacao)
{
    (void)pastas();
    m_preferencia.setName(QStringLiteral("Preferencia"));
    m_preferencia.setDatabaseName(QStringLiteral("JubFisc2"));
    m_preferencia.setTableName(QStringLiteral("SETUP.DB"));

    const auto atualizar = [this](platform::db::Table &tabela, const QString &catalogo) {
        return m_atualizacao.AtualizarAoAbrir(tabela, catalogo);
    };
    m_dm2.VerificarAlteracoesEstrutura = atualizar;
    m_dm2.Pastas = [this] { return pastas(); };
    m_dm3.VerificarAlteracoesEstrutura = atualizar;
    m_dm2.LigarPrimeiroModulo(&m_dm1.Empresas(), &m_dm1.Fornecedores());
    m_dm3.LigarPrimeiroModulo(&m_dm1.Empresas());
    m_dm2.InstalarErrosGravacao(m_erros);
    m_dm3.InstalarErrosGravacao(m_erros);
    apontarTabelasDoSistema();
}

regras::AmbienteRegras ModulosFiscais::ambienteRegras()
{
    // Chamado na construção do segundo e do terceiro módulo, depois do primeiro: as
    // tabelas do primeiro já existem (fechadas); as janelas são lidas a cada uso.
    regras::AmbienteRegras a;
    a.avisos = &m_ui;
    a.exercicioAtual = [this] { return m_estado.ExercicioAtual; };
    a.empresas = &m_dm1.Empresas();
    a.fornecedores = &m_dm1.Fornecedores();
    a.unidadesMedida = &m_dm1.UnddMdda();
    a.modelosNota = &m_dm1.TbNFMod();
    a.preferencias = &m_preferencia;
    a.lerConfiguracao = [this](const QString &secao, const QString &chave) {
        return m_configuracao.readString(secao, chave);
    };
    a.gravarConfiguracao = [this](const QString &secao, const QString &chave, const QString &valor) {
        platform::logFailure(m_configuracao.writeString(secao, chave, valor),
                              u"Módulos fiscais configuracao: gravação da configuração");
    };
    a.janelaCupomAberta = [this] { return m_janelasRegras.cupomAberta && m_janelasRegras.cupomAberta(); };
    a.janelaSintegraAberta = [this] { return m_janelasRegras.sintegraAberta && m_janelasRegras.sintegraAberta(); };
    a.janelaPostosAberta = [this] { return m_janelasRegras.postosAberta && m_janelasRegras.postosAberta(); };
    a.focarCampoPosto = [this](const QString &detalhe, const QString &campo) {
        if (m_janelasRegras.focarCampoPosto)
            m_janelasRegras.focarCampoPosto(detalhe, campo);
    };
    a.cadastrarFornecedor = [this](const QString &cnpj) {
        if (m_janelasRegras.cadastrarFornecedor)
            m_janelasRegras.cadastrarFornecedor(cnpj);
    };
    return a;
}

void ModulosFiscais::apontarTabelasDoSistema()
{
    for (const dados::TDM2::Registro &r : m_dm2.Tabelas()) {
        if (r.porEmpresa)
            continue;
        const bool daFolha = r.tabela == &m_dm2.Rltr_Texto;
        r.tabela->setDatabaseName(daFolha ? QStringLiteral("JubFolha2") : QStringLiteral("JubFisc2"));
        r.tabela->setTableName(r.catalogo);
    }
    for (const dados::TDM2::Registro &r : m_dm3.Tabelas()) {
        if (r.porEmpresa)
            continue;
        r.tabela->setDatabaseName(QStringLiteral("JubFisc2"));
        r.tabela->setTableName(r.catalogo);
    }
}

std::vector<platform::db::Dataset *> ModulosFiscais::outrasTabelasParaFechar()
{
    // As tabelas do segundo e do terceiro módulo, na ordem dos componentes, as
    // preferências e só as duas consultas que dependem da empresa aberta.
    std::vector<platform::db::Dataset *> lista;
    for (const dados::TDM2::Registro &r : m_dm2.Tabelas())
        lista.push_back(r.tabela);
    for (const dados::TDM2::Registro &r : m_dm3.Tabelas())
        lista.push_back(r.tabela);
    lista.push_back(&m_preferencia);
    lista.push_back(&m_tabelaPreferencias.Table1());
    lista.push_back(&m_dm2.QueryCaixa);
    lista.push_back(&m_dm2.DemoContab);
    return lista;
}

ModulosFiscais::~ModulosFiscais() = default;

void ModulosFiscais::definirJanelaPrincipal(QWidget *janela, std::function<bool()> fixarEmpresa)
{
    m_janela = janela;
    m_fixarEmpresa = std::move(fixarEmpresa);
}

const tabelas::PastasFiscais &ModulosFiscais::pastas()
{
    // A instalação é sempre a de costume; dados e exercício seguem o estado, que a
    // troca de exercício atualiza.
    if (auto padrao = tabelas::PastasPadrao(m_estado.ExercicioAtual))
        m_pastas = *padrao;
    if (auto dados = Paths::nativePath(m_estado.PastaDados); dados && !m_estado.PastaDados.isEmpty())
        m_pastas.dados = *dados;
    if (auto exercicio = Paths::nativePath(m_estado.PastaExercicio); exercicio && !m_estado.PastaExercicio.isEmpty())
        m_pastas.exercicio = *exercicio;
    m_pastas.exercicioAtual = m_estado.ExercicioAtual;
    return m_pastas;
}

platform::db::Table *ModulosFiscais::tabelaDoConjunto(const QString &conjunto)
{
    const qsizetype ponto = conjunto.indexOf(QLatin1Char('.'));
    if (ponto < 0)
        return nullptr;
    const QStringView modulo = QStringView(conjunto).left(ponto);
    const QStringView nome = QStringView(conjunto).mid(ponto + 1);
    if (modulo == u"DM1") {
        for (const ConjuntoDM1 &c : kConjuntosDM1)
            if (nome == QStringView(c.nome))
                return &(m_dm1.*(c.tabela))();
        return nullptr;
    }
    const std::vector<dados::TDM2::Registro> *tabelas = modulo == u"DM2"   ? &m_dm2.Tabelas()
                                                        : modulo == u"DM3" ? &m_dm3.Tabelas()
                                                                           : nullptr;
    if (!tabelas)
        return nullptr;
    for (const dados::TDM2::Registro &r : *tabelas)
        if (r.tabela->name() == nome)
            return r.tabela;
    return nullptr;
}

bool ModulosFiscais::mostrarSeletorEmpresa()
{
    janelas::TPesquisaEmpresa seletor(m_janela, m_dm1.Empresas(), m_fixarEmpresa);
    return seletor.exec() == QDialog::Accepted;
}

platform::db::Field *ModulosFiscais::campoEmpresa(const QString &nome)
{
    platform::db::Table &empresas = m_dm1.Empresas();
    if (!empresas.isActive() || empresas.isEmpty())
        return nullptr;
    platform::db::Field &campo = empresas.field(nome);
    return campo.isValid() ? &campo : nullptr;
}

bool ModulosFiscais::contribuinteIcms()
{
    platform::db::Field *campo = campoEmpresa(fiscal::campos::Contribuinte_do_ICMS);
    return campo && campo->asBool();
}

bool ModulosFiscais::contribuinteIpi()
{
    platform::db::Field *campo = campoEmpresa(fiscal::campos::Contribuinte_do_IPI);
    return campo && campo->asBool();
}

QString ModulosFiscais::ufEmpresa()
{
    platform::db::Field *campo = campoEmpresa(fiscal::campos::UF);
    return campo ? campo->asString() : QString();
}

Status ModulosFiscais::gravarUfEmpresa(const QString &uf)
{
    platform::db::Table &empresas = m_dm1.Empresas();
    if (!campoEmpresa(fiscal::campos::UF))
        return platform::makeError(QStringLiteral("Nenhuma empresa selecionada."), QStringLiteral("Empresa2.DB"));
    if (Status s = empresas.edit(); !s)
        return s;
    empresas.field(fiscal::campos::UF).setAsString(uf);
    if (Status s = empresas.post(); !s) {
        platform::logFailure(empresas.cancel(), u"Empresas: cancelamento");
        return s;
    }
    return {};
}

Status ModulosFiscais::AbrirTabela(const shell::PedidoAbertura &pedido)
{
    platform::db::Table *tabela = tabelaDoConjunto(pedido.conjunto);
    if (!tabela)
        return platform::makeError(MensagemConjuntoIndisponivel(pedido.conjunto), pedido.conjunto);
    auto pasta = Paths::nativePath(pedido.pasta);
    if (!pasta)
        return pasta.error();
    (void)pastas();
    if (tabela == &m_dm1.Paises() || tabela == &m_dm1.Munic())
        if (Status s = garantirReferenciasFiscais(); !s)
            return s;
    tabelas::PedidoAbertura p;
    p.tabela = tabela;
    p.pasta = *pasta;
    p.arquivo = pedido.arquivo;
    p.indice = pedido.indice;
    p.escolhaFiltro = escolhaFiltro(pedido.filtro);
    p.filtro = pedido.textoFiltro;
    return m_abertura.AbrirTabela(p);
}

shell::DadosEscritorio ModulosFiscais::escritorio()
{
    shell::DadosEscritorio e;
    platform::db::Table &contador = m_dm1.Contador();
    if (!contador.isActive() || contador.isEmpty())
        return e;
    e.razaoSocial = contador.field(fiscal::campos::Razao_Social).asString();
    e.endereco = contador.field(fiscal::campos::Endereco).asString();
    e.numero = contador.field(fiscal::campos::Numero).asString();
    e.cidade = contador.field(fiscal::campos::Cidade).asString();
    e.estado = contador.field(fiscal::campos::Estado).asString();
    return e;
}

namespace {

// `arquivo` criado vazio em `pasta`, com `definicao`, quando ainda não existe; um
// arquivo que já existe nunca é tocado.
Status CriarSeFaltar(const QString &pasta, const QString &arquivo, const platform::db::TableDef &definicao)
{
    platform::db::TableFile tabela(pasta, arquivo);
    if (tabela.exists())
        return {};
    if (!platform::settings::makeFolder(pasta))
        return platform::makeError(QStringLiteral("Não foi possível criar a pasta."), pasta);
    return tabela.create(definicao);
}

// `arquivo` de `pasta` criado quando falta e completado com as linhas de referência
// que lhe faltam; a interação mostra a tabela enquanto ela é carregada.
Status CriarECarregar(platform::db::Session &sessao, common::Interacao &ui, const QString &pasta, const QString &arquivo,
                      const platform::db::TableDef &definicao)
{
    if (Status s = CriarSeFaltar(pasta, arquivo, definicao); !s)
        return s;
    ui.mostrarTabela(arquivo);
    return tabelas::GarantirLinhasIniciais(sessao, platform::db::tablePath(pasta, arquivo), arquivo);
}

// Uma tabela de referência de código e nome, com chave no código.
platform::db::TableDef TabelaCodigoNome(const QString &campoCodigo, int tamanhoCodigo, const QString &campoNome)
{
    platform::db::TableDef definicao;
    definicao.fields = {
        {campoCodigo, platform::db::FieldKind::Text, tamanhoCodigo},
        {campoNome, platform::db::FieldKind::Text, 60},
    };
    platform::db::IndexDef chave;
    chave.fields = {campoCodigo};
    chave.primary = true;
    chave.unique = true;
    definicao.indexes.push_back(chave);
    return definicao;
}

} // namespace

Status ModulosFiscais::garantirMunicipiosDaFolha()
{
    const auto pasta = m_sessao.resolveFolder(QStringLiteral("JubFolha2"));
    if (!pasta)
        return {};  // sem o apelido da folha a tabela não é procurada
    const auto *estrutura = folha::tabelas::CarregarEstruturaFolha("MUNIC.DB");
    if (!estrutura)
        return {};
    // Numa estação sem a folha a pasta de dados dela ainda não existe.
    if (!platform::settings::makeFolder(*pasta))
        return platform::makeError(QStringLiteral("Não foi possível criar a pasta."), *pasta);
    // A folha que parte ao mesmo tempo cria as tabelas da pasta dela antes ou depois.
    const auto vez = common::tabelas::VezNaPasta::esperar(*pasta, m_ui);
    if (!vez)
        return vez.error();
    return CriarECarregar(m_sessao, m_ui, *pasta, QStringLiteral("MUNIC.DB"), tabelas::DefinicaoTabela(*estrutura));
}

Status ModulosFiscais::garantirReferenciasFiscais()
{
    // Os cadastros de países e de municípios que as pesquisas e DM1.Paises leem da
    // pasta de dados fiscal não têm lugar no catálogo.
    const auto pasta = m_sessao.resolveFolder(QStringLiteral("JubFisc2"));
    if (!pasta)
        return {};  // sem o apelido nenhuma tabela da pasta de dados abre
    if (!platform::settings::makeFolder(*pasta))
        return platform::makeError(QStringLiteral("Não foi possível criar a pasta."), *pasta);
    const auto vez = common::tabelas::VezNaPasta::esperar(*pasta, m_ui);
    if (!vez)
        return vez.error();
    if (Status s = CriarECarregar(m_sessao, m_ui, *pasta, QStringLiteral("PAISES.DB"),
                                  TabelaCodigoNome(QStringLiteral("CoPais"), 5, QStringLiteral("NoPais")));
        !s)
        return s;
    if (Status s = CriarECarregar(m_sessao, m_ui, *pasta, QStringLiteral("MUNIC.DB"),
                                  TabelaCodigoNome(fiscal::campos::CoMunicipio, 7, fiscal::campos::NoMunicipio));
        !s)
        return s;
    // O plano de contas geral, que as empresas copiam ("Copiar de: Geral"), vem com o
    // plano entregue com o programa.
    const auto *plano = tabelas::CarregarEstrutura("CONT.DB");
    if (!plano)
        return {};
    if (Status s = CriarSeFaltar(*pasta, QStringLiteral("Cont.DB"), tabelas::DefinicaoTabela(*plano)); !s)
        return s;
    m_ui.mostrarTabela(QStringLiteral("Cont.DB"));
    return tabelas::GarantirPlanoGeral(m_sessao, platform::db::tablePath(*pasta, QStringLiteral("Cont.DB")));
}

Status ModulosFiscais::garantirReferenciasDoCatalogo()
{
    // As tabelas de referência do catálogo que já existem ganham as linhas de uma
    // versão nova dos dados; as que faltam são criadas, já com as linhas, pela
    // passagem de verificação.
    const auto pasta = m_sessao.resolveFolder(QStringLiteral("JubFisc2"));
    if (!pasta)
        return {};
    const auto vez = common::tabelas::VezNaPasta::esperar(*pasta, m_ui);
    if (!vez)
        return vez.error();
    for (const QString &nome : tabelas::TabelasDoSistemaComLinhasIniciais()) {
        if (!platform::db::TableFile(*pasta, nome).exists())
            continue;
        m_ui.mostrarTabela(nome);
        if (Status s = tabelas::GarantirLinhasIniciais(m_sessao, platform::db::tablePath(*pasta, nome), nome); !s)
            return s;
    }
    return {};
}

Status ModulosFiscais::garantirTabelasDeReferencia()
{
    // O nome de cada tabela carregada aparece na janela principal até o fim.
    struct Esconder {
        common::Interacao &ui;
        ~Esconder() { ui.andamento(0, -1); }
    } esconder{m_ui};
    // O cadastro de municípios é da folha e fica na pasta de dados dela; numa estação
    // sem a folha ele ainda não existe, e sem ele as tabelas do sistema que vêm depois
    // ficariam fechadas. Cria-se vazio, com a estrutura da folha.
    if (auto status = garantirMunicipiosDaFolha(); !status)
        return status;
    if (auto status = garantirReferenciasFiscais(); !status)
        return status;
    return garantirReferenciasDoCatalogo();
}

Status ModulosFiscais::PrepararCriacaoDoSistema()
{
    const tabelas::PastasFiscais &p = pastas();
    for (const QString &pasta : {p.dados, p.exercicio}) {
        if (!pasta.isEmpty() && !platform::settings::makeFolder(pasta))
            return platform::makeError(QStringLiteral("Não foi possível criar a pasta."), pasta);
    }
    return garantirTabelasDeReferencia();
}

Status ModulosFiscais::RdxrTbSstm(bool primeiroAcesso)
{
    if (!primeiroAcesso) {
        // Uma instalação anterior a estas tabelas as ganha na partida seguinte; a falha
        // aparece quando a tabela abrir.
        platform::logFailure(garantirTabelasDeReferencia(), u"Módulos fiscais: tabelas de referência");
        return m_manutencao.RdxrTbSstm(tabelas::Remetente::Aplicacao);
    }
    if (auto status = PrepararCriacaoDoSistema(); !status)
        return status;
    auto verificou = m_criacao.CriaIndices(QStringLiteral("S"));
    if (!verificou)
        return verificou.error();
    if (!*verificou)
        return platform::ui::silentAbort();
    return {};
}

void ModulosFiscais::abrirNaPartida()
{
    // A conta de e-mail das prévias e dos envios: a senha vem do arquivo só do dono.
    m_dm1.definirConfiguracaoEmail(comum::LerContaEmail(m_configuracao));
    // Um primeiro acesso ainda pendente (recusado numa partida anterior) com as tabelas
    // do sistema já criadas (pelo menu) também as abre: sem elas nenhuma empresa aparece.
    const bool pendente = m_configuracao.readString(u"Outros1", u"PrimeiroAcesso", QStringLiteral("S")) == u"S";
    if (!pendente || platform::db::TableFile(pastas().dados, QStringLiteral("EMPRESA2.DB")).exists())
        platform::logFailure(RdxrTbSstm(false), u"partida: reindexar as tabelas do sistema");
}

void ModulosFiscais::aplicarMascaraCfop(const QString &mascara)
{
    m_dm1.definirMascaraCfop(mascara);
}

QString ModulosFiscais::CodDemoAtual()
{
    // Sem o módulo dos demonstrativos, o demonstrativo de sempre.
    return QStringLiteral("01");
}

void ModulosFiscais::CloseAll()
{
    m_manutencao.DesabilitarTabelas();
}

} // namespace fiscal::integracao
