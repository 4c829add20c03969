// As janelas dos postos de combustível ligadas aos menus do programa fiscal.
#include "fiscal/integracao/janelascombustiveis.h"
#include "fiscal/integracao/aberturaempresa.h"

#include "common/interacao/janelas/interacaojanelas.h"
#include "fiscal/combustiveis/janelas/apuradadoslmc.h"
#include "fiscal/combustiveis/janelas/lancalmc.h"
#include "fiscal/combustiveis/janelas/postospbjanela.h"
#include "fiscal/combustiveis/janelas/tanquesbombas.h"
#include "fiscal/combustiveis/livrolmc.h"
#include "fiscal/integracao/comandoscasca.h"
#include "fiscal/integracao/escolhaempresa.h"
#include "fiscal/integracao/janelascadastros.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QPointer>

namespace fiscal::integracao {

namespace {

using platform::Status;
using platform::db::Table;

/// Abre a tabela `conjunto` sobre o arquivo `prefixo` da empresa atual no exercício.
bool abrirTabelaPosto(janelas::TEFPrinc &janela, ModulosFiscais &dados, const QString &conjunto, const QString &prefixo,
                      const QString &indice = {})
{
    return AbrirTabelaDaEmpresa(dados, janela.estado().PastaExercicio, conjunto, prefixo, indice).ok();
}

/// O item atual do cadastro de itens.
combustiveis::janelas::ItemEscolhido itemAtualPosto(ModulosFiscais &dados)
{
    Table &itens = dados.dm2().Itens;
    if (!itens.isActive() || itens.isEmpty())
        return {};
    return {itens.field(fiscal::campos::CodgItem).asString(), itens.field(fiscal::campos::DscrItem).asString()};
}

/// Abre o cadastro de itens e as cinco tabelas do LMC da empresa atual.
bool abrirTabelasLmc(janelas::TEFPrinc &janela, ModulosFiscais &dados)
{
    if (!abrirTabelaPosto(janela, dados, QStringLiteral("DM2.Itens"), QStringLiteral("Item"),
                          QStringLiteral("DSCRITEM INDEX")))
        return false;
    for (int i = 1; i <= 5; ++i)
        if (!abrirTabelaPosto(janela, dados, QStringLiteral("DM3.TbLMC") + QString::number(i),
                              QStringLiteral("LMC") + QString::number(i), QStringLiteral("INDEX")))
            return false;
    return true;
}

/// Liga a janela dos postos às regras das tabelas enquanto ela existe: a regra sabe que
/// ela está aberta e, ao recusar uma linha, leva o foco ao campo em falta (o produto de
/// 88-19 ou 88-20 no período recusado, o tipo de declaração, o regime de pagamento).
class PostosAbertos {
public:
    PostosAbertos(ModulosFiscais &dados, combustiveis::janelas::TFrmPostosCombustiveisPB &postos) : m_dados(dados)
    {
        m_dados.janelasDasRegras().postosAberta = [] { return true; };
        m_dados.janelasDasRegras().focarCampoPosto = [janela = QPointer(&postos)](const QString &detalhe,
                                                                                 const QString &campo) {
            if (janela)
                janela->focarCampo(detalhe, campo);
        };
    }
    ~PostosAbertos()
    {
        m_dados.janelasDasRegras().postosAberta = {};
        m_dados.janelasDasRegras().focarCampoPosto = {};
    }
    PostosAbertos(const PostosAbertos &) = delete;
    PostosAbertos &operator=(const PostosAbertos &) = delete;

private:
    ModulosFiscais &m_dados;
};

Status imprimirLmc(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    if (!abrirTabelasLmc(*janela, dados))
        return platform::ui::silentAbort();
    combustiveis::janelas::TApuraDadosLMC::Opcoes o;
    o.codigoEmpresa = dados.empresaAtual().codigoEmpresaAtual();
    o.razaoSocial = dados.empresaAtual().razaoSocialAtual();
    o.item = itemAtualPosto(dados);
    o.exercicio = janela->estado().ExercicioAtual.toInt();
    const EscolhaItem pesquisa = PesquisaItem(*janela, dados);
    o.escolherItem = [pesquisa, &dados]() -> std::optional<combustiveis::janelas::ItemEscolhido> {
        if (!pesquisa(QApplication::activeWindow()))
            return std::nullopt;
        return itemAtualPosto(dados);
    };
    // O botão "..." e o F2: a empresa escolhida passa a ser a atual e o livro sai das
    // tabelas dela; quando elas não abrem, o diálogo fecha sem imprimir.
    bool tabelasAbertas = true;
    QDialog *aberto = nullptr;
    o.escolherEmpresa = [janela, &dados, &tabelasAbertas,
                         &aberto]() -> std::optional<combustiveis::janelas::ItemEscolhido> {
        if (!janela)
            return std::nullopt;
        if (!dados.empresaAtual().haEmpresas()) {
            common::InteracaoJanelas(aberto).informar(QStringLiteral("Primeiramente, cadastre uma empresa."));
            return std::nullopt;
        }
        if (!EscolherEmpresa(janela, dados, aberto))
            return std::nullopt;
        janela->atualizarCabecalho();
        if (!abrirTabelasLmc(*janela, dados)) {
            tabelasAbertas = false;
            if (aberto)
                aberto->reject();
            return std::nullopt;
        }
        return combustiveis::janelas::ItemEscolhido{dados.empresaAtual().codigoEmpresaAtual(),
                                                    dados.empresaAtual().razaoSocialAtual()};
    };
    o.itemDaEmpresa = [&dados] { return itemAtualPosto(dados); };
    combustiveis::janelas::TApuraDadosLMC dialogo(janela, o);
    aberto = &dialogo;
    while (janela && dialogo.exec() == QDialog::Accepted && tabelasAbertas) {
        // As tabelas da impressão são só desta execução: nada é escrito numa tabela de
        // trabalho compartilhada, e duas estações não misturam as folhas.
        platform::db::Session &sessao = dados.dm3().TbLMC1.session();
        Table lmc[5] = {Table(&sessao), Table(&sessao), Table(&sessao), Table(&sessao), Table(&sessao)};
        for (int i = 0; i < 5; ++i) {
            auto nome = tabelas::NomeArquivoEmpresa(QString(QStringLiteral("LMC") + QString::number(i + 1)), dialogo.codigoEmpresa());
            if (!nome)
                return nome.error();
            lmc[i].setDatabaseName(dados.pastas().exercicio);
            lmc[i].setTableName(*nome);
            if (Status s = lmc[i].open(); !s)
                return s;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        auto livro = combustiveis::ImprimirLivroLMC({&lmc[0], &lmc[1], &lmc[2], &lmc[3], &lmc[4]}, dialogo.parametros());
        QApplication::restoreOverrideCursor();
        if (!livro)
            return livro.error();
        if (!livro->continuacoes.isEmpty())
            platform::ui::showInformation(&dialogo,
                                          QStringLiteral("Dias com mais linhas do que a folha comporta continuam na "
                                                         "folha seguinte:\n")
                                              + livro->continuacoes.join(u'\n'));
        if (!janela)
            break;
        shell::EstadoPrincipal &estado = janela->estado();
        estado.TipoRltrJpg = QStringLiteral("LivroLMC");
        estado.NomeRltrJpg = QString::number(dialogo.parametros().mes).rightJustified(2, u'0') + u'-'
            + estado.ExercicioAtual;
        comum::MostrarPrevia(std::move(livro->documento), ContextoPreviaFiscal(estado, dados), true, &dialogo);
    }
    return {};
}

} // namespace

void RegistrarJanelasCombustiveis(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    principal.registrarJanela(QStringLiteral("TFrmTanquesBombasBicos"), [janela, &dados](int, bool) -> Status {
        if (!janela)
            return platform::ui::silentAbort();
        dados::TDM3 &dm3 = dados.dm3();
        for (Table *t : {&dm3.TbTnqu, &dm3.TbBomb, &dm3.TbLacr, &dm3.TbBico})
            if (!t->isActive())
                if (Status s = t->open(); !s)
                    return s;
        const EscolhaItem pesquisa = PesquisaItem(*janela, dados);
        // A janela-modelo se libera ao fechar: criada no heap, nunca na pilha.
        QPointer<combustiveis::janelas::TFrmTanquesBombasBicos> equipamentos =
            new combustiveis::janelas::TFrmTanquesBombasBicos(
                janela, {&dm3.TbTnqu, &dm3.TbBomb, &dm3.TbLacr, &dm3.TbBico},
                dados.empresaAtual().codigoEmpresaAtual() + QStringLiteral(" - ")
                    + dados.empresaAtual().razaoSocialAtual(),
                [pesquisa] { return pesquisa(QApplication::activeWindow()); });
        equipamentos->exec();
        return {};
    });
    principal.registrarJanela(QStringLiteral("TFrmLancaLMC"), [janela, &dados](int, bool) -> Status {
        if (!janela)
            return platform::ui::silentAbort();
        if (!abrirTabelasLmc(*janela, dados))
            return platform::ui::silentAbort();
        dados::TDM3 &dm3 = dados.dm3();
        const EscolhaItem pesquisa = PesquisaItem(*janela, dados);
        combustiveis::janelas::TFrmLancaLMC lmc(
            janela, {&dados.dm2().Itens, &dm3.TbLMC1, &dm3.TbLMC2, &dm3.TbLMC3, &dm3.TbLMC4, &dm3.TbLMC5},
            janela->estado().ExercicioAtual.toInt(),
            [pesquisa] { return pesquisa(QApplication::activeWindow()).has_value(); });
        lmc.exec();
        return {};
    });
    principal.registrarJanela(QStringLiteral("TApuraDadosLMC"), [janela, &dados](int, bool) -> Status {
        if (!janela)
            return platform::ui::silentAbort();
        return imprimirLmc(janela, dados);
    });
    principal.registrarJanela(QStringLiteral("TFrmPostosCombustiveisPB"), [janela, &dados](int, bool) -> Status {
        if (!janela)
            return platform::ui::silentAbort();
        if (!abrirTabelaPosto(*janela, dados, QStringLiteral("DM2.Itens"), QStringLiteral("Item"),
                              QStringLiteral("DSCRITEM INDEX")))
            return platform::ui::silentAbort();
        for (const auto &[conjunto, prefixo] : kTabelasPostosPB)
            if (!abrirTabelaPosto(*janela, dados, QString::fromUtf16(conjunto), QString::fromUtf16(prefixo),
                                  QStringLiteral("CODIGO_INDEX")))
                return platform::ui::silentAbort();
        dados::TDM2 &dm2 = dados.dm2();
        combustiveis::janelas::TabelasPostosPB tabelas;
        tabelas.registros = {&dm2.PB8801, &dm2.PB8802, &dm2.PB8804, &dm2.PB8806, &dm2.PB8814, &dm2.PB8815,
                             &dm2.PB8816, &dm2.PB8817, &dm2.PB8818, &dm2.PB8850, &dm2.PB8819, &dm2.PB8820};
        tabelas.itens = &dm2.Itens;
        const EscolhaItem pesquisa = PesquisaItem(*janela, dados);
        combustiveis::janelas::TFrmPostosCombustiveisPB postos(janela, tabelas,
                                                              [pesquisa] { return pesquisa(QApplication::activeWindow()); });
        PostosAbertos aberta(dados, postos);
        postos.exec();
        return {};
    });
}

} // namespace fiscal::integracao
