// O seletor de empresa da folha.
#include "folha/cadastros/janelas/seletorempresafolha.h"

#include "common/tabelas/camposfolha.h"
#include "folha/cadastros/regrasempresafolha.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/messagebox.h"

namespace folha::janelas {

common::janelas::DefinicaoSeletorEmpresa DefinicaoSeletorFolha(std::function<bool()> filtrarInativas)
{
    namespace cf = folha::campos;
    common::janelas::DefinicaoSeletorEmpresa d;
    d.campoCodigo = cf::Codigo.texto();
    d.campoRazaoSocial = cf::Razao_Social.texto();
    d.titulo = QStringLiteral("Vorn");
    d.noMeioDaTela = true;
    d.colunas = {{cf::Codigo, cf::Codigo},
                 {cf::CGC_MF, QStringLiteral("CNPJ/MF")},
                 {cf::Razao_Social, cf::Razao_Social},
                 {cf::Inscricao_Estadual, cf::Inscricao_Estadual}};
    d.aoMostrar = [filtrarInativas](platform::db::Dataset &empresas) {
        platform::logFailure(cadastros::ReporFiltroEmpresasAtivas(empresas, filtrarInativas && filtrarInativas()),
                             u"Seletor de empresa: filtro das inativas");
    };
    return d;
}

cadastros::FechamentoFiltragem FiltrarEmpresas(QWidget *dono, const QStringList &disponiveis,
                                               const QStringList &selecionadas)
{
    TSelEmpresas dialogo(dono);
    for (const QString &d : disponiveis)
        dialogo.listas().acrescentarDisponivel({d, {}, false});
    for (const QString &s : selecionadas)
        dialogo.listas().acrescentarSelecionada({s, {}, false});
    cadastros::FechamentoFiltragem fechamento;
    fechamento.confirmado = dialogo.exec() == QDialog::Accepted;
    for (const common::cadastros::ItemLista &item : dialogo.listas().selecionadas())
        fechamento.selecionadas << item.texto;
    return fechamento;
}

std::optional<QStringList> FiltrarEmpresasGravando(QWidget *dono, const QStringList &disponiveis,
                                                   const QStringList &selecionadas, const QString &arquivoEmprSel)
{
    const auto concluida = cadastros::ConcluirFiltragem(arquivoEmprSel, FiltrarEmpresas(dono, disponiveis, selecionadas));
    if (!concluida) {
        platform::ui::showError(dono, concluida.error());
        return std::nullopt;
    }
    return *concluida;
}

} // namespace folha::janelas
