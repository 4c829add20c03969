// O registro das janelas e dos diálogos de relatório na janela principal.
#include "fiscal/integracao/janelasfiscais.h"

#include "fiscal/integracao/dialogosrelatorio.h"
#include "fiscal/janelas/cadastroempresa.h"
#include "fiscal/janelas/modelform.h"
#include "fiscal/janelas/seletorempresa.h"
#include "platform/ui/abort.h"

#include <QAction>
#include <QDialog>
#include <QPointer>

namespace fiscal::integracao {

namespace {

// Dispara a ação do menu do comando `nome`, como se o usuário a tivesse clicado.
void dispararComando(const QPointer<janelas::TEFPrinc> &principal, QStringView nome)
{
    if (!principal)
        return;
    const int no = principal->arvore().porComando(nome);
    if (no < 0)
        return;
    if (QAction *acao = principal->acao(no))
        acao->trigger();
}

// O cadastro de empresas, pelo item do menu e pelo botão.
void registrarCadastros(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    janela->registrarJanela(QStringLiteral("TCadastraEmpresa"), [janela, &dados](int, bool) -> platform::Status {
        dados::TDM1 &dm1 = dados.dm1();
        janelas::ConjuntosCadastroEmpresa conjuntos{&dm1.Empresas(), &dm1.Codigos(), &dm1.TbIE_ST_UF()};
        janelas::ServicosCadastroEmpresa servicos;
        servicos.pesquisarEmpresa = [janela, &dm1](QWidget *dono) {
            janelas::TPesquisaEmpresa seletor(dono, dm1.Empresas(),
                                              [janela] { return janela && janela->fixarEmpresa(); });
            return seletor.exec() == QDialog::Accepted;
        };
        return janelas::MostrarCadastroEmpresas(janela, conjuntos, janela ? janela->estado().ExercicioAtual : QString(),
                                                 std::move(servicos));
    });
}

// Os diálogos que os relatórios mostram antes da sua janela.
void registrarDialogosRelatorio(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados)
{
    janela->registrarDialogo(QStringLiteral("TDadosImpressao"),
                             [janela, &dados](const shell::DialogoComando &dialogo, int) -> platform::Status {
                                 if (!janela)
                                     return platform::ui::silentAbort();
                                 return MostrarDadosImpressao(janela, janela->estado(), dados.configuracao(), dialogo);
                             });
}

} // namespace

void RegistrarJanelasFiscais(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    dados.definirJanelaPrincipal(&principal, [janela] { return janela && janela->fixarEmpresa(); });
    principal.ligarEmpresas(&dados.dm1().Empresas());

    registrarCadastros(janela, dados);
    registrarDialogosRelatorio(janela, dados);

    janelas::TModelForm::definirOrientador([janela] { dispararComando(janela, u"OrientadorVorn1Click"); });
    janelas::TModelForm::definirAjuda([janela](QWidget *) { dispararComando(janela, u"Ajuda1Click"); });
}

} // namespace fiscal::integracao
