// As guias de recolhimento ligadas à janela principal.
#include "fiscal/integracao/janelasguias.h"

#include "fiscal/guias/ajustesicms.h"
#include "fiscal/guias/darf.h"
#include "fiscal/guias/gare.h"
#include "fiscal/guias/guiasestaduais.h"
#include "fiscal/guias/impressaodarf.h"
#include "fiscal/guias/janelas/darfalteracao.h"
#include "fiscal/guias/janelas/guiaestadual.h"
#include "fiscal/guias/janelas/icmsajustes.h"
#include "fiscal/guias/janelas/impostodarf.h"
#include "fiscal/guias/janelas/janelagare.h"
#include "fiscal/guias/janelas/selecaoempresas.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/integracao/escolhaempresa.h"
#include "fiscal/integracao/comandoscasca.h"
#include "fiscal/integracao/dialogosrelatorio.h"
#include "common/regras/calendario.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/mesesmensais.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/command.h"
#include "platform/ui/messagebox.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QPointer>

namespace fiscal::integracao {

namespace {

using platform::Status;
using platform::db::Table;

// A tabela do lote aberta pelo comando e fechada quando ele termina.
class TabelaAbertaGuia {
public:
    explicit TabelaAbertaGuia(Table &t) : m_tabela(t) {}
    ~TabelaAbertaGuia()
    {
        if (m_abriu)
            m_tabela.close();
    }
    Status abrir()
    {
        if (m_tabela.isActive())
            return {};
        m_abriu = true;
        return m_tabela.open();
    }

private:
    Table &m_tabela;
    bool m_abriu = false;
};

// O cadastro de empresas aberto para as guias que o leem: a empresa escolhida no
// seletor é a linha atual dele. Fechado (uma partida que não abriu as tabelas do
// sistema), o seletor não teria empresa a mostrar e o seu OK não escolheria nenhuma.
Status abrirCadastroEmpresas(ModulosFiscais &dados)
{
    Table &empresas = dados.dm1().Empresas();
    return empresas.isActive() ? Status() : empresas.open();
}

// A pasta de um exercício: a do exercício atual ou a do ano dentro da pasta de dados.
QString pastaDoAno(ModulosFiscais &dados, const QString &exercicio, int ano)
{
    if (QString::number(ano) == exercicio)
        return dados.pastas().exercicio;
    return QDir(dados.pastas().dados).filePath(QString::number(ano));
}

// O ICMS a recolher do mês da empresa atual, na tabela de controle do ano.
platform::Result<std::optional<guias::Currency>> icmsDaEmpresa(ModulosFiscais &dados, const QString &pasta, int mes)
{
    auto nome = tabelas::NomeArquivoEmpresa(QStringLiteral("RICM"), dados.empresaAtual().codigoEmpresaAtual());
    if (!nome)
        return nome.error();
    Table ricm(&dados.dm1().Empresas().session());
    ricm.setDatabaseName(pasta);
    ricm.setTableName(*nome);
    return guias::IcmsDoMes(ricm, mes);
}

// A visualização das guias. Com `empresaDoLote` (o lote de uma empresa só), as cópias em
// JPEG vão para a pasta dessa empresa no portal e o email proposto é o dela, não os da
// empresa atual da janela principal, que continua a mesma.
void previaGuia(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, platform::report::Document doc,
                QWidget *dono, const QString &empresaDoLote = {})
{
    if (!janela || doc.pageCount() == 0)
        return;
    Table &empresas = dados.dm1().Empresas();
    const platform::db::Bookmark marca = empresas.bookmark();
    const bool mudou = !empresaDoLote.isEmpty() && empresas.isActive()
                       && empresas.locate(QString(fiscal::campos::Codigo), {empresaDoLote}).valueOr(false);
    comum::ContextoPrevia contexto = ContextoPreviaFiscal(janela->estado(), dados);
    if (mudou && marca.isValid())
        platform::logFailure(empresas.gotoBookmark(marca), u"voltar à empresa atual depois da guia");
    comum::MostrarPrevia(std::move(doc), std::move(contexto), true, dono);
}

// A revisão do lote e, quando pedida, a impressão.
Status revisarDarf(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, bool simples, const QString &titulo,
                   QWidget *dono, const QString &empresaDoLote = {})
{
    Table &darf = simples ? dados.dm1().DARFSimples() : dados.dm1().DARFNormal();
    TabelaAbertaGuia aberta(darf);
    if (Status s = aberta.abrir(); !s)
        return s;
    janelas::ServicosRevisaoDarf s;
    s.lerConfiguracao = [&dados](const QString &chave) {
        return dados.configuracao().readString(u"Outros1", chave, QStringLiteral("S"));
    };
    s.gravarConfiguracao = [&dados](const QString &chave, const QString &valor) {
        platform::logFailure(dados.configuracao().writeString(u"Outros1", chave, valor), u"gravar a escolha do pré-impresso");
    };
    if (simples)
        s.importar = [janela, &dados](QWidget *donoImportar, const QDate &periodo, const QString &vencimento) -> Status {
            if (!janela)
                return platform::ui::silentAbort();
            janelas::TSelecaoEmpresas selecao(donoImportar, QStringLiteral("DARF SIMPLES"), [&dados](const QString &t) {
                return guias::EntradasEmpresas(dados.dm1().Empresas(), t);
            });
            janela->estado().TipoRltrJpg = QStringLiteral("DarfSimples");
            janela->estado().NomeRltrJpg = periodo.toString(QStringLiteral("dd-MM-yyyy"));
            if (selecao.exec() != QDialog::Accepted)
                return platform::ui::silentAbort();
            Table &empresas = dados.dm1().Empresas();
            const platform::db::Bookmark marca = empresas.bookmark();
            Status r;
            for (const QString &entrada : selecao.selecionadas()) {
                auto achou = empresas.locate(QString(fiscal::campos::Codigo), {guias::CodigoDaEntrada(entrada)});
                if (!achou) {
                    r = achou.error();
                    break;
                }
                if (!*achou)
                    continue;
                if (r = guias::CadastrarDarfSemValores(empresas, dados.dm1().DARFSimples(), periodo, vencimento); !r)
                    break;
            }
            if (marca.isValid())
                platform::logFailure(empresas.gotoBookmark(marca), u"voltar à empresa atual depois do DARF");
            return r;
        };
    janelas::TDARFAlteracao revisao(dono, simples, darf, std::move(s));
    revisao.setAttribute(Qt::WA_DeleteOnClose, false);
    if (!titulo.isEmpty())
        revisao.Panel4()->setText(titulo);
    revisao.exec();
    if (!revisao.impressaoPedida() || !janela)
        return {};
    auto linhas = guias::LerLinhasDarf(darf, simples);
    if (!linhas)
        return linhas.error();
    previaGuia(janela, dados, guias::ImpressaoDarf(*linhas, simples, revisao.preImpresso()), janela, empresaDoLote);
    return {};
}

Status loteDarf(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, guias::TipoDarf tipo)
{
    const guias::DefinicaoDarf &def = guias::DefinicaoDoDarf(tipo);
    const bool simples = tipo == guias::TipoDarf::Simples;
    Table &darf = simples ? dados.dm1().DARFSimples() : dados.dm1().DARFNormal();
    TabelaAbertaGuia aberta(darf);
    if (Status s = aberta.abrir(); !s)
        return s;
    Table &empresas = dados.dm1().Empresas();
    janelas::TSelecaoEmpresas selecao(janela, QString::fromUtf16(def.tituloSelecao),
                                      [&empresas](const QString &t) { return guias::EntradasEmpresas(empresas, t); });
    janela->estado().TipoRltrJpg = QString::fromUtf16(def.tipoJpg);
    janela->estado().NomeRltrJpg.clear();
    if (selecao.exec() != QDialog::Accepted)
        return {};

    janelas::ServicosImpostoDarf s;
    s.exercicio = janela->estado().ExercicioAtual.toInt();
    // O lote de uma empresa só: a empresa das cópias em JPEG da visualização.
    QString empresaDoLote;
    s.gerar = [&dados, &darf, &empresas, simples, &empresaDoLote](const guias::ParametrosDarf &p, QStringList &entradas,
                                                                   const std::function<void(int, int)> &andamento) {
        empresaDoLote = entradas.size() == 1 ? guias::CodigoDaEntrada(entradas.front()) : QString();
        platform::db::Session &sessao = empresas.session();
        Table controle(&sessao), cofins(&sessao), receitas(&sessao);
        const platform::db::Bookmark marca = empresas.bookmark();
        guias::TabelasDarf lote{&empresas, &darf, &controle, &cofins, simples ? &receitas : nullptr,
                                dados.pastas().exercicio};
        // A tabela de controle que falta é oferecida para criação, para a empresa da vez.
        lote.abrir = [&dados](Table &tabela, const QString &pasta, const QString &arquivo) {
            tabelas::PedidoAbertura pedido;
            pedido.tabela = &tabela;
            pedido.pasta = pasta;
            pedido.arquivo = arquivo;
            return dados.abertura().AbrirTabela(pedido);
        };
        auto r = guias::GerarLoteDarf(lote, p, entradas, andamento);
        if (marca.isValid())
            platform::logFailure(empresas.gotoBookmark(marca), u"voltar à empresa atual depois do DARF");
        return r;
    };
    s.revisar = [janela, &dados, simples, &empresaDoLote](QWidget *dono, const QString &titulo) {
        platform::ui::runCommand(dono, [&] { return revisarDarf(janela, dados, simples, titulo, dono, empresaDoLote); });
    };
    s.marcarJpg = [janela](const QString &tipoJpg, const QString &nome) {
        if (!janela)
            return;
        janela->estado().TipoRltrJpg = tipoJpg;
        janela->estado().NomeRltrJpg = nome;
    };
    janelas::TImpostoDarf janelaDarf(janela, tipo, selecao, std::move(s));
    janelaDarf.exec();
    return {};
}

Status gare(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    Table &tabela = dados.dm1().Gare();
    if (!tabela.isActive())
        if (Status s = tabela.open(); !s)
            return s;  // a tabela fica aberta depois da janela
    if (Status s = abrirCadastroEmpresas(dados); !s)
        return s;
    const QString exercicio = janela->estado().ExercicioAtual;
    janelas::ServicosGare s;
    s.exercicio = exercicio;
    s.empresas = &dados.dm1().Empresas();
    s.escolherEmpresa = [janela, &dados](QWidget *dono) { return EscolherEmpresa(janela, dados, dono); };
    s.icmsDoMes = [&dados](int mes) { return icmsDaEmpresa(dados, dados.pastas().exercicio, mes); };
    s.existeEntradas = [&dados] {
        auto nome = tabelas::NomeArquivoEmpresa(QStringLiteral("Entr"), dados.empresaAtual().codigoEmpresaAtual());
        return nome.ok() && platform::db::TableFile(dados.pastas().exercicio, *nome).exists();
    };
    s.pedirPeriodo = [janela, &dados](QWidget *dono) -> std::optional<std::pair<QDate, QDate>> {
        if (!janela)
            return std::nullopt;
        shell::DialogoComando d;
        d.dialogo = QStringLiteral("TDadosImpressao");
        d.tipo = QStringLiteral("Data Inicial e Data Final");
        if (!MostrarDadosImpressao(dono, janela->estado(), dados.configuracao(), d))
            return std::nullopt;
        const auto inicio = comum::LerData(dados.configuracao().readString(u"DadosImpressao", u"DataInicial"));
        const auto fim = comum::LerData(dados.configuracao().readString(u"DadosImpressao", u"DataFinal"));
        if (!inicio || !fim)
            return std::nullopt;
        return std::make_pair(*inicio, *fim);
    };
    s.diferencial = [&dados](const QDate &inicio, const QDate &fim) -> platform::Result<std::optional<guias::Currency>> {
        auto nome = tabelas::NomeArquivoEmpresa(QStringLiteral("Entr"), dados.empresaAtual().codigoEmpresaAtual());
        if (!nome)
            return nome.error();
        Table entradas(&dados.dm1().Empresas().session());
        entradas.setDatabaseName(dados.pastas().exercicio);
        entradas.setTableName(*nome);
        return guias::DiferencialAliquotaEntradas(entradas, inicio, fim);
    };
    s.previa = [janela, &dados](platform::report::Document doc, QWidget *dono) {
        previaGuia(janela, dados, std::move(doc), dono);
    };
    janelas::TGARE janelaGare(janela, tabela, std::move(s));
    janelaGare.exec();
    return {};
}

Status guiaEstadual(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, guias::GuiaEstadual guia)
{
    if (Status s = abrirCadastroEmpresas(dados); !s)
        return s;
    const QString exercicio = janela->estado().ExercicioAtual;
    janelas::ServicosGuiaEstadual s;
    s.exercicio = exercicio.toInt();
    s.empresas = &dados.dm1().Empresas();
    s.escolherEmpresa = [janela, &dados](QWidget *dono) { return EscolherEmpresa(janela, dados, dono); };
    s.icmsDoMes = [&dados, exercicio](int mes, int ano) {
        return icmsDaEmpresa(dados, pastaDoAno(dados, exercicio, ano), mes);
    };
    s.previa = [janela, &dados](platform::report::Document doc, QWidget *dono) {
        previaGuia(janela, dados, std::move(doc), dono);
    };
    janelas::TGuiaEstadual janelaGuia(janela, guia, std::move(s));
    janelaGuia.exec();
    return {};
}

Status ajustesIcms(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    const QString codigo = dados.empresaAtual().codigoEmpresaAtual();
    auto arquivo = tabelas::NomeArquivoEmpresa(QStringLiteral("IcmO"), codigo);
    if (!arquivo)
        return arquivo.error();
    shell::PedidoAbertura pedido;
    pedido.conjunto = QStringLiteral("DM2.IcmO");
    pedido.pasta = janela->estado().PastaExercicio;
    pedido.arquivo = *arquivo;
    pedido.indice = QStringLiteral("MES INDEX");
    if (Status s = dados.AbrirTabela(pedido); !s)
        return s;
    // Uma empresa nova ainda não tem as doze linhas de mês: entram antes da janela, que
    // edita a linha do mês (uma linha sem mês não chega à apuração do ICMS).
    {
        dados.dm2().IcmO.close();
        Table icmo(&dados.dm1().Empresas().session());
        const tabelas::TabelaMensal *mensal =
            tabelas::TabelaMensalDaOperacao(QStringLiteral("CriaCampoIcmsOutrasInformacoes"));
        if (auto ajuste = tabelas::GarantirDozeMeses(icmo, *mensal, dados.pastas().exercicio, codigo); !ajuste)
            return ajuste.error();
    }
    if (Status s = dados.AbrirTabela(pedido); !s)
        return s;
    Table &empresas = dados.dm1().Empresas();
    janelas::ServicosAjustesIcms s;
    // As listas dos códigos de ajuste vêm com a instalação, na pasta SPED.
    s.pastaListas = QDir(dados.pastas().instalacao).filePath(QStringLiteral("SPED"));
    s.uf = empresas.isActive() && !empresas.isEmpty() ? empresas.field(QString(fiscal::campos::UF)).asString() : QString();
    s.codigoAjuste = &janela->estado().CodAjustePesquisado;
    janelas::TIcmsOutrasInformacoes ajustes(janela, dados.dm2().IcmO, std::move(s));
    ajustes.setAttribute(Qt::WA_DeleteOnClose, false);
    ajustes.exec();
    return {};
}

} // namespace

void RegistrarJanelasGuias(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    const auto registrar = [&principal, janela](const char16_t *nome, std::function<Status()> abrir) {
        principal.registrarJanela(QString::fromUtf16(nome), [janela, abrir](int, bool) -> Status {
            if (!janela)
                return platform::ui::silentAbort();
            return abrir();
        });
    };
    for (guias::TipoDarf tipo : {guias::TipoDarf::Simples, guias::TipoDarf::IRPJ, guias::TipoDarf::CSSL,
                                 guias::TipoDarf::COFINS, guias::TipoDarf::PIS})
        registrar(guias::DefinicaoDoDarf(tipo).janela, [janela, &dados, tipo] { return loteDarf(janela, dados, tipo); });
    registrar(u"TDARFSimplesAlteracao",
              [janela, &dados] { return revisarDarf(janela, dados, true, QString(), janela.data()); });
    registrar(u"TDARFIRPJAlteracao",
              [janela, &dados] { return revisarDarf(janela, dados, false, QString(), janela.data()); });
    registrar(u"TGARE", [janela, &dados] { return gare(janela, dados); });
    registrar(u"TFrmMG_DAE", [janela, &dados] { return guiaEstadual(janela, dados, guias::GuiaEstadual::DAE); });
    registrar(u"TFrmRJ_DARJ", [janela, &dados] { return guiaEstadual(janela, dados, guias::GuiaEstadual::DARJ); });
    registrar(u"TIcmsOutrasInformacoes", [janela, &dados] { return ajustesIcms(janela, dados); });
}

} // namespace fiscal::integracao
