// As janelas dos arquivos de declaração ligadas à janela principal.
#include "fiscal/integracao/janelasdeclaracoes.h"

#include "common/regras/pastagravacao.h"
#include "common/tabelas/nomearquivo.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/integracao/escolhaempresa.h"
#include "fiscal/integracao/janelascombustiveis.h"
#include "fiscal/declaracoes/janelas/janelagia.h"
#include "fiscal/declaracoes/janelas/janelasintegra.h"
#include "fiscal/tabelas/campos.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/settings/paths.h"
#include "platform/ui/inputbox.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>

#include <initializer_list>
#include <span>
#include <utility>

namespace fiscal::integracao {

namespace {

namespace D = fiscal::declaracoes;

void lerEmpresaSintegra(ModulosFiscais &dados, D::janelas::ServicosSintegra &s)
{
    platform::db::Dataset &empresas = dados.dm1().Empresas();
    s.codigoEmpresa = empresas.field(fiscal::campos::Codigo).asString();
    s.razaoSocial = empresas.field(fiscal::campos::Razao_Social).asString();
    s.ufEmpresa = empresas.field(fiscal::campos::UF).asString();
}

// As tabelas da empresa que o arquivo lê, abertas pela janela principal, que cria as
// que faltam depois de perguntar; uma que não abre encerra a exportação sem outra
// mensagem.
using TabelaEmpresa = std::pair<const char16_t *, const char16_t *>;  // conjunto, prefixo

platform::Status abrirTabelasDaEmpresa(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados,
                                       std::span<const TabelaEmpresa> tabelas, bool anoAnterior = false)
{
    if (!janela)
        return platform::ui::silentAbort();
    const QString codigo = dados.dm1().Empresas().field(fiscal::campos::Codigo).asString();
    for (const auto &[conjunto, prefixo] : tabelas) {
        const auto arquivo = common::tabelas::NomeArquivoEmpresa(QString::fromUtf16(prefixo), codigo);
        if (!arquivo)
            return arquivo.error();
        shell::PedidoAbertura pedido;
        pedido.conjunto = QString::fromUtf16(conjunto);
        const bool inventario = QStringView(prefixo) == u"Inve";
        pedido.pasta = inventario && anoAnterior ? janela->estado().PastaExercicioAnterior
                                                 : janela->estado().PastaExercicio;
        pedido.arquivo = *arquivo;
        if (const platform::Status s = dados.AbrirTabela(pedido); !s)
            return platform::ui::silentAbort();
    }
    return {};
}

platform::Status abrirTabelasDaEmpresa(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados,
                                       std::initializer_list<TabelaEmpresa> tabelas, bool anoAnterior = false)
{
    return abrirTabelasDaEmpresa(janela, dados, std::span<const TabelaEmpresa>(tabelas.begin(), tabelas.size()),
                                 anoAnterior);
}

D::janelas::ServicosSintegra servicosSintegra(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    D::janelas::ServicosSintegra s;
    lerEmpresaSintegra(dados, s);
    s.exercicio = dados.pastas().exercicioAtual;
    s.empresaAtual = [&dados](D::janelas::ServicosSintegra &x) { lerEmpresaSintegra(dados, x); };
    s.pesquisarEmpresa = [janela, &dados](QWidget *dono) { return EscolherEmpresa(janela, dados, dono); };
    s.lerConfiguracao = [&dados](const QString &chave, const QString &padrao) {
        return dados.configuracao().readString(u"Tabelas", chave, padrao);
    };
    s.gravarConfiguracao = [&dados](const QString &chave, const QString &valor) {
        platform::logFailure(dados.configuracao().writeString(u"Tabelas", chave, valor),
                             u"gravando a configuração da exportação do SINTEGRA");
    };
    s.perguntarUf = [](QWidget *dono, const QString &padrao) {
        return platform::ui::inputQuery(dono, QStringLiteral("Informe a UF com 2 caracteres"),
                                        QStringLiteral("Informe a sigla do estado:"), padrao);
    };
    s.salvarComo = &D::janelas::SalvarSintegraComo;
    s.exportar = [janela, &dados](const D::OpcoesSintegra &opcoes,
                                  bool anoAnterior) -> platform::Result<D::ArquivoSintegra> {
        if (const auto abertas = abrirTabelasDaEmpresa(janela, dados,
                                                       {{u"DM2.Entradas", u"Entr"}, {u"DM2.Saidas", u"Said"},
                                                        {u"DM2.Itens", u"Item"}, {u"DM2.RCPE", u"RCPE"},
                                                        {u"DM2.TbECFM", u"ECFM"}, {u"DM2.TbECFA", u"ECFA"}});
            !abertas)
            return abertas.error();
        if (opcoes.registro74) {
            if (const auto inv = abrirTabelasDaEmpresa(janela, dados, {{u"DM2.Inventario", u"Inve"}}, anoAnterior); !inv)
                return inv.error();
        }
        // Os registros 88 dos postos da Paraíba: uma tabela que falta é oferecida para
        // criação, como na janela dos postos, antes de qualquer leitura.
        if (opcoes.registros88
            && dados.dm1().Empresas().field(fiscal::campos::UF).asString().trimmed() == u"PB") {
            if (const auto postos = abrirTabelasDaEmpresa(janela, dados, kTabelasPostosPB); !postos)
                return postos.error();
        }
        const tabelas::PastasFiscais &pastas = dados.pastas();
        D::OrigemSintegra origem;
        origem.sessao = &dados.dm1().sessao();
        origem.empresa = &dados.dm1().Empresas();
        origem.pastaDados = pastas.dados;
        origem.pastaExercicio = pastas.exercicio;
        origem.pastaInventario = anoAnterior
                                     ? QDir(pastas.dados).filePath(QString::number(pastas.exercicioAtual.toInt() - 1))
                                     : pastas.exercicio;
        return D::ExportarSintegra(origem, opcoes);
    };
    s.exportarNFP = [janela, &dados](const D::OpcoesSintegra &opcoes) -> platform::Result<QByteArray> {
        if (const auto abertas = abrirTabelasDaEmpresa(janela, dados,
                                                       {{u"DM2.Entradas", u"Entr"}, {u"DM2.Saidas", u"Said"},
                                                        {u"DM2.Itens", u"Item"}, {u"DM2.RCPE", u"RCPE"},
                                                        {u"DM2.TbECFM", u"ECFM"}, {u"DM2.TbECFA", u"ECFA"}});
            !abertas)
            return abertas.error();
        const tabelas::PastasFiscais &pastas = dados.pastas();
        D::OrigemSintegra origem;
        origem.sessao = &dados.dm1().sessao();
        origem.empresa = &dados.dm1().Empresas();
        origem.pastaDados = pastas.dados;
        origem.pastaExercicio = pastas.exercicio;
        origem.pastaInventario = pastas.exercicio;
        return D::ExportarNFPaulista(origem, opcoes);
    };
    return s;
}

void lerEmpresaGia(ModulosFiscais &dados, D::janelas::ServicosGia &s)
{
    platform::db::Dataset &empresas = dados.dm1().Empresas();
    s.codigoEmpresa = empresas.field(fiscal::campos::Codigo).asString();
    s.razaoSocial = empresas.field(fiscal::campos::Razao_Social).asString();
}

D::janelas::ServicosGia servicosGia(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    D::janelas::ServicosGia s;
    lerEmpresaGia(dados, s);
    s.exercicio = dados.pastas().exercicioAtual;
    s.empresaAtual = [&dados](D::janelas::ServicosGia &x) { lerEmpresaGia(dados, x); };
    s.pesquisarEmpresa = [janela, &dados](QWidget *dono) { return EscolherEmpresa(janela, dados, dono); };
    s.salvarComo = [](QWidget *dono, const QString &nome) -> std::optional<QString> {
        // A pasta do programa da GIA (C:\GIA40), quando a unidade C: existe.
        const auto c = platform::settings::Paths::driveFolder(u"C:");
        const QString inicial = c && !c->isEmpty() ? QDir(*c).filePath(QStringLiteral("GIA40/") + nome) : nome;
        const QString escolhido = comum::ArquivoDoDialogo(
            QFileDialog::getSaveFileName(dono, QStringLiteral("Exportação para GIA - Versão 4.0"),
                inicial, QStringLiteral("Arquivo de texto (*.TXT)")));
        if (escolhido.isEmpty())
            return std::nullopt;
        return escolhido;
    };
    s.exportar = [&dados](const QString &codigo, bool subsequentes, const D::OpcoesGia &opcoes,
                          const D::janelas::ServicosGia::Andamento &andamento) -> platform::Result<D::ArquivoGia> {
        const tabelas::PastasFiscais &pastas = dados.pastas();
        D::OrigemGia origem{&dados.dm1().sessao(), pastas.dados, pastas.exercicio, codigo, subsequentes, {}};
        if (andamento)
            origem.andamento = [&andamento](const D::EmpresaGia &e, int posicao, int total) {
                andamento(e.codigo, e.razaoSocial, posicao, total);
            };
        auto empresas = D::LerEmpresasGia(origem, opcoes);
        if (!empresas)
            return empresas.error();
        return D::MontarGia(*empresas, opcoes);
    };
    return s;
}

} // namespace

platform::Status AbrirExportacaoGia(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    D::janelas::MostrarDadosGia(janela, servicosGia(janela, dados));
    return {};
}

void RegistrarJanelasDeclaracoes(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    principal.registrarJanela(QStringLiteral("TSintegra"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        D::janelas::MostrarSintegra(janela, servicosSintegra(janela, dados));
        return {};
    });
    principal.registrarJanela(QStringLiteral("TDadosGIA"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        return AbrirExportacaoGia(*janela, dados);
    });
    RegistrarJanelasDeclaracoesFerramentas(principal, dados);
}

} // namespace fiscal::integracao
