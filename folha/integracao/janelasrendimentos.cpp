// O comprovante de rendimentos pagos e de IRRF ligado ao seu destino no menu: a
// janela sobre os comprovantes da empresa escolhida, com o recálculo do ano e a
// impressão pela visualização.
#include "folha/integracao/programafolha.h"
#include "folha/integracao/previafolha.h"

#include "common/janelas/janelaprevia.h"
#include "common/tabelas/camposfolha.h"
#include "folha/rendimentos/janelas/janelarendimentos.h"
#include "platform/db/table.h"
#include "platform/ui/inputbox.h"

#include <QApplication>
#include <QDate>

namespace folha::integracao {

void ProgramaFolha::registrarJanelasRendimentos()
{
    m_principal->registrarJanela(
        QStringLiteral("TFrmCRPIRRF"), [this](const shell::ComandoFolha &, const QString &) -> platform::Status {
            if (!m_dm2->CRPIRRF.isActive())
                if (platform::Status s = m_dm2->CRPIRRF.open(); !s)
                    return s;
            const QString empresa = m_dm1->CodigoEmpresa();
            const auto campo = [this](const QString &nome) {
                return m_dm1->Empresas.isActive() && !m_dm1->Empresas.isEmpty()
                           ? m_dm1->Empresas.field(nome).asString().trimmed()
                           : QString();
            };
            janelas::ContextoRendimentos c;
            c.ui = &m_principal->interacao();
            c.CRPIRRF = &m_dm2->CRPIRRF;
            c.razaoSocial = campo(folha::campos::Razao_Social);
            c.fonte = rendimentos::MontarFontePagadora(
                campo(folha::campos::CGC_MF), campo(folha::campos::Razao_Social), campo(folha::campos::Endereco),
                campo(folha::campos::Numero), campo(folha::campos::Complemento), campo(folha::campos::Bairro),
                campo(folha::campos::Municipio), campo(folha::campos::UF), campo(folha::campos::Cep));
            c.anoAtual = QDate::currentDate().year();
            c.perguntarAno = [](const QString &titulo, const QString &pergunta, const QString &proposta) {
                return platform::ui::inputQuery(QApplication::activeModalWidget(), titulo, pergunta, proposta);
            };
            c.recalcular = [this, empresa](int ano) -> platform::Status {
                auto r = rendimentos::RecalcularEmpresa(m_sessao, {m_pastas.dados, empresa}, ano);
                if (!r)
                    return r.error();
                for (const rendimentos::Comprovante &c : *r)
                    if (c.info2 == rendimentos::MarcaComprovanteComErro())
                        m_principal->interacao().erro(rendimentos::MensagemComprovanteComErro());
                return {};
            };
            c.comprovantes = [this, empresa] { return rendimentos::LerComprovantes(m_sessao, {m_pastas.dados, empresa}); };
            c.visualizar = [this](const platform::report::Document &doc, const QString &titulo) {
                comum::ContextoPrevia contexto = ContextoPreviaFolha(m_estado, *m_dm1);
                comum::JanelaPrevia previa(doc, contexto, QApplication::activeModalWidget());
                previa.setWindowTitle(comum::LegendaPrevia(titulo, doc.pageCount()));
                previa.exec();
            };
            janelas::TFrmCRPIRRF janela(std::move(c), m_principal.get());
            janela.exec();
            return platform::Status{};
        });
}

} // namespace folha::integracao
