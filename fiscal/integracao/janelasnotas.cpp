// As janelas das notas fiscais ligadas aos menus do programa fiscal.
#include "fiscal/integracao/janelasnotas.h"

#include "common/interacao/janelas/dialogoabertura.h"
#include "common/regras/pastagravacao.h"
#include "fiscal/integracao/comandoscasca.h"
#include "fiscal/notas/janelas/cartacorrecaojanela.h"
#include "fiscal/notas/janelas/pesquisaavancada.h"
#include "fiscal/tabelas/campos.h"
#include "platform/errors/abort.h"

#include <QFileDialog>
#include <QPointer>

namespace fiscal::integracao {

namespace {

QString campoEmpresaNotas(ModulosFiscais &dados, const QString &campo)
{
    platform::db::Table &empresas = dados.dm1().Empresas();
    return empresas.isActive() && !empresas.isEmpty() ? empresas.field(campo).asString().trimmed() : QString();
}

/// Os diálogos dos históricos de pesquisa começam na pasta de instalação.
QString pastaHistoricosNF(ModulosFiscais &dados)
{
    return dados.pastas().instalacao;
}

} // namespace

void RegistrarJanelasNotas(janelas::TEFPrinc &principal, ModulosFiscais &dados)
{
    QPointer<janelas::TEFPrinc> janela(&principal);
    principal.registrarJanela(QStringLiteral("TFrmPesquisaAvancadaNF"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        notas::janelas::TFrmPesquisaAvancadaNF::Opcoes o;
        o.sessao = &dados.dm2().Entradas.session();
        o.pastaExercicio = dados.pastas().exercicio;
        o.codigoEmpresa = dados.empresaAtual().codigoEmpresaAtual();
        o.ufEmpresa = campoEmpresaNotas(dados, fiscal::campos::UF);
        o.exercicio = janela->estado().ExercicioAtual.toInt();
        const QString pasta = pastaHistoricosNF(dados);
        o.escolherAbrir = [pasta](QWidget *dono) -> std::optional<QString> {
            const QString f = comum::ArquivoParaAbrir(dono, QStringLiteral("Abrir Histórico de Pesquisa"), pasta,
                                                   QStringLiteral("Arquivos Texto (*.txt)"));
            return f.isEmpty() ? std::nullopt : std::optional<QString>(f);
        };
        o.escolherSalvar = [pasta](QWidget *dono) -> std::optional<QString> {
            QString f = comum::ArquivoDoDialogo(
                QFileDialog::getSaveFileName(dono, QStringLiteral("Salvar Histórico de Pesquisa"), pasta,
                    QStringLiteral("Arquivos Texto (*.txt)")));
            if (f.isEmpty())
                return std::nullopt;
            if (!f.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
                f += QStringLiteral(".txt");
            return f;
        };
        notas::janelas::TFrmPesquisaAvancadaNF pesquisa(janela, o);
        pesquisa.exec();
        return {};
    });
    principal.registrarJanela(QStringLiteral("TFCarCorrDad"), [janela, &dados](int, bool) -> platform::Status {
        if (!janela)
            return platform::ui::silentAbort();
        notas::janelas::TFCarCorrDad::Opcoes o;
        o.codigoEmpresa = dados.empresaAtual().codigoEmpresaAtual();
        o.razaoSocial = dados.empresaAtual().razaoSocialAtual();
        o.escolherEmpresa = [&dados]() -> std::optional<std::pair<QString, QString>> {
            if (!dados.empresaAtual().escolherEmpresa())
                return std::nullopt;
            return std::make_pair(dados.empresaAtual().codigoEmpresaAtual(), dados.empresaAtual().razaoSocialAtual());
        };
        o.empresa = [&dados] {
            notas::EmpresaCarta e;
            e.cgc = campoEmpresaNotas(dados, fiscal::campos::CGC_MF);
            e.cei = campoEmpresaNotas(dados, fiscal::campos::CEI_INSS);
            e.razaoSocial = campoEmpresaNotas(dados, fiscal::campos::Razao_Social);
            e.endereco = campoEmpresaNotas(dados, fiscal::campos::Endereco);
            e.numero = campoEmpresaNotas(dados, fiscal::campos::Numero);
            e.complemento = campoEmpresaNotas(dados, fiscal::campos::Complemento);
            e.bairro = campoEmpresaNotas(dados, fiscal::campos::Bairro);
            e.municipio = campoEmpresaNotas(dados, fiscal::campos::Municipio);
            e.uf = campoEmpresaNotas(dados, fiscal::campos::UF);
            e.cep = campoEmpresaNotas(dados, fiscal::campos::Cep);
            return e;
        };
        o.mostrar = [janela, &dados](platform::report::Document d, QWidget *dono) {
            if (!janela)
                return;
            shell::EstadoPrincipal &estado = janela->estado();
            estado.TipoRltrJpg = QStringLiteral("CartaCorrecao");
            estado.NomeRltrJpg = dados.empresaAtual().codigoEmpresaAtual();
            comum::MostrarPrevia(std::move(d), ContextoPreviaFiscal(estado, dados), true, dono);
        };
        notas::janelas::TFCarCorrDad carta(janela, o);
        carta.exec();
        return {};
    });
}

} // namespace fiscal::integracao
