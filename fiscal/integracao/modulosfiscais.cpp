// Os módulos de dados do programa fiscal ligados à janela principal.
#include "fiscal/integracao/modulosfiscais.h"

#include "fiscal/janelas/seletorempresa.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "folha/tabelas/catalogofolha.h"
#include "platform/db/tablefile.h"
#include "platform/settings/paths.h"
#include "platform/ui/abort.h"

#include <QDialog>
#include <QDir>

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
                               platform::settings::RegistryIni &configuracao, tabelas::Interacao &ui)
    : m_sessao(sessao), m_estado(estado), m_configuracao(configuracao), m_ui(ui),
      m_atualizacao(sessao, ui, [this] { return m_dm1.empresasAberta(); }),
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
                .statusBar = {},
                .tabelasDoSistemaDM2 = {},
                .outrasTabelasParaFechar = {},
                .abrirPreferencias = {},
                .definirMascaraCfop = {},
                .escolherEmpresa = [this] { return mostrarSeletorEmpresa(); },
            }),
      m_manutencao(sessao, m_pastas, ui, m_dm1), m_criacao(sessao, m_manutencao), m_abertura(m_manutencao, m_criacao)
{
    (void)pastas();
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
    static const QString kPrefixo = QStringLiteral("DM1.");
    if (!conjunto.startsWith(kPrefixo))
        return nullptr;
    const QStringView nome = QStringView(conjunto).mid(kPrefixo.size());
    for (const ConjuntoDM1 &c : kConjuntosDM1)
        if (nome == QStringView(c.nome))
            return &(m_dm1.*(c.tabela))();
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

bool ModulosFiscais::existeEmpresa()
{
    return m_dm1.haEmpresas();
}

bool ModulosFiscais::escolherEmpresa()
{
    return m_dm1.escolherEmpresa();
}

QString ModulosFiscais::codigoEmpresa()
{
    return m_dm1.codigoEmpresaAtual();
}

QString ModulosFiscais::razaoSocial()
{
    return m_dm1.razaoSocialAtual();
}

bool ModulosFiscais::contribuinteIcms()
{
    platform::db::Field *campo = campoEmpresa(QStringLiteral("Contribuinte do ICMS"));
    return campo && campo->asBool();
}

bool ModulosFiscais::contribuinteIpi()
{
    platform::db::Field *campo = campoEmpresa(QStringLiteral("Contribuinte do IPI"));
    return campo && campo->asBool();
}

QString ModulosFiscais::ufEmpresa()
{
    platform::db::Field *campo = campoEmpresa(QStringLiteral("UF"));
    return campo ? campo->asString() : QString();
}

Status ModulosFiscais::gravarUfEmpresa(const QString &uf)
{
    platform::db::Table &empresas = m_dm1.Empresas();
    if (!campoEmpresa(QStringLiteral("UF")))
        return platform::makeError(QStringLiteral("Nenhuma empresa selecionada."), QStringLiteral("Empresa2.DB"));
    if (Status s = empresas.edit(); !s)
        return s;
    empresas.field(QStringLiteral("UF")).setAsString(uf);
    if (Status s = empresas.post(); !s) {
        (void)empresas.cancel();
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
    e.razaoSocial = contador.field(QStringLiteral("Razão Social")).asString();
    e.endereco = contador.field(QStringLiteral("Endereço")).asString();
    e.numero = contador.field(QStringLiteral("Número")).asString();
    e.cidade = contador.field(QStringLiteral("Cidade")).asString();
    e.estado = contador.field(QStringLiteral("Estado")).asString();
    return e;
}

Status ModulosFiscais::garantirMunicipiosDaFolha()
{
    const auto pasta = m_sessao.resolveFolder(QStringLiteral("JubFolha2"));
    if (!pasta)
        return {};  // sem o apelido da folha a tabela não é procurada
    platform::db::TableFile arquivo(*pasta, QStringLiteral("MUNIC.DB"));
    if (arquivo.exists())
        return {};
    const auto *estrutura = folha::tabelas::CarregarEstruturaFolha("MUNIC.DB");
    if (!estrutura)
        return {};
    if (!QDir().mkpath(*pasta))
        return platform::makeError(QStringLiteral("Não foi possível criar a pasta."), *pasta);
    return arquivo.create(tabelas::DefinicaoTabela(*estrutura));
}

Status ModulosFiscais::RdxrTbSstm(bool primeiroAcesso)
{
    const tabelas::PastasFiscais &p = pastas();
    if (!primeiroAcesso)
        return m_manutencao.RdxrTbSstm(tabelas::Remetente::Aplicacao);
    for (const QString &pasta : {p.dados, p.exercicio}) {
        if (!pasta.isEmpty() && !QDir().mkpath(pasta))
            return platform::makeError(QStringLiteral("Não foi possível criar a pasta."), pasta);
    }
    // O cadastro de municípios é da folha e fica na pasta de dados dela; numa estação
    // sem a folha ele ainda não existe, e sem ele as tabelas do sistema que vêm depois
    // ficariam fechadas. Cria-se vazio, com a estrutura da folha.
    if (auto status = garantirMunicipiosDaFolha(); !status)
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
    if (m_configuracao.readString(u"Outros1", u"PrimeiroAcesso", QStringLiteral("S")) != u"S")
        (void)RdxrTbSstm(false);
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
