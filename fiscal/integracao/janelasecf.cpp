// As janelas do emissor de cupom fiscal ligadas aos menus do programa fiscal.
#include "fiscal/integracao/janelasecf.h"

#include "common/interacao/janelas/interacaojanelas.h"
#include "fiscal/ecf/janelas/frmimportaecf.h"
#include "fiscal/ecf/janelas/frmimportaecf2.h"
#include "fiscal/ecf/janelas/frmimportarsintegra.h"
#include "fiscal/tabelas/campos.h"
#include "platform/errors/logfailure.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/errors/abort.h"

#include <QPointer>

namespace fiscal::integracao {

namespace {

/// Abre uma tabela da empresa atual no exercício; false quando não abriu (a abertura
/// já avisou).
bool abrirTabelaEcf(janelas::TEFPrinc &janela, ModulosFiscais &dados, const QString &conjunto, const QString &prefixo)
{
    const auto arquivo = tabelas::NomeArquivoEmpresa(prefixo, dados.empresaAtual().codigoEmpresaAtual());
    if (!arquivo)
        return false;
    shell::PedidoAbertura pedido;
    pedido.conjunto = conjunto;
    pedido.pasta = janela.estado().PastaExercicio;
    pedido.arquivo = *arquivo;
    return dados.AbrirTabela(pedido).ok();
}

QString empresaEcf(ModulosFiscais &dados)
{
    return dados.empresaAtual().codigoEmpresaAtual() + QStringLiteral(" - ") + dados.empresaAtual().razaoSocialAtual();
}

/// Um campo da empresa atual.
QString campoEmpresaEcf(ModulosFiscais &dados, const QString &campo)
{
    platform::db::Table &empresas = dados.dm1().Empresas();
    return empresas.isActive() && !empresas.isEmpty() ? empresas.field(campo).asString().trimmed() : QString();
}

/// A tabela do sistema aberta (o erro volta para o limite do comando).
platform::Status abrirTabelaSistemaEcf(platform::db::Table &t)
{
    return t.isActive() ? platform::Status() : t.open();
}

} // namespace

void RegistrarJanelasEcf(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    principal.registrarJanela(QStringLiteral("TFrmImportaECF"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        if (!abrirTabelaEcf(*janela, dados, QStringLiteral("DM2.TbECFM"), QStringLiteral("ECFM")) ||
            !abrirTabelaEcf(*janela, dados, QStringLiteral("DM2.TbECFA"), QStringLiteral("ECFA")))
            return platform::ui::silentAbort();
        common::InteracaoJanelas ui(janela.data());
        janelas::TFrmImportaECF importacao(dados.dm2().TbECFM, dados.dm2().TbECFA, empresaEcf(dados), ui,
                                           janela.data());
        importacao.exec();
        return {};
    });
    principal.registrarJanela(QStringLiteral("TFrmImportaECF2"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        if (!abrirTabelaEcf(*janela, dados, QStringLiteral("DM2.Saidas"), QStringLiteral("Said")))
            return platform::ui::silentAbort();
        if (platform::Status s = abrirTabelaSistemaEcf(dados.dm1().TbNFMod()); !s)
            return s;
        ecf::OpcoesCuponsEcf empresa;
        empresa.exercicio = janela->estado().ExercicioAtual.toInt();
        empresa.uf = campoEmpresaEcf(dados, fiscal::campos::UF);
        empresa.anexo = campoEmpresaEcf(dados, fiscal::campos::SN_AnexoPrincipal);
        platform::settings::RegistryIni &configuracao = dados.configuracao();
        common::InteracaoJanelas ui(janela.data());
        janelas::TFrmImportaECF2 importacao(
            dados.dm2().Saidas, dados.dm1().TbNFMod(), empresa, empresaEcf(dados),
            configuracao.readString(u"ECF", u"UltmPathArqvE14"), ui,
            [&configuracao](const QString &caminho) {
                platform::logFailure(configuracao.writeString(u"ECF", u"UltmPathArqvE14", caminho),
                                     u"importação do ECF: guardar o último arquivo");
            },
            janela.data());
        importacao.exec();
        return {};
    });
    principal.registrarJanela(QStringLiteral("TFrmImportarLancamentosSintegra"),
                              [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        const std::pair<const char16_t *, const char16_t *> tabelasEmpresa[] = {
            {u"DM2.Entradas", u"Entr"}, {u"DM2.Saidas", u"Said"}, {u"DM2.TbECFM", u"ECFM"}, {u"DM2.TbECFA", u"ECFA"}};
        for (const auto &[conjunto, prefixo] : tabelasEmpresa)
            if (!abrirTabelaEcf(*janela, dados, QString::fromUtf16(conjunto), QString::fromUtf16(prefixo)))
                return platform::ui::silentAbort();
        for (platform::db::Table *t : {&dados.dm1().Fornecedores(), &dados.dm1().TbNFMod()})
            if (platform::Status s = abrirTabelaSistemaEcf(*t); !s)
                return s;
        dados::TDM2 &dm2 = dados.dm2();
        ecf::DestinosSintegra destinos{&dm2.Entradas, &dm2.Saidas, &dm2.TbECFM, &dm2.TbECFA,
                                       &dados.dm1().Fornecedores(), &dados.dm1().TbNFMod()};
        janelas::EmpresaSintegra empresa{dados.empresaAtual().codigoEmpresaAtual(),
                                         dados.empresaAtual().razaoSocialAtual(),
                                         campoEmpresaEcf(dados, fiscal::campos::CGC_MF),
                                         janela->estado().ExercicioAtual.toInt()};
        common::InteracaoJanelas ui(janela.data());
        janelas::TFrmImportarLancamentosSintegra importacao(destinos, empresa, ui, janela.data());
        importacao.exec();
        return {};
    });
}

} // namespace fiscal::integracao
