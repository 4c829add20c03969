// A cópia de segurança ligada aos menus do programa fiscal.
#include "fiscal/integracao/janelasbackup.h"
#include "fiscal/integracao/aberturaempresa.h"

#include "common/backup/copia/copiaseguranca.h"
#include "common/email/contaemail.h"
#include "common/interacao/janelas/interacaojanelas.h"
#include "fiscal/backup/janelas/frmbkp.h"
#include "fiscal/importacao/janelas/frmimportarvorngestao.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/reparotabela.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"

#include <QPointer>

namespace fiscal::integracao {

namespace {

/// Um campo do contabilista, vazio quando a tabela não está aberta.
QString campoContador(ModulosFiscais &dados, const QString &campo)
{
    platform::db::Table &contador = dados.dm1().Contador();
    return contador.isActive() ? contador.field(campo).asString().trimmed() : QString();
}

/// Abre, para a importação, uma tabela da empresa atual no exercício; false quando
/// não abriu (a abertura já avisou).
bool abrirTabelaEmpresa(janelas::TEFPrinc &janela, ModulosFiscais &dados, const QString &conjunto,
                        const QString &prefixo)
{
    return AbrirTabelaDaEmpresa(dados, janela.estado().PastaExercicio, conjunto, prefixo).ok();
}

} // namespace

void RegistrarJanelasBackup(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    principal.registrarJanela(QStringLiteral("TFrmBkp"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        common::InteracaoJanelas ui(janela.data());
        fiscal::janelas::ContextoBackupFiscal c;
        const tabelas::PastasFiscais &pastas = dados.pastas();
        c.pastaDados = pastas.dados;
        c.pastaExercicio = pastas.exercicio;
        c.ui = &ui;
        c.fecharTabelas = [&dados] {
            platform::logFailure(dados.manutencao().RdxrTbSstm(tabelas::Remetente::CopiaSeguranca),
                                 u"fechar as tabelas para a cópia de segurança");
        };
        c.reabrirTabelas = [&dados, janela] {
            platform::logFailure(dados.manutencao().RdxrTbSstm(tabelas::Remetente::Aplicacao),
                                 u"reabrir as tabelas depois da cópia de segurança");
            if (janela)
                janela->atualizarCabecalho();
        };
        c.haEmpresas = [&dados] { return dados.empresaAtual().haEmpresas(); };
        c.escolherEmpresa = [&dados] { return dados.empresaAtual().escolherEmpresa(); };
        c.codigoEmpresa = [&dados] { return dados.empresaAtual().codigoEmpresaAtual(); };
        c.razaoEmpresa = [&dados] { return dados.empresaAtual().razaoSocialAtual(); };
        c.razaoContador = [&dados] { return campoContador(dados, fiscal::campos::Razao_Social); };
        c.estadoContador = [&dados] { return campoContador(dados, fiscal::campos::Estado); };
        c.contaEmail = [&dados] { return comum::LerContaEmail(dados.configuracao()); };
        c.enderecos = common::backup::LerEnderecosSuporte(dados.configuracao());
        c.barraEstado = [&ui](const QString &texto) { ui.barraDeEstado(texto); };
        fiscal::janelas::TFrmBkp bkp(std::move(c), janela.data());
        bkp.exec();
        return {};
    });
    principal.registrarJanela(QStringLiteral("TFrmImportarVornGestao"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        const std::pair<const char16_t *, const char16_t *> tabelasEmpresa[] = {
            {u"DM2.TbECFM", u"ECFM"}, {u"DM2.TbECFA", u"ECFA"}, {u"DM2.Saidas", u"Said"}, {u"DM2.Entradas", u"Entr"}};
        for (const auto &[conjunto, prefixo] : tabelasEmpresa)
            if (!abrirTabelaEmpresa(*janela, dados, QString::fromUtf16(conjunto), QString::fromUtf16(prefixo)))
                return platform::ui::silentAbort();
        platform::db::Table &fornecedores = dados.dm1().Fornecedores();
        if (!fornecedores.isActive())
            if (platform::Status s = fornecedores.open(); !s)
                return s;
        dados::TDM2 &dm2 = dados.dm2();
        importacao::DestinosGestao destinos{&dm2.TbECFM, &dm2.TbECFA, &dm2.Saidas, &dm2.Entradas, &fornecedores};
        common::InteracaoJanelas ui(janela.data());
        janelas::TFrmImportarVornGestao importacao(destinos, ui, janela.data());
        importacao.exec();
        return {};
    });
    principal.registrarJanela(QStringLiteral("RestaurarArquivoBackup"), [janela, &dados](int, bool) {
        const platform::Status s = tabelas::RestaurarArquivoEspecificoDoBackup(dados.manutencao());
        if (janela)
            janela->atualizarCabecalho();
        return s;
    });
}

} // namespace fiscal::integracao
