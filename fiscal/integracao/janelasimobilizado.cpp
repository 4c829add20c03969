// A janela dos bens do ativo ligada à janela principal.
#include "fiscal/integracao/janelasimobilizado.h"

#include "fiscal/imobilizado/copiabens.h"
#include "fiscal/imobilizado/janelas/formbensativo.h"
#include "fiscal/integracao/escolhaempresa.h"
#include "fiscal/shell/exercicio.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/settings/paths.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace fiscal::integracao {

namespace {

using platform::Status;

/// "Copiar bens ano anterior": o exercício e a empresa de origem pedidos, o arquivo
/// conferido e a cópia para o cadastro aberto. A empresa atual volta a ser a de antes.
void CopiarBensAnoAnterior(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados, QWidget *dono)
{
    if (!janela)
        return;
    const shell::EstadoPrincipal &estado = janela->estado();
    const auto ano = platform::ui::inputQuery(dono, QStringLiteral("Cópia de Bens do ano anterior"),
                                              QStringLiteral("Informe o exercício:"), estado.ExercicioAtual);
    if (!ano)
        return;
    const shell::VerificacaoExercicio verificacao = shell::ExercicioFalso(estado, *ano);
    if (verificacao.falso) {
        for (const QString &m : verificacao.mensagens)
            platform::ui::showError(dono, m);
        return;
    }
    const QString atual = dados.empresaAtual().codigoEmpresaAtual();
    const bool escolheu = EscolherEmpresa(janela, dados, dono);
    const QString origem = dados.empresaAtual().codigoEmpresaAtual();
    dados.dm1().posicionarEmpresa(atual);
    if (!escolheu)
        return;
    const auto nome = tabelas::NomeArquivoEmpresa(u"Bens", origem);
    if (!nome)
        return platform::ui::showError(dono, nome.error());
    const QString pasta = QDir(dados.pastas().dados).filePath(*ano);
    const QString arquivo = platform::settings::Paths::resolveCaseInsensitive(QDir(pasta).filePath(*nome));
    if (!QFileInfo::exists(arquivo))
        return platform::ui::showError(dono, QStringLiteral("Tabela inexistente."));
    if (!platform::ui::askYesCancel(dono, QStringLiteral("Confirma a cópia do cadastro de Bens ?")))
        return;
    platform::db::Table &bens = dados.dm2().BensAtivo;
    platform::db::Table anterior(&bens.session());
    anterior.setDatabaseName(QFileInfo(arquivo).absolutePath());
    anterior.setTableName(QFileInfo(arquivo).fileName());
    if (!QFileInfo::exists(arquivo) || !anterior.open())
        return platform::ui::showError(dono,
                                       QStringLiteral("Não existe Bens no exercício especificado para a empresa origem"));
    auto copia = imobilizado::CopiarBens(anterior, bens, ano->toInt() < estado.ExercicioAtual.toInt());
    if (!copia)
        return platform::ui::showError(dono, copia.error());
    if (!copia->naoCopiados.isEmpty())
        platform::ui::showInformation(dono, QStringLiteral("Bens não copiados:\r") + copia->naoCopiados.join(u'\r'));
}

} // namespace

void RegistrarJanelasImobilizado(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    principal.registrarJanela(QStringLiteral("TFormBensAtivo"), [janela, &dados](int, bool) -> Status {
        if (!janela)
            return platform::ui::silentAbort();
        // Os históricos padrões, para os lotes e a pesquisa (F2).
        shell::PedidoAbertura historicos;
        historicos.conjunto = QStringLiteral("DM2.HistCont");
        historicos.pasta = janela->estado().PastaDados;
        historicos.arquivo = QStringLiteral("HistCont");
        historicos.indice = QStringLiteral("CODHIST INDEX");
        if (Status s = dados.AbrirTabela(historicos); !s)
            return s;
        platform::db::Table &preferencias = dados.Preferencia();
        if (!preferencias.isActive())
            if (Status s = preferencias.open(); !s)
                return s;
        janelas::AmbienteBensAtivo ambiente{dados.dm2(), preferencias, janela->estado().ExercicioAtual,
                                            dados.empresaAtual().razaoSocialAtual(),
                                            [janela, &dados](QWidget *dono) { CopiarBensAnoAnterior(janela, dados, dono); }};
        janelas::TFormBensAtivo bens(janela, std::move(ambiente));
        bens.exec();
        return {};
    });
}

} // namespace fiscal::integracao
