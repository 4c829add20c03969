// Os documentos do escritório preenchidos com os dados da folha, ligados ao destino
// TFrmWord do menu Ferramentas: as fontes são as linhas atuais dos cadastros e a
// cópia preenchida abre no programa da área de trabalho.
#include "folha/integracao/programafolha.h"

#include "folha/documentos/janelas/tfrmword.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "platform/db/table.h"
#include "platform/errors/logfailure.h"

#include <QDesktopServices>
#include <QUrl>

namespace folha::integracao {

namespace {

std::optional<formularios::Registro> linhaAtual(platform::db::Table &t)
{
    if (!t.isActive() || t.isEmpty())
        return std::nullopt;
    return formularios::LerRegistro(t);
}

/// Anda uma linha no cadastro; nas pontas fica onde está.
void mover(platform::db::Table &t, int passo)
{
    if (!t.isActive() || t.isEmpty())
        return;
    if (passo < 0 ? t.bof() : t.eof())
        return;
    platform::logFailure(passo < 0 ? t.prior() : t.next(), u"Documentos: linha do cadastro");
    if (passo > 0 && t.eof())
        platform::logFailure(t.last(), u"Documentos: linha do cadastro");
}

} // namespace

void ProgramaFolha::registrarJanelasDocumentos()
{
    m_principal->registrarJanela(QStringLiteral("TFrmWord"), [this](const shell::ComandoFolha &, const QString &) {
        for (platform::db::Table *t : {&m_dm2->Socios, &m_dm2->Autonomos, &m_dm2->Func})
            if (!t->isActive())
                platform::logFailure(t->open(), u"Documentos: abertura do cadastro");
        janelas::ContextoDocumentos c;
        c.lerFontes = [this]() {
            documentos::FontesDocumento f;
            f.empresa = linhaAtual(m_dm1->Empresas);
            f.socio = linhaAtual(m_dm2->Socios);
            f.autonomo = linhaAtual(m_dm2->Autonomos);
            f.funcionario = linhaAtual(m_dm2->Func);
            return f;
        };
        c.escolherEmpresa = [this](QWidget *) { escolherEmpresa(); };
        c.escolherFuncionario = [this](QWidget *dono) {
            janelas::TPesquisaFuncionario pesquisa(*m_dm1, *m_dm2, dono);
            pesquisa.exec();
        };
        c.moverSocio = [this](int passo) { mover(m_dm2->Socios, passo); };
        c.moverAutonomo = [this](int passo) { mover(m_dm2->Autonomos, passo); };
        c.abrirDocumento = [](const QString &caminho) {
            return QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
        };
        c.mensagem = [this](const QString &texto) { m_principal->interacao().mensagem(texto); };
        c.pastaCopias = m_pastas.dados + QStringLiteral("/Documentos preenchidos");
        if (m_ambiente.agora)
            c.agora = m_ambiente.agora;
        janelas::TFrmWord janela(std::move(c), m_principal.get());
        janela.exec();
        return platform::Status();
    });
}

} // namespace folha::integracao
